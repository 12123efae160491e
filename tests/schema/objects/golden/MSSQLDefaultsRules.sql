/* Create Rule... */
CREATE RULE [R_NEW] AS @v > 0
GO

/* Create Default... */
CREATE DEFAULT [D_NEW] AS 1
GO

/* Alter Rule... */
/* Drop: R_CHANGED (TRulData) */
DROP RULE R_CHANGED
GO
CREATE RULE [R_CHANGED] AS @v < 10
GO

/* Alter Default... */
/* Drop: D_CHANGED (TDefData) */
DROP DEFAULT D_CHANGED
GO
CREATE DEFAULT [D_CHANGED] AS 2
GO

/* Drop Default... */
/* Drop: D_OLD (TDefData) */
DROP DEFAULT D_OLD
GO

/* Drop Rule... */
/* Drop: ORDER RULE (TRulData) */
DROP RULE [ORDER RULE]
GO

