// The other servers' column alterations, run by the real comparer over two
// structures built in memory; the scripts are their golden texts.
#include <gtest/gtest.h>

#include <functional>

#include "schema/model/Objs.h"
#include "schema/objects/ColumnAlterationOtherServers.h"
#include "schema/objects/CtrData.h"
#include "tests/schema/objects/ColumnSetters.h"
#include "tests/schema/objects/OtherServerComparison.h"

using namespace dbc;
using othertests::OtherServerComparison;

namespace {

using D = TDatabaseType;
using columnsetters::TColumn;
using columnsetters::Type;
using columnsetters::With;

// The lambda copies value as a pointer, so the text has to outlive the TColumn; the string
// literals passed here do.
TColumn Default(TColumn base, const char* value) {
    return With(base, [=](TFldData& f) { f.DefaultValue = value; });
}

TColumn NotNull(TColumn base) {
    return With(base, [](TFldData& f) { f.Nullable = false; });
}

// ORDERS (ID, QTY) on both sides of a comparison of `type`, QTY built by
// `target` and `master`; the table in `schema` when one is given.
struct AlterCase {
    // Label names the row in a failure trace. Schema comes last with an empty default, so rows can
    // leave it out; the ASA rows do so too, although their scripts say DBA.ORDERS.
    const char* Label;
    D Type;
    TColumn Target, Master;
    const char* Script;
    const char* Schema = "";
};

// The same table is built twice and only QTY's setter depends on the side: Target describes the
// column as it is, Master as it should become. ID is the same integer on both sides, so it adds
// nothing to the script.
void Build(OtherServerComparison& c, const AlterCase& a) {
    for (TObjs* objs : {&c.Master(), &c.Target()}) {
        TTblData& table = OtherServerComparison::Table(*objs, "ORDERS", a.Schema);
        table.AddField("ID")->DataType = dtInteger;
        (objs == &c.Master() ? a.Master : a.Target)(*table.AddField("QTY"));
    }
}

TEST(ColumnAlterationOtherServers, StatementsByServer) {
    const std::vector<AlterCase> cases = {
        // Oracle
        {"oracle type", D::dbOracle, With(Type(dtNumber), [](TFldData& f) { f.Precision = 9; }),
         With(Type(dtNumber),
              [](TFldData& f) {
                  f.Precision = 12;
                  f.Scale = 2;
              }),
         "ALTER TABLE SALES.ORDERS MODIFY(QTY NUMBER(12,2));\r\n", "SALES"},
        {"oracle default changed and taken away", D::dbOracle, Default(Type(dtInteger), "0"),
         Type(dtInteger), "ALTER TABLE ORDERS MODIFY(QTY DEFAULT NULL);\r\n"},
        {"oracle timestamp precision", D::dbOracle,
         With(Type(dtTimestamp), [](TFldData& f) { f.Precision = 3; }),
         Default(With(Type(dtTimestamp), [](TFldData& f) { f.Precision = 6; }), "SYSDATE"),
         "ALTER TABLE ORDERS MODIFY(QTY TIMESTAMP(6));\r\n"
         "ALTER TABLE ORDERS MODIFY(QTY DEFAULT SYSDATE);\r\n"},
        // MSSQL
        {"mssql widening with collation and NOT NULL", D::dbMSSQL, Type(dtVarChar, 10),
         NotNull(With(Type(dtVarChar, 20),
                      [](TFldData& f) { f.CollationName = "Latin1_General_BIN"; })),
         "ALTER TABLE SALES.ORDERS ALTER COLUMN QTY VARCHAR(20) COLLATE Latin1_General_BIN NOT "
         "NULL\r\nGO\r\n",
         "sales"},
        {"mssql implicit conversion", D::dbMSSQL, Type(dtInteger), Type(dtDecimal),
         "ALTER TABLE ORDERS ALTER COLUMN QTY DECIMAL NULL\r\nGO\r\n"},
        {"mssql conversion without an implicit cast", D::dbMSSQL, Type(59), Type(dtInteger),
         "/* Datatype conversion is not allowed: DATETIME -> INTEGER\r\n"
         "ALTER TABLE ORDERS ALTER COLUMN QTY INTEGER NULL */\r\n"},
        {"mssql default", D::dbMSSQL, Type(dtInteger), Default(Type(dtInteger), "(5)"),
         "ALTER TABLE ORDERS ADD DEFAULT (5) FOR QTY\r\nGO\r\n"},
        {"mssql rowguidcol", D::dbMSSQL, Type(76),
         With(Type(76), [](TFldData& f) { f.RowGuidCol = true; }),
         "ALTER TABLE ORDERS ALTER COLUMN QTY ADD ROWGUIDCOL\r\nGO\r\n"},
        {"mssql computed column goes and comes back", D::dbMSSQL,
         With(Type(dtInteger), [](TFldData& f) { f.Source = "(ID + 1)"; }),
         With(Type(dtInteger), [](TFldData& f) { f.Source = "(ID * 2)"; }),
         "ALTER TABLE ORDERS DROP COLUMN QTY\r\nGO\r\n"
         "ALTER TABLE ORDERS ADD QTY AS (ID * 2)\r\nGO\r\n"},
        // MySQL
        {"mysql column modified", D::dbMySQL, Type(dtVarChar, 10),
         NotNull(Default(Type(dtVarChar, 20), "'-'")),
         "ALTER TABLE ORDERS MODIFY COLUMN QTY VARCHAR(20) NOT NULL DEFAULT '-';\r\n"},
        // PostgreSQL
        {"pg type", D::dbPostgreSQL, Type(dtInteger), Type(dtBigInt),
         "ALTER TABLE \"ORDERS\" ALTER COLUMN \"QTY\" TYPE bigint;\r\n"},
        {"pg default and NOT NULL set", D::dbPostgreSQL, Type(dtInteger),
         NotNull(Default(Type(dtInteger), "0")),
         "ALTER TABLE \"ORDERS\" ALTER COLUMN \"QTY\" SET DEFAULT 0;\r\n"
         "ALTER TABLE \"ORDERS\" ALTER COLUMN \"QTY\" SET NOT NULL;\r\n"},
        {"pg default and NOT NULL taken away", D::dbPostgreSQL,
         NotNull(Default(Type(dtInteger), "0")), Type(dtInteger),
         "ALTER TABLE \"ORDERS\" ALTER COLUMN \"QTY\" DROP DEFAULT;\r\n"
         "ALTER TABLE \"ORDERS\" ALTER COLUMN \"QTY\" DROP NOT NULL;\r\n"},
        // ASA: the owner before the table
        {"asa type and NOT NULL", D::dbSybaseASA, Type(dtInteger), NotNull(Type(dtBigInt)),
         "ALTER TABLE DBA.ORDERS MODIFY QTY BIGINT\r\ngo\r\n"
         "ALTER TABLE DBA.ORDERS MODIFY QTY NOT NULL\r\ngo\r\n"},
        {"asa default on both sides", D::dbSybaseASA, Default(Type(dtInteger), "1"),
         Default(Type(dtInteger), "2"), "ALTER TABLE DBA.ORDERS MODIFY QTY DEFAULT 2\r\ngo\r\n"},
        {"asa default only in the master", D::dbSybaseASA, Type(dtInteger),
         Default(Type(dtInteger), "2"), "ALTER TABLE DBA.ORDERS ALTER QTY SET DEFAULT 2\r\ngo\r\n"},
        {"asa default only in the target", D::dbSybaseASA, Default(Type(dtInteger), "1"),
         Type(dtInteger), "ALTER TABLE DBA.ORDERS ALTER QTY DROP DEFAULT\r\ngo\r\n"},
        // ASE
        {"ase default", D::dbSybaseASE, Type(dtInteger), Default(Type(dtInteger), "3"),
         "ALTER TABLE ORDERS REPLACE QTY DEFAULT 3\r\ngo\r\n"},
        {"ase default taken away", D::dbSybaseASE, Default(Type(dtInteger), "3"), Type(dtInteger),
         "ALTER TABLE ORDERS REPLACE QTY DEFAULT NULL\r\ngo\r\n"},
        // What a server's forms do not change is a warning.
        {"oracle NOT NULL", D::dbOracle, Type(dtInteger), NotNull(Type(dtInteger)),
         "/* WARNING: Column ORDERS.QTY (INTEGER -> INTEGER NOT NULL): NOT NULL not changed: "
         "this server type has no alteration for it */\r\n"},
        {"mssql identity", D::dbMSSQL, NotNull(Type(dtInteger)),
         NotNull(With(Type(dtInteger), [](TFldData& f) { f.Identity = true; })),
         "/* WARNING: Column ORDERS.QTY (INTEGER NOT NULL -> INTEGER IDENTITY NOT NULL): "
         "IDENTITY not changed: this server type has no alteration for it */\r\n"},
        {"pg type with collation and check", D::dbPostgreSQL, Type(dtVarChar, 10),
         With(Type(dtVarChar, 20),
              [](TFldData& f) {
                  // The type change has a form on this server, collation and CHECK do not, so the
                  // script holds the ALTER for the type and then a WARNING that lists just the two
                  // leftovers.
                  f.CollationName = "C";
                  f.CheckSource = " (VALUE <> '')";
              }),
         "ALTER TABLE \"ORDERS\" ALTER COLUMN \"QTY\" TYPE varchar(20);\r\n"
         "/* WARNING: Column \"ORDERS\".\"QTY\" (varchar(10) -> varchar(20) collate \"C\" "
         "CHECK (VALUE <> '')): collation, CHECK not changed: this server type has no alteration "
         "for it */\r\n"},
        {"ase type and NULL", D::dbSybaseASE, Type(dtInteger), NotNull(Type(dtBigInt)),
         "/* WARNING: Column ORDERS.QTY (INTEGER NULL -> BIGINT NOT NULL): type, NULL not "
         "changed: this server type has no alteration for it */\r\n"},
        {"db2 has no column alteration", D::dbDB2, Type(dtInteger), NotNull(Type(dtInteger)),
         "/* WARNING: Column ORDERS.QTY (INTEGER -> INTEGER NOT NULL): the definition not "
         "changed: this server type has no alteration for it */\r\n"},
    };
    for (const AlterCase& a : cases) {
        SCOPED_TRACE(a.Label);
        // A fresh comparison for each row, set to the row's server type, so no table or statement
        // of one row reaches the next.
        OtherServerComparison c(a.Type);
        Build(c, a);
        // Run must give an empty string before the script means anything. As an ASSERT in the test
        // body it ends the whole loop, while the EXPECT on the script lets the later rows run.
        ASSERT_EQ(c.Run(), "");
        // The whole text is compared, so statement order, line ends and the server's terminator (a
        // semicolon, GO or go) count too.
        EXPECT_EQ(c.Script(), a.Script);
    }
}

}  // namespace

namespace {

// Adds one INTEGER column per name, in the given order, which is the column order the comparison
// sees; tests below also pass two names. The table is returned so that a test can go on to change
// a single column.
TTblData& ThreeColumns(TObjs& objs, std::vector<const char*> order) {
    TTblData& table = OtherServerComparison::Table(objs, "ORDERS");
    for (const char* name : order)
        table.AddField(name)->DataType = dtInteger;
    return table;
}

// MySQL moves each column whose place differs behind its master
// predecessor, before the column changes themselves, and notes each MODIFY.
TEST(ColumnAlterationOtherServers, MySQLReordersThenModifies) {
    // The target's places are A 1, ID 2, B 3 and the master's ID 1, B 2, A 3, so the three columns
    // differ in place. ID FIRST gives ID, A, B; B AFTER ID gives ID, B, A. A then already stands
    // right, yet its move is still written, since its place differed at the start.
    OtherServerComparison c(D::dbMySQL);
    ThreeColumns(c.Master(), {"ID", "B", "A"}).FindField("A")->Nullable = false;
    ThreeColumns(c.Target(), {"A", "ID", "B"});
    ASSERT_EQ(c.Run(), "");
    // A MODIFY restates the full column, so A's move already carries NOT NULL; the fourth
    // statement is the column change proper and has no place clause.
    EXPECT_EQ(c.Script(),
              "ALTER TABLE ORDERS MODIFY COLUMN ID INTEGER FIRST;\r\n"
              "ALTER TABLE ORDERS MODIFY COLUMN B INTEGER AFTER ID;\r\n"
              "ALTER TABLE ORDERS MODIFY COLUMN A INTEGER NOT NULL AFTER B;\r\n"
              "ALTER TABLE ORDERS MODIFY COLUMN A INTEGER NOT NULL;\r\n");
    const auto& notes = c.comparer.ConversionNotes();
    // The three moves leave no note; the single one belongs to the column change, the statement
    // with index 3, counted from 0.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].Text, "Modify column: ORDERS(A)/");
    EXPECT_EQ(notes[0].Statement, c.exec.Statements(3));
}

// A DEFAULT constraint DF_QTY on ORDERS.QTY, linked to the column.
void DefaultConstraint(TObjs& objs, TFldData& column) {
    // The raw pointer is taken before ownership moves on, since LinkDependency still needs the
    // constraint after AddObject.
    auto owned = std::make_unique<TCtrData>(&objs);
    TCtrData* constraint = owned.get();
    constraint->SetObjName("DF_QTY");
    constraint->SetConstraintType(5);
    constraint->SetTableName("ORDERS");
    constraint->Fields = {"QTY"};
    constraint->Source = "(0)";
    std::unique_ptr<TDbObj> base = std::move(owned);
    ASSERT_TRUE(objs.AddObject(base, true));
    // Ties the constraint to the column; the tests below expect DF_QTY to be brought or dropped
    // together with the change of QTY.
    objs.LinkDependency(constraint, &column, {}, 0, 0);
}

// An MSSQL column made NOT NULL gets its DEFAULT constraint before the
// ALTER COLUMN, and the constraint pass does not add it again.
TEST(ColumnAlterationOtherServers, MSSQLNotNullBringsItsDefaultConstraintFirst) {
    OtherServerComparison c(D::dbMSSQL);
    ThreeColumns(c.Target(), {"ID", "QTY"});
    TFldData* qty = ThreeColumns(c.Master(), {"ID", "QTY"}).FindField("QTY");
    // Nullability and the constraint are the two differences. The master column is given no
    // DefaultValue here, so the (0) in the script comes from the constraint.
    qty->Nullable = false;
    DefaultConstraint(c.Master(), *qty);
    ASSERT_EQ(c.Run(), "");
    EXPECT_EQ(c.Script(),
              "ALTER TABLE ORDERS ADD CONSTRAINT DF_QTY DEFAULT (0) FOR QTY\r\nGO\r\n"
              "ALTER TABLE ORDERS ALTER COLUMN QTY INTEGER NOT NULL\r\nGO\r\n");
}

// A default the master takes away goes with the column's dependents; no
// ADD DEFAULT without a value follows.
TEST(ColumnAlterationOtherServers, MSSQLDefaultTakenAwayIsDroppedOnly) {
    OtherServerComparison c(D::dbMSSQL);
    ThreeColumns(c.Master(), {"ID", "QTY"});
    TFldData* qty = ThreeColumns(c.Target(), {"ID", "QTY"}).FindField("QTY");
    // The target states its default twice, as DefaultValue and as the linked DF_QTY. One DROP
    // CONSTRAINT has to settle both, without a second statement for the value the master lacks.
    qty->DefaultValue = "(0)";
    DefaultConstraint(c.Target(), *qty);
    ASSERT_EQ(c.Run(), "");
    EXPECT_EQ(c.Script(), "ALTER TABLE ORDERS DROP CONSTRAINT DF_QTY\r\nGO\r\n");
}

TEST(ColumnAlterationOtherServers, MSSQLImplicitConversions) {
    struct Case {
        std::uint8_t From, To;
        bool Allowed;
    };
    // Allowed is about the implicit cast and not about the values fitting, so dtBigInt to
    // dtSmallInt and dtVarChar to dtInteger are true. The answer belongs to the pair, not to one
    // type: 59 converts to dtDate but not to dtInteger, and dtVarChar accepts 44 but not 74 or 82.
    const Case cases[] = {
        {dtInteger, dtBigInt, true},  {dtBigInt, dtSmallInt, true}, {dtInteger, dtVarChar, true},
        {dtVarChar, dtInteger, true}, {dtNVarChar, dtChar, true},   {44, dtVarChar, true},
        {dtVarChar, 59, true},        {59, dtDate, true},           {dtDate, dtTime, false},
        {59, dtInteger, false},       {dtInteger, dtBinary, false}, {dtBinary, 74, true},
        {74, dtVarChar, false},       {76, dtChar, true},           {dtInteger, 76, false},
        {82, dtVarChar, false},       {dtDomain, dtInteger, false},
    };
    for (const Case& c : cases) {
        TFldData from(nullptr), to(nullptr);
        from.DataType = c.From;
        to.DataType = c.To;
        // The codes are uint8_t, which a stream would print as characters; the casts make the
        // message show numbers.
        EXPECT_EQ(MSSQLConversionAllowed(from, to), c.Allowed)
            << static_cast<int>(c.From) << " -> " << static_cast<int>(c.To);
    }
}

// Two columns without a type code on different domains get the note
// without a statement.
TEST(ColumnAlterationOtherServers, DomainDefinedDifferenceIsNoted) {
    OtherServerComparison c(D::dbInterBase);
    for (TObjs* objs : {&c.Master(), &c.Target()}) {
        objs->IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
        TFldData* qty = ThreeColumns(*objs, {"ID", "QTY"}).FindField("QTY");
        // With dtUnknown on both sides the columns have no type of their own to compare, so the
        // domain names D_NEW and D_OLD carry the difference, along with NOT NULL in the master.
        qty->DataType = dtUnknown;
        qty->DomainName = objs == &c.Master() ? "D_NEW" : "D_OLD";
        qty->Nullable = objs != &c.Master();
    }
    c.Run();
    const auto& notes = c.comparer.ConversionNotes();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes[0].Text, "-- Table: ORDERS Field: QTY [Domain-defined Field's difference]");
    // The null Statement marks a note that no script statement belongs to, unlike the MySQL note
    // above.
    EXPECT_EQ(notes[0].Statement, nullptr);
}

}  // namespace
