// A master of another server type converted to the target's type before a
// comparison: names, types and defaults as the target writes them.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "schema/compare/DBComparer.h"
#include "schema/compare/MasterConversion.h"
#include "schema/model/DBStructure.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/DmnData.h"
#include "schema/objects/TblData.h"
#include "tests/support/ListedObject.h"

namespace dbc {
namespace {

using V = TIBSQLServerVersionType;
using C = TCmpObjType;

// Schema is optional: tests that pass "dbo" check that the conversion removes it. The returned
// pointer is kept by the tests to see that the same object is renamed in place rather than
// replaced.
TTblData* AddTable(TObjs& objs, const std::string& name, const std::string& schema = {}) {
    return testsupport::AddListed<TTblData>(objs, [&](TTblData& table) {
        table.ObjName = name;
        table.SetSchemaNameAsIs(schema);
    });
}

// Fills what the constraint kinds have in common. What only some need, such as the referenced
// table of a foreign key or the source of a default, the caller sets on the returned pointer.
TCtrData* AddConstraint(TObjs& objs, std::uint8_t type, const std::string& name,
                        const std::string& table, const std::vector<std::string>& fields) {
    return testsupport::AddListed<TCtrData>(objs, [&](TCtrData& c) {
        c.SetConstraintType(type);
        c.ObjName = name;
        c.TableName = table;
        c.Fields = fields;
    });
}

// A column of `table` of one type, with its default where one is given.
TFldData* AddColumn(TTblData& table, const std::string& name, std::uint8_t type,
                    const std::string& defaultValue = {}) {
    // Length, subtype and character set are left at their initial values for the caller to set
    // through the returned pointer. The default is stored as given, with any parentheses the
    // source server puts round it.
    TFldData* column = table.AddField(name);
    column->DataType = type;
    column->DefaultValue = defaultValue;
    return column;
}

// One column before and after conversion. It is a plain aggregate, so the rows of the table must
// follow the order of the members.
struct TypeCase {
    // Also the source of the test's name, so two rows must still differ once punctuation and
    // blanks have become underscores.
    const char* what;
    std::uint8_t type;
    // The rows for the (max) types pass -1 and expect a text blob instead of a VARCHAR; types
    // without a length pass 0.
    int charLength;
    int subType;
    // Written as MSSQL keeps it, in one or two pairs of parentheses; an empty text means no
    // default.
    const char* defaultValue;
    // The target's version can change the wording: (getdate()) becomes CURRENT_DATE for
    // st_Firebird_30 but 'TODAY' for st_InterBase_5x.
    V version;
    // The complete column text, beginning with the column's name C, so a leftover clause such as a
    // collation makes the comparison fail.
    const char* expected;
};

// Each MSSQL or MySQL type becomes the InterBase type the target takes, with
// its default in InterBase words and no collation of the other server.
const TypeCase kTypeCases[] = {
    {"tinyint", dtTinyInt, 0, 0, "", V::st_Firebird_30, "C SMALLINT"},
    {"bit with an integer default", dtBit, 0, 0, "((1))", V::st_Firebird_30,
     "C SMALLINT DEFAULT 1"},
    {"bit with another default", dtBit, 0, 0, "('yes')", V::st_Firebird_30, "C SMALLINT"},
    {"boolean", dtBoolean, 0, 0, "", V::st_Firebird_30, "C SMALLINT"},
    {"real", dtReal, 0, 0, "", V::st_Firebird_30, "C FLOAT"},
    {"double", dtDouble, 0, 0, "", V::st_Firebird_30, "C DOUBLE PRECISION"},
    {"datetime now", dtDateTime, 0, 0, "(getdate())", V::st_Firebird_30,
     "C TIMESTAMP DEFAULT CURRENT_DATE"},
    {"datetime on the oldest servers", dtDateTime, 0, 0, "(GETDATE())", V::st_InterBase_5x,
     "C TIMESTAMP DEFAULT 'TODAY'"},
    {"money", dtMoney, 0, 0, "((0))", V::st_Firebird_30, "C NUMERIC(18,4) DEFAULT 0"},
    {"smallmoney", dtSmallMoney, 0, 0, "", V::st_Firebird_30, "C NUMERIC(9,4)"},
    {"varbinary", dtVarBinary, 50, 0, "", V::st_Firebird_30, "C BLOB"},
    {"image", dtImage, 0, 0, "", V::st_Firebird_30, "C BLOB"},
    {"text", dtText, 0, 0, "", V::st_Firebird_30, "C BLOB SUB_TYPE 1"},
    {"uniqueidentifier", dtUniqueIdentifier, 0, 0, "(newid())", V::st_Firebird_30, "C VARCHAR(38)"},
    {"varchar", dtVarChar, 20, 0, "('a(b')", V::st_Firebird_30, "C VARCHAR(20) DEFAULT 'a(b'"},
    {"varchar(max)", dtVarChar, -1, 0, "", V::st_Firebird_30, "C BLOB SUB_TYPE 1"},
    {"nchar", dtNChar, 10, 0, "", V::st_Firebird_30, "C CHAR(10) CHARACTER SET UNICODE_FSS"},
    {"nchar for Firebird 2.5", dtNChar, 10, 0, "", V::st_Firebird_25,
     "C CHAR(10) CHARACTER SET UTF8"},
    {"nvarchar", dtNVarChar, 30, 0, "", V::st_Firebird_20, "C VARCHAR(30) CHARACTER SET UTF8"},
    {"nvarchar(max)", dtNVarChar, -1, 0, "", V::st_FireBird_15,
     "C BLOB SUB_TYPE 1 CHARACTER SET UNICODE_FSS"},
    {"ntext", dtNText, 0, 0, "", V::st_Firebird_30, "C BLOB SUB_TYPE 1 CHARACTER SET UNICODE_FSS"},
    {"xml", dtXml, 0, 0, "", V::st_Firebird_21, "C BLOB SUB_TYPE 1 CHARACTER SET UTF8"},
    {"sysname", dtSysName, 0, 0, "", V::st_Firebird_30, "C VARCHAR(256) CHARACTER SET UNICODE_FSS"},
    {"integer stays", dtInteger, 0, 0, "(-1)", V::st_Firebird_30, "C INTEGER DEFAULT -1"},
};

// Needs no state of its own; it exists to carry the parameter. These cases call ConvertToInterBase
// directly and so test type mapping apart from the comparer.
class ToInterBase : public ::testing::TestWithParam<TypeCase> {};

// The field pointer is taken before the conversion and read after it, which works because the
// columns are changed in place.
TEST_P(ToInterBase, TypesAndDefaults) {
    const TypeCase& c = GetParam();
    TDBStructure master;
    master.SetDatabaseType(TDatabaseType::dbMSSQL);
    TFldData* field = AddColumn(*AddTable(*master.Objs(), "T"), "C", c.type, c.defaultValue);
    field->CharLength = c.charLength;
    field->SubType = c.subType;
    // Set for every case, numeric types included. No expected text has a COLLATE clause, so each
    // row also proves that the other server's collation is gone.
    field->CollationName = "SQL_Latin1_General_CP1_CI_AS";
    ConvertToInterBase(*master.Objs(), c.version);
    EXPECT_EQ(master.Objs()->DatabaseType(), TDatabaseType::dbInterBase);
    // Money with ((0)) shows the whole path: the type becomes NUMERIC(18,4), both pairs of
    // parentheses are taken off, and the result is C NUMERIC(18,4) DEFAULT 0. Only enclosing
    // parentheses go: ('a(b') keeps the one inside the quotes. A bit default that is not an
    // integer, like ('yes'), is dropped.
    EXPECT_EQ(field->CreateSQL(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(ConvertMaster, ToInterBase, ::testing::ValuesIn(kTypeCases),
                         [](const auto& info) {
                             // googletest accepts only letters, digits and underscores in a name,
                             // so "varchar(max)" becomes "varchar_max_".
                             std::string name;
                             // The cast to unsigned char is needed because isalnum is undefined
                             // for negative values other than EOF, which a plain char can hold.
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Joins a master and a target structure to one comparer and collects its messages. Tests set the
// database types first, fill the master, call ConvertMaster and then look at the master itself,
// since it is converted in place.
class Converting : public ::testing::Test {
  protected:
    void SetUp() override {
        comparer.SetDBStructureMaster(&master);
        comparer.SetDBStructureTarget(&target);
        // Both callbacks append to vectors, so a test can compare the full list of messages and
        // notice an extra one as well as a missing one.
        comparer.OnLogNextLine = [this](TObject*, const std::string& t) { log.push_back(t); };
        comparer.OnErrorMessage = [this](TObject*, const std::string& t) { errors.push_back(t); };
    }
    TObjs& M() { return *master.Objs(); }

    // Declared before the comparer, which is given pointers to both, so they are destroyed after
    // it.
    TDBStructure master, target;
    TDBComparer comparer;
    std::vector<std::string> log, errors;
};

// Follows long names, schemas and a default constraint through one conversion, together with
// everything that refers to them by name.
TEST_F(Converting, AnMSSQLMasterBecomesAnInterBaseOne) {
    master.SetDatabaseType(TDatabaseType::dbMSSQL);
    target.SetDatabaseType(TDatabaseType::dbInterBase);
    const std::string longName = "CUSTOMER_ORDERS_OF_THE_LAST_TWELVE_MONTHS";  // 41
    // The first 31 characters, "CUSTOMER_ORDERS_OF_THE_LAST_TWE", are what the table must be
    // called everywhere afterwards.
    const std::string cut = longName.substr(0, 31);
    TTblData* orders = AddTable(M(), longName, "dbo");
    AddColumn(*orders, "ID", dtInteger);
    TFldData* placed = AddColumn(*orders, "PLACED", dtDateTime);
    AddColumn(*AddTable(M(), "CUSTOMER"), "ID", dtInteger);
    // This name has 3 + 41 = 44 characters, so it is over the limit too, and the constraint also
    // names its table: both texts have to be cut, each on its own.
    TCtrData* key = AddConstraint(M(), 0, "PK_" + longName, longName, {"ID"});
    // The table that holds this key has a short name; the long one is on the referenced side, so
    // this checks that references are renamed as well as owners.
    TCtrData* foreign = AddConstraint(M(), 2, "FK_CUSTOMER", "CUSTOMER", {"ID"});
    foreign->RefTableName = longName;
    foreign->RefSchemaName = "dbo";
    // 30 bytes, then a two-byte letter that would stand across the limit.
    TTblData* accented = AddTable(M(), std::string(30, 'A') + "\xC3\x89TAT");
    // The PLACED column was added without a default; its value exists only here, in the
    // constraint's source.
    TCtrData* placedDefault = AddConstraint(M(), 5, "DF_PLACED", longName, {"PLACED"});
    placedDefault->Source = "(getdate())";
    // Cleared here so that the last check of the test can show the conversion setting it.
    placedDefault->SetExists(false);

    ASSERT_TRUE(comparer.ConvertMaster());
    EXPECT_EQ(log, std::vector<std::string>{"Convert master-database to IB/FB-database..."});
    EXPECT_EQ(errors, std::vector<std::string>{});
    // The structure reports the new type itself, which later steps of a comparison can go by.
    EXPECT_EQ(M().DatabaseType(), TDatabaseType::dbInterBase);
    // The kinds whose texts cannot be carried over are left alone.
    for (C kind : {C::coFunction, C::coView, C::coProcedure, C::coTrigger, C::coGrant, C::coDefault,
                   C::coCtrDefault})
        EXPECT_FALSE(comparer.CompareObjects().Contains(kind)) << static_cast<int>(kind);
    EXPECT_TRUE(comparer.CompareObjects().Contains(C::coTable));
    EXPECT_TRUE(comparer.CompareObjects().Contains(C::coForeignKey));

    // Names fit 31 characters, and the references follow; the keys are new.
    EXPECT_EQ(M().FindTable(cut), orders);
    // The old name must no longer lead anywhere: the list is keyed by name, so renaming an object
    // without listing it anew would leave a stale key.
    EXPECT_EQ(M().FindTable(longName), nullptr);
    EXPECT_EQ(orders->GetSchemaName(), "");
    // A column carries its table's name as a copy, which has to be changed along with the table.
    EXPECT_EQ(orders->Field(0)->TableName, cut);
    EXPECT_EQ(key->ObjName, ("PK_" + longName).substr(0, 31));
    EXPECT_EQ(key->TableName, cut);
    EXPECT_EQ(foreign->RefTableName, cut);
    EXPECT_EQ(foreign->RefSchemaName, "");
    // Finding the constraint by its shortened name shows that this list, too, was keyed anew.
    EXPECT_EQ(M().Constraints().Find(key->ObjName), key);
    // The two-byte letter takes bytes 31 and 32. A cut at exactly 31 would keep half of it and
    // leave invalid UTF-8, so the whole letter goes and 30 bytes remain.
    EXPECT_EQ(accented->ObjName, std::string(30, 'A'));
    // The default constraint's value is the column's default now.
    EXPECT_EQ(placed->CreateSQL(), "PLACED TIMESTAMP DEFAULT CURRENT_DATE");
    EXPECT_TRUE(placedDefault->Exists());
}

// Two ways in which nothing is converted: with equal types the call succeeds and does nothing,
// with an unsupported target it fails with one message.
TEST_F(Converting, OnlyAcrossTypesAndOnlyToTypesWithAConversion) {
    master.SetDatabaseType(TDatabaseType::dbInterBase);
    target.SetDatabaseType(TDatabaseType::dbInterBase);
    // This name has 35 characters; a conversion to InterBase would cut it, so finding it whole
    // proves that none took place.
    AddTable(M(), "A_TABLE_NAME_LONGER_THAN_THIRTY_ONE");
    ASSERT_TRUE(comparer.ConvertMaster());
    EXPECT_NE(M().FindTable("A_TABLE_NAME_LONGER_THAN_THIRTY_ONE"), nullptr);
    // The set of kinds to compare is still complete, whereas a real conversion takes some out.
    EXPECT_EQ(comparer.CompareObjects(), AllCmpObjTypes());
    EXPECT_TRUE(log.empty());

    // The comparer is not told of this change; it holds a pointer to the structure and reads the
    // type when ConvertMaster is called.
    target.SetDatabaseType(TDatabaseType::dbOracle);
    EXPECT_FALSE(comparer.ConvertMaster());
    EXPECT_EQ(errors, std::vector<std::string>{
                          "The master structure is of another database type than the target; "
                          "converting it to the target's type is not supported."});
    // A refused conversion must leave the master as it was, not half changed.
    EXPECT_EQ(M().DatabaseType(), TDatabaseType::dbInterBase);
}

// One InterBase master converted for each of the other targets.
struct OtherCase {
    TDatabaseType target;
    const char* logLine;
    // One kind taken out of the comparison for this target and, below, one that stays in; a
    // sample, not the full set.
    C removedKind;
    C keptKind;
    const char* table;
    // This list and the two after it run in the order in which the test adds the columns, one
    // entry for each.
    std::vector<std::string> fields;
    // Held as int, so a mismatch is printed as numbers; googletest shows std::uint8_t values as
    // characters.
    std::vector<int> types;
    std::vector<std::string> defaults;
    const char* charSet;  // of the first field
};

// Takes the set-up from Converting and adds only the parameter interface. TestWithParam would
// bring in a second ::testing::Test base.
class ToOtherServer : public Converting, public ::testing::WithParamInterface<OtherCase> {};

TEST_P(ToOtherServer, NamesTypesAndDefaults) {
    const OtherCase& c = GetParam();
    master.SetDatabaseType(TDatabaseType::dbInterBase);
    target.SetDatabaseType(c.target);
    // KEY is a reserved word in MySQL, where the table is expected as KEY_; the other targets keep
    // the word, PostgreSQL in lower case.
    TTblData* table = AddTable(M(), "KEY");
    TFldData* name = AddColumn(*table, "FIRST NAME", dtVarChar);
    name->CharLength = 20;
    // How this is carried over depends on the target: MySQL expects the character set UTF8, while
    // MSSQL expects none and the type dtNVarChar instead.
    name->CharSetName = "UNICODE_FSS";
    // Subtype 1 is InterBase's text blob. The next column is a blob without it, so the two must
    // end up as different types, such as dtText and dtLongBlob for MySQL.
    AddColumn(*table, "NOTES", dtBlob)->SubType = 1;
    AddColumn(*table, "DATA", dtBlob);
    AddColumn(*table, "CREATED", dtTimestamp, "'NOW'");
    // The one name in mixed case, to tell folding from keeping: PostgreSQL expects "notes" for
    // NOTES but still "Day" here.
    AddColumn(*table, "Day", dtDate, "'TODAY'");
    AddColumn(*table, "QTY", dtInteger, "0");

    ASSERT_TRUE(comparer.ConvertMaster());
    EXPECT_EQ(log, std::vector<std::string>{c.logLine});
    EXPECT_FALSE(comparer.CompareObjects().Contains(c.removedKind));
    EXPECT_TRUE(comparer.CompareObjects().Contains(c.keptKind));
    EXPECT_EQ(M().DatabaseType(), c.target);
    EXPECT_EQ(table->ObjName, c.table);
    // Looks the table up by its new key, so a rename that did not reach the list is caught.
    EXPECT_EQ(M().Tables().Find(table->KeyName()), table);
    std::vector<std::string> fields, defaults;
    std::vector<int> types;
    for (const auto& f : table->Fields()) {
        fields.push_back(f->ObjName);
        types.push_back(f->DataType);
        defaults.push_back(f->DefaultValue);
    }
    EXPECT_EQ(fields, c.fields);
    EXPECT_EQ(types, c.types);
    EXPECT_EQ(defaults, c.defaults);
    EXPECT_EQ(name->CharSetName, c.charSet);
}

// In the PostgreSQL row the words change as well as the names: 'NOW' becomes current_timestamp and
// 'TODAY' becomes current_date.
const OtherCase kOtherCases[] = {
    {TDatabaseType::dbMySQL,
     "Convert master-database to MySQL-database...",
     C::coDomain,
     C::coIndex,
     "KEY_",
     {"FIRST_NAME", "NOTES", "DATA", "CREATED", "Day", "QTY"},
     {dtVarChar, dtText, dtLongBlob, dtDateTime, dtDate, dtInteger},
     {"", "", "", "CURRENT_TIMESTAMP", "'TODAY'", "0"},
     "UTF8"},
    // Defaults become constraints of their own.
    {TDatabaseType::dbMSSQL,
     "Convert master-database to MSSQL-database...",
     C::coObjGrant,
     C::coCtrDefault,
     "KEY",
     {"FIRST NAME", "NOTES", "DATA", "CREATED", "Day", "QTY"},
     {dtNVarChar, dtText, dtImage, dtDateTime, dtDate, dtInteger},
     {"", "", "", "", "", ""},
     ""},
    {TDatabaseType::dbSybaseASA,
     "Convert master-database to Sybase-database...",
     C::coView,
     C::coDomain,
     "KEY",
     {"FIRST NAME", "NOTES", "DATA", "CREATED", "Day", "QTY"},
     {dtVarChar, dtLongVarChar, dtLongBinary, dtTimestamp, dtDate, dtInteger},
     {"", "", "", "", "", ""},
     ""},
    // Names the server folds itself are written folded; the others keep
    // their case.
    {TDatabaseType::dbPostgreSQL,
     "Convert master-database to PostgreSQL-database...",
     C::coRoleGrant,
     C::coDomain,
     "key",
     {"FIRST NAME", "notes", "data", "created", "Day", "qty"},
     {dtVarChar, dtText, dtBytea, dtTimestamp, dtDate, dtInteger},
     {"", "", "", "current_timestamp", "current_date", "0"},
     ""},
};

// No name generator is given, so the tests are numbered by position from 0, and a new row put in
// the middle shifts those after it.
INSTANTIATE_TEST_SUITE_P(ConvertMaster, ToOtherServer, ::testing::ValuesIn(kOtherCases));

// Checks what the table of targets cannot show: the constraints made out of column defaults, and
// the owner given to objects for ASA.
TEST_F(Converting, MSSQLDefaultsAndASAOwners) {
    master.SetDatabaseType(TDatabaseType::dbInterBase);
    target.SetDatabaseType(TDatabaseType::dbMSSQL);
    TTblData* table = AddTable(M(), "T");
    AddColumn(*table, "AT", dtTimestamp, "CURRENT_TIMESTAMP");
    // Two pairs of parentheses go in and one comes out: the old ones are removed before the value
    // is wrapped again as (7).
    AddColumn(*table, "N", dtInteger, "((7))");
    ASSERT_TRUE(comparer.ConvertMaster());
    std::vector<std::string> constraints;
    // The test adds no constraint itself, so everything in this list comes from the conversion,
    // one for each column with a default and in column order. The names are built as DF_, table,
    // column.
    for (TDbObj* obj : M().Constraints().Items())
        constraints.push_back(obj->CreateSQL());
    EXPECT_EQ(constraints, (std::vector<std::string>{
                               "ALTER TABLE T ADD CONSTRAINT DF_T_AT DEFAULT (getdate()) FOR AT",
                               "ALTER TABLE T ADD CONSTRAINT DF_T_N DEFAULT (7) FOR N"}));

    // The fixture's master is an MSSQL one by now, so a new InterBase structure is needed. It is
    // converted by calling ConvertToASA directly, without a comparer.
    TDBStructure asaMaster;
    asaMaster.SetDatabaseType(TDatabaseType::dbInterBase);
    AddTable(*asaMaster.Objs(), "T");
    AddConstraint(*asaMaster.Objs(), 0, "PK_T", "T", {"ID"});
    ConvertToASA(*asaMaster.Objs(), V::st_FireBird_15);
    for (TDbObj* obj : asaMaster.Objs()->Tables().Items())
        EXPECT_EQ(obj->GetOwnerName(), "DBA");
    for (TDbObj* obj : asaMaster.Objs()->Constraints().Items())
        EXPECT_EQ(obj->GetOwnerName(), "DBA");
}

}  // namespace
}  // namespace dbc
