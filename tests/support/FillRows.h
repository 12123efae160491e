/*
 * Builds one isql script as text, and the work happens when the server runs it. An outer loop
 * walks the persistent user tables by relation id, and an inner loop turns each column that is not
 * computed into a name and a value expression. These two lists go into a nested block that inserts
 * the rows. A table that fails is counted and the loop goes on, so a single result row comes back
 * at the end.
 */
#pragma once

// Rows for every table of a generated database, made on the server from the
// catalogue: every fifth table gets `many` rows and the others `few` (keys
// numbered, foreign keys empty or 1, other values fixed). A table whose
// checks or triggers refuse these rows stays empty. The isql script prints
// the tables filled, the tables refused, the rows and the first refusal.

#include <string>

namespace testsupport {

// Both counts are pasted into the IIF as plain numbers: tables 1, 6 and 11 of 12 get `many`, the
// other nine `few`. With a count of 0 nothing is inserted, yet the table still counts as filled.
inline std::string FillRowsScript(int many, int few) {
    // The order of the CASE matters: foreign keys come before keys, so a required foreign key that
    // is also unique by itself gets 1 each time and its table is refused from two rows on. Text is
    // cut to the column's length: at length 3, rows 10 and 100 both give 'R10', which a unique
    // column refuses. `:i` stays in the text for the nested block's own counter. The handler has
    // its own BEGIN and END, so an error ends one table, not the loop.
    return R"(SET TERM ^ ;
EXECUTE BLOCK RETURNS (FILLED INTEGER, REFUSED INTEGER, TOTAL_ROWS BIGINT, FIRST_REFUSAL INTEGER) AS
  DECLARE rel VARCHAR(63);
  DECLARE n INTEGER = 0;
  DECLARE howmany INTEGER;
  DECLARE cols VARCHAR(32000);
  DECLARE vals VARCHAR(32000);
  DECLARE fld VARCHAR(63);
  DECLARE ftype SMALLINT;
  DECLARE fscale SMALLINT;
  DECLARE flen INTEGER;
  DECLARE fsub SMALLINT;
  DECLARE notnull INTEGER;
  DECLARE iskey INTEGER;
  DECLARE isfk INTEGER;
  DECLARE expr VARCHAR(200);
BEGIN
  FILLED = 0; REFUSED = 0; TOTAL_ROWS = 0;
  FOR SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS
      WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL
        AND COALESCE(RDB$RELATION_TYPE, 0) = 0
      ORDER BY RDB$RELATION_ID INTO :rel DO
  BEGIN
    n = n + 1;
    howmany = IIF(MOD(n, 5) = 1, )" +
           std::to_string(many) + ", " + std::to_string(few) + R"();
    cols = ''; vals = '';
    FOR SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_SCALE, 0),
          COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH), COALESCE(F.RDB$FIELD_SUB_TYPE, 0),
          IIF(COALESCE(RF.RDB$NULL_FLAG, 0) = 1 OR COALESCE(F.RDB$NULL_FLAG, 0) = 1, 1, 0),
          IIF(EXISTS(SELECT 1 FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S
                     ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME
                     WHERE I.RDB$RELATION_NAME = RF.RDB$RELATION_NAME
                       AND I.RDB$UNIQUE_FLAG = 1 AND S.RDB$FIELD_NAME = RF.RDB$FIELD_NAME), 1, 0),
          IIF(EXISTS(SELECT 1 FROM RDB$RELATION_CONSTRAINTS C JOIN RDB$INDEX_SEGMENTS S
                     ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME
                     WHERE C.RDB$RELATION_NAME = RF.RDB$RELATION_NAME
                       AND C.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'
                       AND S.RDB$FIELD_NAME = RF.RDB$FIELD_NAME), 1, 0)
        FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
        WHERE RF.RDB$RELATION_NAME = :rel AND F.RDB$COMPUTED_BLR IS NULL
        ORDER BY RF.RDB$FIELD_POSITION
        INTO :fld, :ftype, :fscale, :flen, :fsub, :notnull, :iskey, :isfk DO
    BEGIN
      expr = CASE
        WHEN isfk = 1 AND notnull = 0 THEN 'NULL'
        WHEN isfk = 1 THEN '1'
        WHEN ftype IN (7, 8, 16) AND fscale = 0 AND iskey = 1 THEN ':i'
        WHEN ftype IN (7, 8, 16, 10, 27) THEN '1'
        WHEN ftype IN (14, 37) AND flen = 1 THEN '''S'''
        WHEN ftype IN (14, 37) AND flen = 2 THEN '''SP'''
        WHEN ftype IN (14, 37) THEN 'LEFT(''R'' || :i, ' || flen || ')'
        WHEN ftype = 12 THEN 'CURRENT_DATE'
        WHEN ftype = 13 THEN 'CURRENT_TIME'
        WHEN ftype = 35 THEN 'CURRENT_TIMESTAMP'
        WHEN ftype = 23 THEN 'TRUE'
        WHEN ftype = 261 AND fsub = 1 THEN '''texto da linha'''
        ELSE 'NULL' END;
      cols = cols || IIF(cols = '', '', ', ') || '"' || fld || '"';
      vals = vals || IIF(vals = '', '', ', ') || expr;
    END
    BEGIN
      EXECUTE STATEMENT 'EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= ' ||
        howmany || ') DO BEGIN INSERT INTO "' || rel || '" (' || cols || ') VALUES (' ||
        vals || '); i = i + 1; END END';
      FILLED = FILLED + 1;
      TOTAL_ROWS = TOTAL_ROWS + howmany;
      WHEN ANY DO
      BEGIN
        REFUSED = REFUSED + 1;
        FIRST_REFUSAL = COALESCE(FIRST_REFUSAL, GDSCODE);
      END
    END
  END
  SUSPEND;
END^
SET TERM ; ^
COMMIT;
)";
}

}  // namespace testsupport
