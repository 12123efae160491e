/* The starter database X.FDB of the demo, at structure version V0001: the
   version is the name of the single column of the table VERSAO. */
CREATE TABLE VERSAO (V0001 INTEGER);

CREATE TABLE CLIENTES (
  ID INTEGER NOT NULL,
  NOME VARCHAR(60),
  CONSTRAINT PK_CLIENTES PRIMARY KEY (ID)
);

INSERT INTO CLIENTES (ID, NOME) VALUES (1, 'CLIENTE DE DEMONSTRACAO');
COMMIT;
