// Changed columns of a table that holds rows, through the comparer: the
// change script runs on the test server, the database reads back as one
// created from the master and keeps its data; a change the server would
// refuse or that could lose data leaves the column and its data as they were
// and writes its WARNING.
#include <gtest/gtest.h>

#include <functional>

#include "schema/objects/CtrData.h"
#include "schema/objects/IdxData.h"
#include "schema/objects/TblData.h"
#include "tests/schema/objects/IBObjs.h"
#include "tests/support/InMemoryComparison.h"
#include "tests/support/IsqlScript.h"
#include "tests/support/ScratchDatabase.h"

using namespace dbc;
using kindtests::AddTo;

namespace {

using TColumn = std::function<void(TFldData&)>;

// Has to run on both sides of a comparison, the empty one included: it gives them the same server
// type, version and character set, so these cannot show up as differences. WIN1252 is also the
// character set of the scratch databases.
void Prepare(TObjs& objs) {
    objs.SetDatabaseType(TDatabaseType::dbInterBase);
    objs.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    objs.IBServerOptions.SetDBCharSet("WIN1252");
}

TFldData* Field(TTblData& table, const std::string& name, std::uint8_t type, int length = 0) {
    TFldData* field = table.AddField(name);
    field->DataType = type;
    field->CharLength = length;
    field->Length = length;
    return field;
}

// T (ID, C, D): C is the column under test.
void BuildTable(TObjs& objs, const TColumn& column) {
    Prepare(objs);
    TTblData* t = AddTo<TTblData>(objs, "T");
    Field(*t, "ID", dtInteger)->Nullable = false;
    // C stands between ID and D, so a column that is dropped and added again ends up behind D and
    // needs POSITION 2 to get back.
    column(*t->AddField("C"));
    Field(*t, "D", dtVarChar, 10);
}

struct Result {
    std::string script;
    // Counted from Changes() and not from the script, since a refused change still writes its
    // WARNING into the script while this stays 0.
    int changes = 0;  // statements that change something
    std::vector<std::string> log;
    bool ok = false;
};

using TBuild = std::function<void(TObjs&)>;

// Builds both structures in memory, runs the comparer and copies out what it produced, because the
// comparison object ends with this function. The script turns the target into the master.
Result Compare(const TBuild& master, const TBuild& target) {
    testsupport::InMemoryComparison c;
    master(c.Master());
    target(c.Target());
    Result result;
    result.ok = c.Run();
    result.script = c.IsqlScript();
    result.changes = static_cast<int>(c.Changes().size());
    result.log = c.Log;
    return result;
}

// Against a target that has been prepared but holds no objects, the change script is the full
// creation script of build.
std::string CreateScript(const TBuild& build) {
    return Compare(build, [](TObjs& objs) { Prepare(objs); }).script;
}

void RunOk(const testsupport::ScratchDatabase& db, const std::string& script) {
    const auto result = testsupport::RunIsqlScript(db.Name(), script);
    // The failure message carries the script. The ASSERT leaves this helper alone, so the caller's
    // later steps still run.
    ASSERT_EQ(result.ExitCode, 0) << result.Output << "\n--- script:\n" << script;
}

// Every row of T, one value a line.
std::string Rows(const testsupport::ScratchDatabase& db, const char* columns = "ID, C, D",
                 const std::string& table = "T") {
    // List mode prints one name and value a line. ORDER BY ID fixes the row order, so two outputs
    // can be compared as plain text, and the count N comes first, which shows lost rows even when
    // the values differ.
    const auto result = testsupport::RunIsqlScript(
        db.Name(), "SET LIST ON;\nSELECT COUNT(*) AS N FROM " + table + ";\nSELECT " + columns +
                       " FROM " + table + " ORDER BY ID;\n");
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    return result.Output;
}

bool Warned(const Result& r) {
    bool logged = false;
    // rfind with position 0 tests the start of the line. The warning must be in both the log and
    // the script, and the name T.C ties this helper to BuildTable.
    for (const auto& line : r.log)
        logged = logged || line.rfind("WARNING: Column T.C", 0) == 0;
    return logged && r.script.find("/* WARNING: Column T.C") != std::string::npos;
}

struct ColumnCase {
    const char* name;
    TColumn target;
    TColumn master;
    // The values of C in the rows 1 to 3; empty for a computed column.
    std::vector<std::string> values;
    std::vector<std::string> fragments;  // in the change script
    bool refused;
    // False means that the rows are not compared, as when NULLs are filled or a computed value
    // changes; the row count is checked either way.
    bool dataKept;  // the rows read the same after the change
};

TColumn Type(std::uint8_t code, int length = 0) {
    return [=](TFldData& f) {
        f.DataType = code;
        f.CharLength = length;
        f.Length = length;
    };
}

// storage is the integer type beneath the NUMERIC: the cases pair 9 digits with dtInteger and 15
// or 18 with dtBigInt.
TColumn Numeric(int precision, int scale, std::uint8_t storage) {
    return [=](TFldData& f) {
        f.DataType = dtNumeric;
        f.Precision = precision;
        f.Scale = scale;
        f.StorageType = storage;
    };
}

TColumn Computed(const std::string& source) {
    return [=](TFldData& f) {
        f.DataType = dtInteger;
        f.Source = source;
    };
}

// base runs first, so more can add to or overwrite what it set. Both are captured by copy, as the
// returned function outlives this call.
TColumn With(TColumn base, std::function<void(TFldData&)> more) {
    return [=](TFldData& f) {
        base(f);
        more(f);
    };
}

std::vector<ColumnCase> Cases() {
    // SQL literals that go into the INSERT as they stand, so texts bring their own quotes. Row 3
    // is NULL in the three sets, which gives the NOT NULL cases a row to fill.
    const std::vector<std::string> texts = {"'abc'", "'hello'", "NULL"};
    const std::vector<std::string> numbers = {"1", "-7", "NULL"};
    // Digits on both sides of the point decide here. NUMERIC(9,2) to (15,2) keeps 2 decimals and
    // goes from 7 to 13 integer digits, so it passes. (9,2) to (9,4) cuts the integer digits from
    // 7 to 5, and (15,4) to (18,1) cuts the decimals from 4 to 1; both are refused, whatever the
    // rows hold.
    const std::vector<std::string> decimals = {"1.5", "-1234.25", "NULL"};
    // With this default, row 3's NULL becomes 0 before SET NOT NULL; the case without a default
    // also fills with 0 but has to write a WARNING.
    auto notNullDefault = [](TFldData& f) {
        f.Nullable = false;
        f.DefaultValue = "0";
    };
    return {
        {"WidenVarchar",
         Type(dtVarChar, 10),
         Type(dtVarChar, 20),
         texts,
         {"ALTER TABLE T ALTER COLUMN C TYPE VARCHAR(20)"},
         false,
         true},
        {"IntegerToBigint",
         Type(dtInteger),
         Type(dtBigInt),
         numbers,
         {"ALTER TABLE T ALTER COLUMN C TYPE BIGINT"},
         false,
         true},
        {"WiderNumeric",
         Numeric(9, 2, dtInteger),
         Numeric(15, 2, dtBigInt),
         decimals,
         {"ALTER TABLE T ALTER COLUMN C TYPE NUMERIC(15,2)"},
         false,
         true},
        {"NotNullWithDefaultFillsNulls",
         Type(dtInteger),
         With(Type(dtInteger), notNullDefault),
         numbers,
         {"UPDATE T SET C = 0 WHERE C IS NULL", "ALTER TABLE T ALTER C SET NOT NULL",
          "ALTER TABLE T ALTER COLUMN C SET DEFAULT 0"},
         false,
         false},
        {"DefaultChanged",
         With(Type(dtInteger), [](TFldData& f) { f.DefaultValue = "1"; }),
         With(Type(dtInteger), [](TFldData& f) { f.DefaultValue = "2"; }),
         numbers,
         {"ALTER TABLE T ALTER COLUMN C SET DEFAULT 2"},
         false,
         true},
        {"ComputedExpressionChanged",
         Computed("(ID * 2)"),
         Computed("(ID * 3)"),
         {},
         {"/* Alter Field (Computed)... */", "ALTER TABLE T DROP C",
          "ALTER TABLE T ADD C COMPUTED BY (ID * 3)", "ALTER TABLE T ALTER COLUMN C POSITION 2"},
         false,
         false},
        {"ComputedToStored",
         Computed("(ID * 2)"),
         Type(dtInteger),
         {},
         {"ALTER TABLE T DROP C", "ALTER TABLE T ADD C INTEGER",
          "ALTER TABLE T ALTER COLUMN C POSITION 2"},
         false,
         false},
        {"StoredToComputed",
         Type(dtInteger),
         Computed("(ID * 2)"),
         numbers,
         {"ALTER TABLE T DROP C", "ALTER TABLE T ADD C COMPUTED BY (ID * 2)",
          "ALTER TABLE T ALTER COLUMN C POSITION 2"},
         false,
         false},
        {"NarrowVarcharRefused",
         Type(dtVarChar, 20),
         Type(dtVarChar, 10),
         texts,
         {"datatype from VARCHAR(20) to VARCHAR(10)"},
         true,
         true},
        {"BigintToSmallintRefused",
         Type(dtBigInt),
         Type(dtSmallInt),
         numbers,
         {"Cannot perform safe conversion of T.C datatype from BIGINT to SMALLINT"},
         true,
         true},
        {"RaisedScaleRefused",
         Numeric(9, 2, dtInteger),
         Numeric(9, 4, dtInteger),
         decimals,
         {"decimals or integer digits would be lost"},
         true,
         true},
        {"LoweredScaleRefused",
         Numeric(15, 4, dtBigInt),
         Numeric(18, 1, dtBigInt),
         decimals,
         {"decimals or integer digits would be lost"},
         true,
         true},
        {"VarcharToIntegerRefused",
         Type(dtVarChar, 10),
         Type(dtInteger),
         numbers,
         {"datatype from VARCHAR(10) to INTEGER"},
         true,
         true},
        {"NotNullWithoutDefaultFillsNullsWithZero",
         Type(dtInteger),
         With(Type(dtInteger), [](TFldData& f) { f.Nullable = false; }),
         numbers,
         {"/* WARNING: Column T.C (INTEGER -> INTEGER NOT NULL): rows without a value filled "
          "with 0 */",
          "UPDATE T SET C = 0 WHERE C IS NULL", "ALTER TABLE T ALTER C SET NOT NULL"},
         false,
         false},
        {"BlobSubTypeRefused",
         Type(dtBlob),
         With(Type(dtBlob), [](TFldData& f) { f.SubType = 1; }),
         texts,
         {"BLOB-datatype conversion not supported:"},
         true,
         true},
    };
}

// Makes two databases, one from the master and one from the target with rows in it, runs the
// change script on the second and expects it to read back like the first, or like itself before
// the change when the case is refused.
void RunCase(const ColumnCase& c) {
    const TBuild target = [&](TObjs& objs) { BuildTable(objs, c.target); };
    const TBuild master = [&](TObjs& objs) { BuildTable(objs, c.master); };

    testsupport::ScratchDatabase expected("WIN1252", "expected.fdb");
    RunOk(expected, CreateScript(master));
    testsupport::ScratchDatabase changed("WIN1252", "changed.fdb");
    RunOk(changed, CreateScript(target));
    std::string rows;
    for (int i = 0; i < 3; ++i) {
        const std::string id = std::to_string(i + 1);
        // A computed column takes no value, so C is left out when the case has none. For i = 1 of
        // the widening case the line is INSERT INTO T (ID, C, D) VALUES (2, 'hello', 'd2');
        rows += c.values.empty() ? "INSERT INTO T (ID, D) VALUES (" + id + ", 'd" + id + "');\n"
                                 : "INSERT INTO T (ID, C, D) VALUES (" + id + ", " + c.values[i] +
                                       ", 'd" + id + "');\n";
    }
    RunOk(changed, rows + "COMMIT;\n");
    const std::string before = Rows(changed);
    const std::string ddlBefore = testsupport::ExtractDdl(changed.Name());

    const Result r = Compare(master, target);
    EXPECT_TRUE(r.ok);
    for (const auto& fragment : c.fragments)
        EXPECT_NE(r.script.find(fragment), std::string::npos) << fragment << "\n" << r.script;
    RunOk(changed, r.script);

    // A refused change warns; so does one that fills rows.
    bool warns = c.refused;
    // Among these cases this picks out NotNullWithoutDefaultFillsNullsWithZero, which is not
    // refused but whose first fragment is the WARNING about filled rows.
    for (const auto& fragment : c.fragments)
        warns = warns || fragment.starts_with("/* WARNING");
    EXPECT_EQ(Warned(r), warns) << r.script;
    if (c.refused) {
        EXPECT_EQ(testsupport::ExtractDdl(changed.Name()), ddlBefore);
        EXPECT_EQ(r.changes, 0) << r.script;
    } else {
        EXPECT_EQ(testsupport::ExtractDdl(changed.Name()),
                  testsupport::ExtractDdl(expected.Name()));
        // The master against itself must give no change; otherwise a column once altered would
        // keep coming back as different.
        EXPECT_EQ(Compare(master, master).changes, 0);
    }
    const std::string after = Rows(changed);
    if (c.dataKept) {
        EXPECT_EQ(after, before);
    }
    // The gap is list mode's padding between name and value; three rows must be left whatever
    // happened to C.
    EXPECT_NE(after.find("N                               3"), std::string::npos) << after;
}

TEST(ColumnAlterationServer, ChangesTheColumnOfATableWithRows) {
    for (const ColumnCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        RunCase(c);
    }
}

}  // namespace

namespace {

// The key belongs to objs after AddObject, and the returned pointer is just for access. AddObject
// takes a variable of the base-class unique_ptr, hence the move into obj first.
TCtrData* PrimaryKey(TObjs& objs, const std::string& name, const std::string& table,
                     const std::string& column) {
    auto pk = std::make_unique<TCtrData>(&objs);
    TCtrData* raw = pk.get();
    pk->ObjName = name;
    pk->SetConstraintType(0);
    pk->TableName = table;
    pk->Fields = {column};
    std::unique_ptr<TDbObj> obj = std::move(pk);
    objs.AddObject(obj, true);
    return raw;
}

// The target: T1 with a key, a surplus column and columns in another order;
// a surplus table GONE; TMP temporary with an index.
void BuildTarget(TObjs& objs) {
    Prepare(objs);
    TTblData* t1 = AddTo<TTblData>(objs, "T1");
    Field(*t1, "ID", dtInteger)->Nullable = false;
    Field(*t1, "A", dtVarChar, 10);
    Field(*t1, "B", dtInteger);
    Field(*t1, "OLD", dtInteger);
    PrimaryKey(objs, "PK_T1", "T1", "ID");
    Field(*AddTo<TTblData>(objs, "GONE"), "X", dtInteger);
    TTblData* tmp = AddTo<TTblData>(objs, "TMP");
    Field(*tmp, "X", dtInteger);
    // The master's TMP is not temporary, a difference that is settled by DROP TABLE and CREATE
    // TABLE; IX_TMP goes with the old table and has to be created again.
    tmp->GlobalTemporary = true;
    tmp->OnCommit = 1;
    TIdxData* index = AddTo<TIdxData>(objs, "IX_TMP");
    index->TableName = "TMP";
    index->AddSegment("X");
}

// The master: the key column widened, B before A, OLD gone, two new NOT NULL
// columns (one with a default, one filled with zero), GONE gone, TMP a
// regular table.
void BuildMaster(TObjs& objs) {
    Prepare(objs);
    TTblData* t1 = AddTo<TTblData>(objs, "T1");
    // PK_T1 is the same on both sides, so ID is widened beneath a key that must still be there
    // afterwards.
    Field(*t1, "ID", dtBigInt)->Nullable = false;
    Field(*t1, "B", dtInteger);
    Field(*t1, "A", dtVarChar, 10);
    TFldData* n1 = Field(*t1, "N1", dtInteger);
    n1->Nullable = false;
    n1->DefaultValue = "5";
    Field(*t1, "N2", dtInteger)->Nullable = false;
    PrimaryKey(objs, "PK_T1", "T1", "ID");
    Field(*AddTo<TTblData>(objs, "TMP"), "X", dtInteger);
    TIdxData* index = AddTo<TIdxData>(objs, "IX_TMP");
    index->TableName = "TMP";
    index->AddSegment("X");
}

TEST(ColumnAlterationServer, TablesAndColumnsOfADatabaseWithRows) {
    testsupport::ScratchDatabase db("WIN1252", "tables.fdb");
    RunOk(db, CreateScript(BuildTarget));
    // 2147483647 is the largest INTEGER, so it shows that widening ID to BIGINT keeps the value;
    // the NULLs in A and B must survive the reordering.
    RunOk(db,
          "INSERT INTO T1 (ID, A, B, OLD) VALUES (1, 'one', 10, 100);\n"
          "INSERT INTO T1 (ID, A, B, OLD) VALUES (2, NULL, 20, 200);\n"
          "INSERT INTO T1 (ID, A, B, OLD) VALUES (2147483647, 'max', NULL, NULL);\n"
          "INSERT INTO GONE (X) VALUES (1);\nCOMMIT;\n");
    // These columns exist on both sides. Naming them makes the output independent of their order
    // in the table, which the script changes.
    const char* kept = "ID, A, B";
    const std::string before = Rows(db, kept, "T1");

    const Result r = Compare(BuildMaster, BuildTarget);
    EXPECT_TRUE(r.ok);
    // N1 can be added as NOT NULL in one statement because its default fills the rows. N2 has
    // none, so it is added nullable, set to 0 and then made NOT NULL. The search finds the pieces
    // in any order; that the script runs shows the order works.
    for (const char* fragment :
         {"ALTER TABLE T1 ALTER COLUMN ID TYPE BIGINT",
          "ALTER TABLE T1 ADD N1 INTEGER DEFAULT 5 NOT NULL", "ALTER TABLE T1 ADD N2 INTEGER;",
          "/* WARNING: Column T1.N2 (INTEGER NOT NULL): rows without a value filled with 0 */",
          "UPDATE T1 SET N2 = 0 WHERE N2 IS NULL", "ALTER TABLE T1 ALTER N2 SET NOT NULL",
          "ALTER TABLE T1 DROP OLD", "DROP TABLE GONE", "DROP TABLE TMP",
          "CREATE TABLE TMP(X INTEGER)", "ALTER TABLE T1 ALTER COLUMN B POSITION 2"})
        EXPECT_NE(r.script.find(fragment), std::string::npos) << fragment << "\n" << r.script;
    RunOk(db, r.script);

    const std::string ddl = testsupport::ExtractDdl(db.Name());
    for (const char* fragment : {
             "CREATE TABLE T1 (ID BIGINT NOT NULL,\n        B INTEGER,\n        A VARCHAR(10),\n"
             "        N1 INTEGER DEFAULT 5 NOT NULL,\n        N2 INTEGER NOT NULL,\n"
             "CONSTRAINT PK_T1 PRIMARY KEY (ID));",
             "CREATE TABLE TMP (X INTEGER);",
             "CREATE INDEX IX_TMP ON TMP (X);",
         })
        EXPECT_NE(ddl.find(fragment), std::string::npos) << fragment << "\n" << ddl;
    EXPECT_EQ(ddl.find("GONE"), std::string::npos) << ddl;
    EXPECT_EQ(ddl.find("OLD"), std::string::npos) << ddl;
    // The moved and the widened columns keep their data; the new column with
    // a default has it in every row.
    EXPECT_EQ(Rows(db, kept, "T1"), before);
    // Guards the comparison above: two empty outputs would be equal as well.
    EXPECT_NE(before.find("2147483647"), std::string::npos) << before;
    const std::string n1 = Rows(db, "N1", "T1");
    EXPECT_EQ(n1.find("<null>"), std::string::npos) << n1;
    EXPECT_NE(n1.find("N1                              5"), std::string::npos) << n1;
    // The NOT NULL column without a default holds its type's zero.
    const std::string n2 = Rows(db, "N2", "T1");
    EXPECT_EQ(n2.find("<null>"), std::string::npos) << n2;
    EXPECT_NE(n2.find("N2                              0"), std::string::npos) << n2;
}

}  // namespace
