// The body parser: what a body uses, recorded as dependency links, and the
// forms of Firebird 3 PSQL it reads.
#include <gtest/gtest.h>

#include "schema/model/Keywords.h"
#include "schema/objects/PrcData.h"
#include "schema/objects/ViwData.h"
#include "schema/parse/IbBodySymbols.h"
#include "tests/schema/parse/BodyParserSupport.h"

namespace {

using namespace bodytest;
using Uses = std::set<std::string>;
using V = TIBSQLServerVersionType;

// One body and the exact set of links it must leave. The name becomes part of the test's name, so
// it has to be unique and made of letters and digits.
struct BodyCase {
    const char* name;
    const char* body;
    Uses uses;
};

// Lets GoogleTest print a failing parameter by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const BodyCase& c) {
    return os << c.name;
}

// Holds no state: the test builds a new schema per case, so neither links nor messages carry over
// from one case to another.
class BodyUses : public ::testing::TestWithParam<BodyCase> {};

// The sets are compared for equality, so a link too many fails just as a missing one does. Both
// checks are EXPECT, so a case with a syntax error still shows which links it got.
TEST_P(BodyUses, RecordsExactlyTheObjectsUsed) {
    SalesSchema schema;
    TDbObj* p = schema.Procedure("P", GetParam().body);
    schema.parser.ParseObjectSource(p);
    EXPECT_EQ(schema.Errors(), std::vector<std::string>{});
    // Local names win over schema objects. In SubRoutines the body declares its own F_ROUND, so
    // the external function of that name is not linked; in VariableIsNoColumn :STATUS is the
    // variable and not ORDERS.STATUS.
    EXPECT_EQ(SalesSchema::Uses(p), GetParam().uses);
}

// A relation in FROM gives "ORDERS" and a column read from it "ORDERS.ID". Aliases and derived
// columns link what lies beneath: in DerivedTable, D.X adds nothing, while TOTAL inside gives
// ORDERS.TOTAL. An unqualified name missing from the inner relation is sought outside, so CITY
// beside ITEMS becomes CUSTOMERS.CITY. TYPE OF COLUMN links the column without its table. Outputs
// of a selectable procedure and members of a package link only the procedure or package. The
// columns of JOIN USING link nothing: ORDERS.ID in the last case comes from its ON condition.
INSTANTIATE_TEST_SUITE_P(
    Bodies, BodyUses,
    ::testing::Values(
        BodyCase{"Empty", "BEGIN SUSPEND; END", {}},
        BodyCase{"CountStar",
                 "DECLARE N INTEGER; BEGIN SELECT COUNT(*) FROM ORDERS INTO :N; END",
                 {"ORDERS"}},
        BodyCase{"AliasedColumn",
                 "DECLARE X INTEGER; BEGIN SELECT O.ID FROM ORDERS O INTO :X; END",
                 {"ORDERS", "ORDERS.ID"}},
        BodyCase{"JoinThroughAliases",
                 "DECLARE A INTEGER; DECLARE B INTEGER; BEGIN SELECT A.TOTAL, NAME FROM ORDERS A "
                 "JOIN CUSTOMERS B ON A.CUSTOMER_ID = B.ID INTO :A, :B; END",
                 {"ORDERS", "CUSTOMERS", "ORDERS.TOTAL", "CUSTOMERS.NAME", "ORDERS.CUSTOMER_ID",
                  "CUSTOMERS.ID"}},
        BodyCase{"DerivedTable",
                 "DECLARE V INTEGER; BEGIN SELECT D.X FROM (SELECT TOTAL AS X FROM ORDERS) D "
                 "INTO :V; END",
                 {"ORDERS", "ORDERS.TOTAL"}},
        BodyCase{"View",
                 "DECLARE V INTEGER; BEGIN SELECT TOTAL FROM V_OPEN WHERE ID = 1 INTO :V; END",
                 {"V_OPEN", "V_OPEN.TOTAL", "V_OPEN.ID"}},
        BodyCase{"CorrelatedSubqueryInTheSelectList",
                 "DECLARE A VARCHAR(10); DECLARE B INTEGER; BEGIN SELECT C.NAME, (SELECT "
                 "SUM(TOTAL) FROM ORDERS O WHERE O.CUSTOMER_ID = C.ID) FROM CUSTOMERS C INTO "
                 ":A, :B; END",
                 {"CUSTOMERS", "CUSTOMERS.NAME", "ORDERS", "ORDERS.TOTAL", "ORDERS.CUSTOMER_ID",
                  "CUSTOMERS.ID"}},
        BodyCase{"OuterColumnInAWhereSubquery",
                 "DECLARE V INTEGER; BEGIN SELECT COUNT(*) FROM CUSTOMERS C WHERE EXISTS (SELECT "
                 "1 FROM ITEMS I WHERE I.ORDER_ID = C.ID AND QTY > 1 AND CITY = 'X') INTO :V; END",
                 {"CUSTOMERS", "ITEMS", "ITEMS.ORDER_ID", "CUSTOMERS.ID", "ITEMS.QTY",
                  "CUSTOMERS.CITY"}},
        BodyCase{"CommonTableExpression",
                 "DECLARE N INTEGER; BEGIN WITH X AS (SELECT CUSTOMER_ID FROM ORDERS) SELECT "
                 "COUNT(*) FROM X INTO :N; END",
                 {"ORDERS", "ORDERS.CUSTOMER_ID"}},
        BodyCase{"SelectableProcedure",
                 "DECLARE V INTEGER; BEGIN SELECT RESULT FROM P_CALC(1) INTO :V; END",
                 {"P_CALC"}},
        BodyCase{"PackagedRoutines",
                 "DECLARE V INTEGER; BEGIN EXECUTE PROCEDURE PKG_UTIL.LOG_IT('x'); V = "
                 "PKG_UTIL.TWICE(1); END",
                 {"PKG_UTIL"}},
        BodyCase{"ProcedureCall", "BEGIN EXECUTE PROCEDURE P_CALC (1); END", {"P_CALC"}},
        BodyCase{"NextValueForInInsert",
                 "BEGIN INSERT INTO ORDERS (ID, TOTAL) VALUES (NEXT VALUE FOR G_ORDERS, 0); END",
                 {"ORDERS", "ORDERS.ID", "ORDERS.TOTAL", "G_ORDERS"}},
        BodyCase{"GenId", "DECLARE V INTEGER; BEGIN V = GEN_ID(G_ORDERS, 1); END", {"G_ORDERS"}},
        BodyCase{"ExceptionRaisedAndHandled",
                 "DECLARE V INTEGER; BEGIN IF (V IS NULL) THEN EXCEPTION E_NOT_FOUND 'none'; "
                 "WHEN EXCEPTION E_NOT_FOUND DO V = 0; END",
                 {"E_NOT_FOUND"}},
        BodyCase{"UpdateSetAndWhere",
                 "BEGIN UPDATE ORDERS SET STATUS = 1 WHERE CUSTOMER_ID = 2; END",
                 {"ORDERS", "ORDERS.STATUS", "ORDERS.CUSTOMER_ID"}},
        BodyCase{"VariableIsNoColumn",
                 "DECLARE STATUS INTEGER; BEGIN DELETE FROM ORDERS WHERE ID "
                 "= :STATUS; END",
                 {"ORDERS", "ORDERS.ID"}},
        BodyCase{"TypesOfColumnsAndDomains",
                 "DECLARE A TYPE OF COLUMN ORDERS.TOTAL; DECLARE B D_MONEY; DECLARE C TYPE OF "
                 "D_MONEY = 0; BEGIN END",
                 {"ORDERS.TOTAL", "D_MONEY"}},
        BodyCase{"PlanIndices",
                 "DECLARE V INTEGER; BEGIN SELECT ID FROM ORDERS PLAN (ORDERS INDEX (IX_ORD_CUST)) "
                 "INTO :V; END",
                 {"ORDERS", "ORDERS.ID", "IX_ORD_CUST"}},
        BodyCase{
            "ExternalFunction", "DECLARE V INTEGER; BEGIN V = F_ROUND(V, 2); END", {"F_ROUND"}},
        BodyCase{"Merge",
                 "BEGIN MERGE INTO ORDERS O USING CUSTOMERS C ON O.CUSTOMER_ID = C.ID WHEN "
                 "MATCHED THEN UPDATE SET STATUS = 2 WHEN NOT MATCHED THEN INSERT (ID) VALUES "
                 "(C.ID); END",
                 {"ORDERS", "CUSTOMERS", "ORDERS.CUSTOMER_ID", "CUSTOMERS.ID", "ORDERS.STATUS",
                  "ORDERS.ID"}},
        BodyCase{"MergeWithDeleteAndDerivedSource",
                 "BEGIN MERGE INTO ITEMS I USING (SELECT ID FROM ORDERS) S ON I.ORDER_ID = S.ID "
                 "WHEN MATCHED AND I.QTY = 0 THEN DELETE; END",
                 {"ITEMS", "ORDERS", "ORDERS.ID", "ITEMS.ORDER_ID", "ITEMS.QTY"}},
        BodyCase{"UpdateOrInsertMatchingReturning",
                 "DECLARE V VARCHAR(10); BEGIN UPDATE OR INSERT INTO CUSTOMERS (ID, NAME) VALUES "
                 "(1, 'a') MATCHING (ID) RETURNING CITY INTO :V; END",
                 {"CUSTOMERS", "CUSTOMERS.ID", "CUSTOMERS.NAME", "CUSTOMERS.CITY"}},
        BodyCase{"DeleteReturning",
                 "DECLARE V INTEGER; BEGIN DELETE FROM ITEMS WHERE ID = 1 RETURNING PRICE INTO "
                 ":V; END",
                 {"ITEMS", "ITEMS.ID", "ITEMS.PRICE"}},
        BodyCase{"UndeclaredNameIsAGenerator",
                 "DECLARE G_LOCAL INTEGER; BEGIN G_LOCAL = G_ORDERS; END",
                 {"G_ORDERS"}},
        BodyCase{"SystemRelationsLinkNothing",
                 "DECLARE V INTEGER; BEGIN SELECT 1 FROM RDB$DATABASE INTO :V; END",
                 {}},
        BodyCase{"ForSelectAsCursorWithPositionedUpdate",
                 "DECLARE V INTEGER; BEGIN FOR SELECT ID FROM ORDERS WHERE STATUS = 0 INTO :V AS "
                 "CURSOR C DO UPDATE ORDERS SET TOTAL = 0 WHERE CURRENT OF C; END",
                 {"ORDERS", "ORDERS.ID", "ORDERS.STATUS", "ORDERS.TOTAL"}},
        BodyCase{"CursorDeclaration",
                 "DECLARE C CURSOR FOR (SELECT NAME FROM CUSTOMERS); DECLARE V VARCHAR(10); "
                 "BEGIN OPEN C; FETCH C INTO :V; CLOSE C; END",
                 {"CUSTOMERS", "CUSTOMERS.NAME"}},
        BodyCase{"UnionAndOrderBy",
                 "DECLARE V INTEGER; BEGIN FOR SELECT ID FROM ORDERS UNION ALL SELECT ORDER_ID "
                 "FROM ITEMS ORDER BY 1 INTO :V DO SUSPEND; END",
                 {"ORDERS", "ORDERS.ID", "ITEMS", "ITEMS.ORDER_ID"}},
        BodyCase{"GroupByHavingAndCase",
                 "DECLARE V INTEGER; BEGIN FOR SELECT CASE WHEN STATUS = 1 THEN 'A' ELSE 'B' END, "
                 "SUM(TOTAL) FROM ORDERS GROUP BY STATUS HAVING COUNT(*) > 1 INTO :V, :V DO "
                 "SUSPEND; END",
                 {"ORDERS", "ORDERS.STATUS", "ORDERS.TOTAL"}},
        BodyCase{"BuiltInFunctions",
                 "DECLARE V VARCHAR(20); BEGIN SELECT SUBSTRING(NAME FROM 1 FOR 2) || "
                 "TRIM(BOTH ' ' FROM CITY) || CAST(EXTRACT(WEEK FROM CURRENT_DATE) AS "
                 "VARCHAR(2)) || DATEDIFF(DAY FROM CURRENT_DATE TO CURRENT_DATE) || "
                 "DATEADD(1 DAY TO CURRENT_DATE) || DATEADD(DAY, -1, CURRENT_DATE) || "
                 "COALESCE(ID, 0) || IIF(ID > 0, 1, 2) || POSITION('a' IN NAME) || LIST(ID, ',') "
                 "|| PI() || RAND() || COT(1) FROM CUSTOMERS INTO :V; END",
                 {"CUSTOMERS", "CUSTOMERS.NAME", "CUSTOMERS.CITY", "CUSTOMERS.ID"}},
        BodyCase{"WindowFunctionsAndOffsetFetch",
                 "DECLARE V INTEGER; BEGIN FOR SELECT ROW_NUMBER() OVER (PARTITION BY "
                 "CUSTOMER_ID ORDER BY TOTAL DESC), SUM(TOTAL) OVER (), LAG(STATUS) OVER (ORDER "
                 "BY ID) FROM ORDERS ORDER BY ID DESC NULLS LAST OFFSET 1 ROWS FETCH NEXT 5 ROWS "
                 "ONLY INTO :V, :V, :V DO SUSPEND; END",
                 {"ORDERS", "ORDERS.CUSTOMER_ID", "ORDERS.TOTAL", "ORDERS.STATUS", "ORDERS.ID"}},
        BodyCase{"BooleansAndDistinctFrom",
                 "DECLARE B BOOLEAN = FALSE; DECLARE V INTEGER; BEGIN B = TRUE; IF (B IS NOT "
                 "TRUE OR V IS DISTINCT FROM 1 OR V IS NOT DISTINCT FROM NULL) THEN B = V > 1; "
                 "SELECT COUNT(*) FROM ORDERS WHERE (STATUS = 1) IS NOT FALSE INTO :V; END",
                 {"ORDERS", "ORDERS.STATUS"}},
        BodyCase{"WhenSqlstateGdscodeSqlcode",
                 "DECLARE V INTEGER; BEGIN V = 1 / 0; WHEN SQLSTATE '22012', GDSCODE "
                 "lock_conflict, SQLCODE -901 DO V = 0; WHEN ANY DO EXCEPTION; END",
                 {}},
        BodyCase{"SubRoutines",
                 "DECLARE FUNCTION F_ROUND (A INTEGER) RETURNS INTEGER AS BEGIN RETURN A; END "
                 "DECLARE PROCEDURE SUB (A INTEGER) RETURNS (B INTEGER) AS DECLARE C INTEGER; "
                 "BEGIN SELECT COUNT(*) FROM ITEMS INTO :C; B = C; SUSPEND; END DECLARE V "
                 "INTEGER; BEGIN V = F_ROUND(1); EXECUTE PROCEDURE SUB(1) RETURNING_VALUES :V; "
                 "END",
                 {"ITEMS"}},
        BodyCase{"NestedExecuteBlockKeepsTheOuterObject",
                 "DECLARE V INTEGER; BEGIN EXECUTE BLOCK (X INTEGER = :V) RETURNS (Y INTEGER) AS "
                 "DECLARE Z INTEGER; BEGIN SELECT COUNT(*) FROM ITEMS INTO :Z; END SELECT "
                 "COUNT(*) FROM ORDERS INTO :V; END",
                 {"ITEMS", "ORDERS"}},
        BodyCase{"ExecuteStatementWithOptions",
                 "DECLARE V INTEGER; BEGIN EXECUTE STATEMENT ('SELECT 1 FROM X') (A := 1) WITH "
                 "AUTONOMOUS TRANSACTION AS USER 'U' PASSWORD 'P' ROLE 'R' INTO :V; FOR EXECUTE "
                 "STATEMENT 'SELECT 1' INTO :V DO SUSPEND; END",
                 {}},
        BodyCase{"AutonomousTransactionAndPostEvent",
                 "BEGIN IN AUTONOMOUS TRANSACTION DO INSERT INTO ITEMS (ID) VALUES (1); "
                 "POST_EVENT 'done'; END",
                 {"ITEMS", "ITEMS.ID"}},
        BodyCase{"LabelsLoopsAndLeave",
                 "DECLARE V INTEGER = 0; BEGIN L1: WHILE (V < 10) DO BEGIN V = V + 1; IF (V = 5) "
                 "THEN LEAVE L1; ELSE BREAK; END END",
                 {}},
        BodyCase{"RowsClauseAndFirstSkip",
                 "DECLARE V INTEGER; BEGIN SELECT FIRST 1 SKIP (2) ID FROM ORDERS ROWS 1 TO 5 "
                 "INTO :V; SELECT ID FROM ITEMS WITH LOCK INTO :V; END",
                 {"ORDERS", "ORDERS.ID", "ITEMS", "ITEMS.ID"}},
        BodyCase{"PredicatesAndQuantifiers",
                 "DECLARE V INTEGER; BEGIN SELECT COUNT(*) FROM ORDERS WHERE STATUS IN (1, 2) AND "
                 "TOTAL BETWEEN 1 AND 2 AND STATUS > ALL (SELECT QTY FROM ITEMS) AND NOT "
                 "SINGULAR (SELECT ID FROM CUSTOMERS) AND CUSTOMER_ID STARTING WITH '1' AND "
                 "STATUS CONTAINING 'x' AND STATUS LIKE 'a%' ESCAPE '!' AND STATUS SIMILAR TO "
                 "'b' INTO :V; END",
                 {"ORDERS", "ORDERS.STATUS", "ORDERS.TOTAL", "ITEMS", "ITEMS.QTY", "CUSTOMERS",
                  "CUSTOMERS.ID", "ORDERS.CUSTOMER_ID"}},
        BodyCase{"JoinUsingAndNaturalJoin",
                 "DECLARE V INTEGER; BEGIN SELECT COUNT(*) FROM ORDERS JOIN ITEMS USING (ID) "
                 "NATURAL JOIN CUSTOMERS LEFT OUTER JOIN V_OPEN W ON W.ID = ORDERS.ID INTO :V; "
                 "END",
                 {"ORDERS", "ITEMS", "CUSTOMERS", "V_OPEN", "V_OPEN.ID", "ORDERS.ID"}}),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

// The same body with and without its leading AS must give the same result. PRICE is both written
// through NEW and read through OLD, yet is one column and one link. The trigger's own table is not
// linked by this: the set holds ITEMS.PRICE but not ITEMS.
TEST(BodyParser, TriggerColumnsOfNewAndOldLinkOnceWithOrWithoutAs) {
    for (const char* body :
         {"AS BEGIN NEW.PRICE = OLD.PRICE * 2; END", "BEGIN NEW.PRICE = OLD.PRICE * 2; END"}) {
        // A new schema for either form, so the second trigger named TR does not meet the first one
        // or its messages.
        SalesSchema schema;
        TDbObj* trigger = schema.Trigger("TR", "ITEMS", body);
        schema.parser.ParseObjectSource(trigger);
        EXPECT_EQ(schema.Errors(), std::vector<std::string>{});
        EXPECT_EQ(SalesSchema::Uses(trigger), Uses{"ITEMS.PRICE"});
        // Needed besides the set comparison, because a set would show two links to PRICE as one.
        EXPECT_EQ(trigger->UseOf.size(), 1u);
    }
}

// Mixes the trigger's own row with other objects. NEW.ID and OLD.STATUS link columns of ORDERS
// without ORDERS itself, while ITEMS is linked as a relation because it stands in a FROM. The bare
// ORDER_ID belongs to ITEMS, the one relation of that query. INSERTING and UPDATING are read as
// conditions and link nothing, and :NEW with a colon is taken like NEW.
TEST(BodyParser, TriggerBodyUsesOtherObjects) {
    SalesSchema schema;
    TDbObj* trigger = schema.Trigger(
        "TR", "ORDERS",
        "AS DECLARE V INTEGER; BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR "
        "G_ORDERS; IF (INSERTING OR UPDATING) THEN SELECT COUNT(*) FROM ITEMS WHERE ORDER_ID = "
        "NEW.ID INTO :V; IF (:NEW.STATUS <> OLD.STATUS) THEN EXCEPTION E_NOT_FOUND; END");
    schema.parser.ParseObjectSource(trigger);
    EXPECT_EQ(schema.Errors(), std::vector<std::string>{});
    EXPECT_EQ(SalesSchema::Uses(trigger), (Uses{"ORDERS.ID", "G_ORDERS", "ITEMS", "ITEMS.ORDER_ID",
                                                "ORDERS.STATUS", "E_NOT_FOUND"}));
}

// A procedure has no table that NEW could refer to, so its use is an error and not an unknown name
// passed over in silence.
TEST(BodyParser, NewAndOldOutsideATriggerAreReported) {
    SalesSchema schema;
    TDbObj* p = schema.Procedure("P", "BEGIN NEW.PRICE = 1; END");
    schema.parser.ParseObjectSource(p);
    // Columns count from 1. In "BEGIN NEW.PRICE" the word NEW starts at 7, the dot is at 10 and
    // PRICE at 11, so the error points to the name after the dot.
    EXPECT_EQ(schema.Errors(),
              std::vector<std::string>{
                  "1:11 Procedure P: NEW./OLD. context variable is not into trigger body."});
}

// A view's source is a bare query without AS or BEGIN. Columns used only in the ON and WHERE parts
// are linked as well as those selected, and WITH CHECK OPTION must be read to its end without an
// error or a link.
TEST(BodyParser, ViewQueryAndCheckOption) {
    SalesSchema schema;
    auto view = std::make_unique<testkinds::View>(
        schema.objs, "V2",
        "SELECT O.ID, C.NAME FROM ORDERS O LEFT JOIN CUSTOMERS C ON C.ID = O.CUSTOMER_ID WHERE "
        "O.STATUS = 1 WITH CHECK OPTION");
    // The local unique_ptr is empty after the move, so the test goes on with the pointer Add
    // returns.
    TDbObj* v = schema.Add(std::move(view));
    schema.parser.ParseObjectSource(v);
    EXPECT_EQ(schema.Errors(), std::vector<std::string>{});
    EXPECT_EQ(SalesSchema::Uses(v), (Uses{"ORDERS", "CUSTOMERS", "ORDERS.ID", "CUSTOMERS.NAME",
                                          "CUSTOMERS.ID", "ORDERS.CUSTOMER_ID", "ORDERS.STATUS"}));
}

// The source of a computed field is an expression without a FROM, so its bare names are looked up
// in the table that owns the field.
TEST(BodyParser, ComputedFieldLinksItsTableColumnsAndFunctions) {
    SalesSchema schema;
    // FindTable's result is cast to the test class because AddField is needed; the ASSERT below
    // ends the test before a null pointer is used.
    auto* orders = dynamic_cast<testkinds::Table*>(schema.objs->FindTable("ORDERS"));
    ASSERT_NE(orders, nullptr);
    TDbObj* field = orders->AddField("LABEL");
    // UPPER is built in and links nothing, F_ROUND is an object of the schema and does. ORDERS
    // itself is not among the links, only its two columns.
    field->Source = "(UPPER(STATUS) || F_ROUND(TOTAL, 2))";
    schema.parser.ParseObjectSource(field);
    EXPECT_EQ(schema.Errors(), std::vector<std::string>{});
    EXPECT_EQ(SalesSchema::Uses(field), (Uses{"ORDERS.STATUS", "ORDERS.TOTAL", "F_ROUND"}));
}

// A check belongs to a table much as a trigger does, so NEW. is allowed here though a procedure
// may not use it. NEW.TOTAL and the bare STATUS both resolve to columns of ORDERS.
TEST(BodyParser, CheckConstraintLinksNewColumnsOfItsTable) {
    SalesSchema schema;
    // Not added to the container: the test keeps ownership and passes the plain pointer, so the
    // object must outlive the calls below.
    auto check = std::make_unique<TCtrData>(schema.objs);
    check->ObjName = "CHK_TOTAL";
    check->ConstraintType = 3;
    // Without the table name there would be nothing to look TOTAL and STATUS up in.
    check->TableName = "ORDERS";
    check->Source = "(NEW.TOTAL >= 0 AND STATUS IS NOT NULL)";
    schema.parser.ParseObjectSource(check.get());
    EXPECT_EQ(schema.Errors(), std::vector<std::string>{});
    EXPECT_EQ(SalesSchema::Uses(check.get()), (Uses{"ORDERS.TOTAL", "ORDERS.STATUS"}));
}

TEST(BodyParser, UnsupportedObjectGivesOneErrorAndNoParse) {
    SalesSchema schema;
    // The last argument is the class name that the error message quotes. The role stays on the
    // stack and is never added to the container.
    testkinds::Simple role(schema.objs, K::dboRole, L::Roles, "R", "", "TRolData");
    schema.parser.ParseObjectSource(&role);
    // Exactly one error: the parser gives up at once and does not go on to read the source as some
    // other kind of body.
    EXPECT_EQ(schema.Errors().size(), 1u);
    EXPECT_NE(schema.Errors()[0].find("Body parsing for DB-Obj: (TRolData) not implemented."),
              std::string::npos);
}

// After an error a body's own token stream is no longer trusted for its
// columns: it keeps only relation links from there on. A later body is
// read whole, or a column change would not empty it first.
TEST(BodyParser, AfterAnErrorOnlyThatBodyLinksRelationsAlone) {
    SalesSchema schema;
    // FOO BAR is no statement and raises the error. The SELECT after it is still read, but A.TOTAL
    // leaves no link while ORDERS does.
    TDbObj* bad = schema.Procedure(
        "BAD", "DECLARE V INTEGER; BEGIN FOO BAR; SELECT A.TOTAL FROM ORDERS A INTO :V; END");
    schema.parser.ParseObjectSource(bad);
    // The messages are not cleared between the two bodies, so this count is the base against which
    // the second parse is compared.
    const std::size_t errors = schema.Errors().size();
    // If the first body gave no error, the rest would prove nothing about recovery.
    ASSERT_GT(errors, 0u);
    EXPECT_EQ(SalesSchema::Uses(bad), (Uses{"ORDERS"}));
    TDbObj* p = schema.Procedure(
        "P",
        "DECLARE V INTEGER; BEGIN SELECT A.TOTAL FROM ORDERS A JOIN CUSTOMERS B ON A.ID = B.ID "
        "INTO :V; END");
    // The same parser is used again on purpose: the mark left by the first body's error must be
    // gone, or the column links expected here would be missing.
    schema.parser.ParseObjectSource(p);
    EXPECT_EQ(SalesSchema::Uses(p),
              (Uses{"ORDERS", "CUSTOMERS", "ORDERS.TOTAL", "ORDERS.ID", "CUSTOMERS.ID"}));
    // An unchanged count means the second body added no error of its own.
    EXPECT_EQ(schema.Errors().size(), errors);
}

// After an error the parser picks up again at a later statement. ORDERS is linked before the
// faulty assignment and ITEMS after it, and the one mistake gives one message, with no further
// errors following from it.
TEST(BodyParser, SyntaxErrorKeepsTheLinksBeforeAndAfterIt) {
    SalesSchema schema;
    TDbObj* p = schema.Procedure("P",
                                 "DECLARE V INTEGER;\nBEGIN\n  SELECT COUNT(*) FROM ORDERS INTO "
                                 ":V;\n  V = ;\n  DELETE FROM ITEMS;\nEND");
    schema.parser.ParseObjectSource(p);
    // The fourth line is "  V = ;" with V at column 3, the equals sign at 5 and the semicolon at
    // 7, where an operand was expected.
    EXPECT_EQ(schema.Errors(),
              std::vector<std::string>{"4:7 Procedure P: Invalid factor in expression (<;>)"});
    EXPECT_EQ(SalesSchema::Uses(p), (Uses{"ORDERS", "ITEMS"}));
}

// A form the grammar does not know is an error naming its line.
TEST(BodyParser, UnknownFormIsAnErrorWithItsLine) {
    SalesSchema schema;
    TDbObj* p = schema.Procedure("P", "BEGIN\n  SUSPEND;\n  LOCK TABLE ORDERS;\nEND");
    schema.parser.ParseObjectSource(p);
    // Stops the test before the first element of an empty list is read.
    ASSERT_FALSE(schema.Errors().empty());
    // Only the line is compared, so the wording and the column of the message may change freely.
    EXPECT_EQ(schema.Errors()[0].substr(0, 2), "3:");
}

// Expressions, blocks and subqueries nest in different ways, so the limit has to hold for each of
// the three. With 5000, 5000 and 3000 levels the texts lie far beyond the 200 allowed, and the
// parser must answer with an error instead of going ever deeper.
TEST(BodyParser, DeepNestingIsCappedWithAnError) {
    std::string parentheses = "DECLARE V INTEGER; BEGIN V = " + std::string(5000, '(') + "1" +
                              std::string(5000, ')') + "; END";
    std::string blocks;
    for (int i = 0; i < 5000; ++i)
        blocks += "BEGIN ";
    for (int i = 0; i < 5000; ++i)
        blocks += "END ";
    std::string subqueries = "DECLARE V INTEGER; BEGIN SELECT ";
    for (int i = 0; i < 3000; ++i)
        subqueries += "(SELECT ";
    subqueries += "1 FROM ORDERS";
    // Each piece closes one subquery and gives the SELECT around it its FROM, so the 3000 openings
    // are matched and the text is well formed apart from its depth.
    for (int i = 0; i < 3000; ++i)
        subqueries += ") FROM ORDERS";
    subqueries += " INTO :V; END";
    // One schema per text, so errors[0] is the first error of that body and not one left by the
    // text before.
    for (const std::string& body : {parentheses, blocks, subqueries}) {
        SalesSchema schema;
        TDbObj* p = schema.Procedure("P", body);
        schema.parser.ParseObjectSource(p);
        const auto errors = schema.Errors();
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find("Nesting deeper than 200 levels"), std::string::npos) << errors[0];
    }
}

// Each SELECT is read once: nesting subqueries in select lists costs no
// doubling per level.
TEST(BodyParser, NestedSelectListsAreReadOnce) {
    // Sixty levels stay below the nesting limit. Were each select list read twice, the innermost
    // would be read 2 to the power of 60 times, so a return to that would show as a test that does
    // not finish.
    SalesSchema schema;
    std::string text = "DECLARE V INTEGER; BEGIN SELECT ";
    for (int i = 0; i < 60; ++i)
        text += "(SELECT O" + std::to_string(i) + ".TOTAL + ";
    text += "1 FROM ITEMS";
    // Counts down because the innermost subquery closes first. The query around it then declares
    // O59, which the inner list has already used: an alias is read before the FROM that defines
    // it, and must still resolve to ORDERS.
    for (int i = 59; i >= 0; --i)
        text += ") FROM ORDERS O" + std::to_string(i);
    text += " INTO :V; END";
    TDbObj* p = schema.Procedure("P", text);
    schema.parser.ParseObjectSource(p);
    EXPECT_EQ(schema.Errors(), std::vector<std::string>{});
    EXPECT_EQ(SalesSchema::Uses(p), (Uses{"ITEMS", "ORDERS", "ORDERS.TOTAL"}));
}

TEST(BodyParser, ReadBodyWithSemicolonTerminator) {
    SalesSchema schema;
    // Starts with an empty source, because ReadBody is to fill it from the text.
    TDbObj* p = schema.Procedure("P", "");
    schema.parser.SetSourceText(
        "AS DECLARE N INTEGER; BEGIN SELECT COUNT(*) FROM ORDERS INTO :N; END; NEXT");
    // ReadBody starts from the current token, so the first one has to be loaded beforehand.
    schema.parser.NextToken();
    schema.parser.ReadBody(p, -1);
    // The semicolons within the body must not end it, although they equal the terminator. Reading
    // stops at the one after the closing END, with NEXT still unread.
    EXPECT_EQ(schema.parser.Terminator, ";");
    EXPECT_EQ(schema.parser.TokenKind, tk::Terminator);
    // The stored source has neither the leading AS nor the terminator that ended it.
    EXPECT_EQ(p->Source, "DECLARE N INTEGER; BEGIN SELECT COUNT(*) FROM ORDERS INTO :N; END");
    EXPECT_EQ(SalesSchema::Uses(p), Uses{"ORDERS"});
    // The parser must not keep pointing at the object once its body is read.
    EXPECT_EQ(schema.parser.CurrentObject, nullptr);
}

// One package object goes through ReadBody twice: first for the header, which is kept as text,
// then with ParsingBody set for the body, whose members are parsed and linked.
TEST(BodyParser, PackageBodyMembersAndHeader) {
    SalesSchema schema;
    auto* package = dynamic_cast<TPkgData*>(schema.objs->FindPackage("PKG_UTIL"));
    ASSERT_NE(package, nullptr);
    schema.parser.SetSourceText(
        "AS BEGIN FUNCTION TWICE(A INTEGER) RETURNS INTEGER; PROCEDURE LOG_IT(T VARCHAR(10)); "
        "END");
    schema.parser.NextToken();
    schema.parser.ReadBody(package, schema.parser.TokenStart);
    // As with a procedure's source, the leading AS is not part of what is stored.
    EXPECT_EQ(package->Header,
              "BEGIN FUNCTION TWICE(A INTEGER) RETURNS INTEGER; PROCEDURE LOG_IT(T VARCHAR(10)); "
              "END");
    package->ParsingBody = true;
    // The second text replaces the first, so the first token has to be loaded again before
    // ReadBody.
    schema.parser.SetSourceText(
        "AS BEGIN FUNCTION TWICE(A INTEGER) RETURNS INTEGER AS BEGIN RETURN A * 2; END "
        "PROCEDURE LOG_IT(T VARCHAR(10)) AS DECLARE V INTEGER; BEGIN INSERT INTO ITEMS (ID) "
        "VALUES (NEXT VALUE FOR G_ORDERS); END END");
    schema.parser.NextToken();
    schema.parser.ReadBody(package, schema.parser.TokenStart);
    EXPECT_EQ(schema.Errors(), std::vector<std::string>{});
    // The links of the member routines are gathered on the package itself. Parameters and local
    // variables leave none, nor does the header read before: ITEMS, its ID and the generator all
    // come from LOG_IT.
    EXPECT_EQ(SalesSchema::Uses(package), (Uses{"ITEMS", "ITEMS.ID", "G_ORDERS"}));
    EXPECT_EQ(schema.parser.CurrentObject, nullptr);
}

TEST(BodyParser, ErrorNamesTheObject) {
    SalesSchema schema;
    TDbObj* trigger = schema.Trigger("TR", "ITEMS", "AS BEGIN X Y; END");
    schema.parser.ParseObjectSource(trigger);
    ASSERT_FALSE(schema.Errors().empty());
    // In "AS BEGIN X Y; END" the X is at column 10 and the Y at 12. X could begin an assignment,
    // so the error falls on the token that follows it. The column counts from the start of the
    // source, AS included.
    EXPECT_EQ(schema.Errors()[0], "1:12 Trigger TR: Invalid statement (? assignment)");
}

// Checks both directions: EXTRACT(WEEK ...) must fail for st_Firebird_20 and pass for the three
// later versions.
TEST(BodyParser, ExtractWeekDependsOnTheServerVersion) {
    for (V version : {V::st_Firebird_20, V::st_Firebird_21, V::st_Firebird_25, V::st_Firebird_30}) {
        SalesSchema schema(version);
        TDbObj* p = schema.Procedure(
            "P", "DECLARE V INTEGER; BEGIN V = EXTRACT(WEEK FROM CURRENT_DATE); END");
        schema.parser.ParseObjectSource(p);
        // Compares two truth values, so an error in a later version fails the test just as a
        // missing one does for st_Firebird_20. The version number is printed to tell the rounds
        // apart.
        EXPECT_EQ(schema.Errors().empty(), version != V::st_Firebird_20) << int(version);
    }
}

// With this older version DATEADD is an ordinary name, so a schema function called that must be
// found and linked. The call (V, 1) has neither the unit nor the TO of the built-in form, which
// the BuiltInFunctions case covers under st_Firebird_30.
TEST(BodyParser, DateaddIsAFunctionCallBeforeFirebird20) {
    SalesSchema schema(V::st_FireBird_15);
    schema.Simple(K::dboFunction, L::UDFs, "DATEADD");
    TDbObj* p = schema.Procedure("P", "DECLARE V DATE; BEGIN V = DATEADD(V, 1); END");
    schema.parser.ParseObjectSource(p);
    EXPECT_EQ(schema.Errors(), std::vector<std::string>{});
    EXPECT_EQ(SalesSchema::Uses(p), Uses{"DATEADD"});
}

// The index and the generator are linked although they stand in SET statements and not in a query
// or an expression.
TEST(BodyParser, SetStatisticsAndSetGenerator) {
    SalesSchema schema;
    TDbObj* p = schema.Procedure(
        "P", "BEGIN SET STATISTICS INDEX IX_ORD_CUST; SET GENERATOR G_ORDERS TO 5; END");
    schema.parser.ParseObjectSource(p);
    EXPECT_EQ(schema.Errors(), std::vector<std::string>{});
    EXPECT_EQ(SalesSchema::Uses(p), (Uses{"IX_ORD_CUST", "G_ORDERS"}));
}

TEST(BodyParser, BodySymbolsAreThoseOfTheKeywordTable) {
    // The grammar compares tokens with the bk constants while the tokens get their codes from the
    // keyword table. If the two drift apart, a word is no longer recognized, so a sample from
    // across the grammar is compared here.
    const std::pair<const char*, std::uint8_t> symbols[] = {
        {"SELECT", bk::SELECT},
        {"FROM", bk::FROM},
        {"WHERE", bk::WHERE},
        {"BEGIN", bk::BEGIN},
        {"END", bk::END},
        {"IF", bk::IF},
        {"DO", bk::DO},
        {"WHEN", bk::WHEN},
        {"CURSOR", bk::CURSOR},
        {"MERGE", bk::MERGE},
        {"SIMILAR", bk::SIMILAR},
        {"FETCH", bk::FETCH},
        {"GEN_ID", bk::GEN_ID},
        {"ROWS", bk::ROWS},
        {"RDB$DB_KEY", bk::RDB_DB_KEY},
        {"CHECK", bk::CHECK},
        {"ALTER", bk::ALTER},
        {"TYPE", bk::TYPE},
        {"USING", bk::USING},
        {"COLLATE", bk::COLLATE},
        {"EXTRACT", bk::EXTRACT},
        {"YEARDAY", bk::YEARDAY},
        {"CONTAINING", bk::CONTAINING},
        {"SINGULAR", bk::SINGULAR},
        {"NATURAL", bk::NATURAL},
        {"POST_EVENT", bk::POST_EVENT},
        {"VALUE", bk::VALUE},
    };
    // The lookup uses one fixed server version, so this says nothing of how a word is treated
    // under the others.
    for (const auto& [word, symbol] : symbols)
        EXPECT_EQ(IBKeywordCode(word, V::st_InterBase_75), symbol) << word;
}

// The routine and view kinds of the library: a stored function called in
// an expression, a view's columns, a selectable procedure's output.
TEST(BodyParser, RoutinesAndViewsOfTheLibrary) {
    SalesSchema schema;
    auto function = std::make_unique<TPrcData>(schema.objs);
    function->ObjName = "FN_TAX";
    // The same class serves procedures and functions; this flag makes it one that an expression
    // may call.
    function->IsFunction = true;
    function->AddInputParam("A");
    schema.Add(std::move(function));
    auto view = std::make_unique<TViwData>(schema.objs);
    view->ObjName = "V_BIG";
    // Columns are given by hand, as the view has no source. They are what B.TOTAL and
    // B.CUSTOMER_ID resolve to through the alias.
    view->AddColumn("CUSTOMER_ID");
    view->AddColumn("TOTAL");
    schema.Add(std::move(view));
    auto body = std::make_unique<TPrcData>(schema.objs);
    body->ObjName = "P_BODY";
    // R is an output parameter, so the assignment R = V in the body is to a local name and links
    // nothing.
    body->AddOutputParam("R");
    body->Source =
        "DECLARE V INTEGER; BEGIN SELECT FN_TAX(B.TOTAL) FROM V_BIG B WHERE B.CUSTOMER_ID = 1 "
        "INTO :V; R = V; SUSPEND; END";
    TDbObj* p = schema.Add(std::move(body));
    schema.parser.ParseObjectSource(p);
    EXPECT_EQ(schema.Errors(), std::vector<std::string>{});
    EXPECT_EQ(SalesSchema::Uses(p), (Uses{"FN_TAX", "V_BIG", "V_BIG.TOTAL", "V_BIG.CUSTOMER_ID"}));

    // P_BODY is in the container by now, so its name can be resolved. Selecting its output R links
    // the procedure alone, with no "P_BODY.R", unlike a column of a view.
    TDbObj* caller =
        schema.Procedure("P_CALLER", "DECLARE V INTEGER; BEGIN SELECT R FROM P_BODY INTO :V; END");
    schema.parser.ParseObjectSource(caller);
    EXPECT_EQ(SalesSchema::Uses(caller), Uses{"P_BODY"});
}

}  // namespace
