/*
 * Tests the extractor without a server: a fake server answers each query text through its Rows
 * callback and records connects and opened texts. Fixture wires it to an extractor and a structure
 * and answers the probe with chosen row types, from which the extractor sets its capability flags;
 * other queries come back empty unless a test replaces Rows. The tests then check the order of
 * steps, the queries sent, the error and stop paths and what ends up in the structure. The static
 * and numeric helpers are tested directly, with tables of inputs and results.
 */
#include <gtest/gtest.h>

#include <regex>

#include "schema/extract/IBDBExtract.h"
#include "schema/model/DBStructure.h"
#include "schema/model/Objs.h"
#include "schema/model/StopFlag.h"
#include "schema/objects/DataTypes.h"
#include "schema/objects/FldData.h"
#include "schema/objects/PrcData.h"
#include "schema/objects/UdfData.h"
#include "tests/schema/extract/CapabilityFlags.h"
#include "tests/schema/extract/FakeConnection.h"

using namespace dbc;

namespace {

// The probe rows of a server: the database's character set and one row per
// type given.
std::vector<fake::Row> ProbeRows(const std::vector<int>& types, const char* charSet = "WIN1252") {
    // Type 1 is put in front in all cases, so a caller's list holds only the types that stand for
    // flags.
    std::vector<fake::Row> rows = {{{"TYP", "1"}, {"VAL1", charSet}, {"VAL2", charSet}}};
    // The X and Y are fillers: for these rows the tests expect the flags to follow from TYP alone.
    for (int t : types)
        rows.push_back({{"TYP", std::to_string(t)}, {"VAL1", "X"}, {"VAL2", "Y"}});
    return rows;
}

// The 22 types that switch on a flag, one for each entry of AllCapabilityFlags. Type 1 is missing
// because ProbeRows adds it itself.
std::vector<int> AllProbeTypes() {
    return {2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
}

// An extractor over a fake server whose probe answers with `types`.
struct Fixture {
    explicit Fixture(std::vector<int> types = AllProbeTypes()) {
        // The types are copied into the callback, as the parameter is gone when the query runs.
        // The character set is read through the fixture instead, so a test can still change it
        // after construction.
        server.Rows = [this, types](const std::string& sql) {
            if (sql.starts_with("SELECT 1 AS TYP"))
                return ProbeRows(types, probeCharSet.c_str());
            // No rows is a valid answer for each step, so a run succeeds with an empty structure.
            return std::vector<fake::Row>{};
        };
        x.SetDBCConnection(&connection);
        x.SetDBStructure(&structure);
        x.SetOnErrorMessage([this](TObject*, const std::string& text) { errors.push_back(text); });
        // Steps are recorded at level 0 only, as text@value, while stopAt is compared with texts
        // of any level.
        x.OnExtractStep = [this](TObject*, int level, int, int value, const std::string& text) {
            if (level == 0)
                steps.push_back(text + "@" + std::to_string(value));
            if (stopAt == text)
                StopFlag = true;
        };
    }
    // Clears the global flag so that a stop does not reach the next test.
    ~Fixture() { StopFlag = false; }

    // The server is declared before the connection because the connection is built on a reference
    // to it and must be destroyed first.
    fake::Server server;
    fake::Connection connection{server};
    TDBStructure structure;
    TIBDBExtract x;
    std::vector<std::string> errors;
    std::vector<std::string> steps;
    std::string stopAt;
    std::string probeCharSet = "WIN1252";
};

// Each block takes away one precondition and expects false with exactly one message.
TEST(IBDBExtract, ChecksComeFirstAndChangeNothing) {
    {
        Fixture f;
        f.x.SetDBCConnection(nullptr);
        EXPECT_FALSE(f.x.ExtractDatabase());
        EXPECT_EQ(f.errors,
                  std::vector<std::string>{
                      "TIBDBExtract.ExtractDatabase(): Connection property not assigned."});
    }
    {
        Fixture f;
        f.connection.SetConnectionType(0);
        // Serves as a marker: a run that gets through sets dbInterBase, so finding dbMSSQL
        // afterwards shows the structure was left alone.
        f.structure.Objs()->SetDatabaseType(TDatabaseType::dbMSSQL);
        EXPECT_FALSE(f.x.ExtractDatabase());
        EXPECT_EQ(
            f.errors,
            std::vector<std::string>{
                "TIBDBExtract.ExtractDatabase(): ConnectionType in Connection not specified."});
        // Failed before the structure was touched.
        EXPECT_EQ(f.structure.Objs()->DatabaseType(), TDatabaseType::dbMSSQL);
        EXPECT_EQ(f.server.Connects, 0);
    }
    {
        Fixture f;
        f.x.SetDBStructure(nullptr);
        EXPECT_FALSE(f.x.ExtractDatabase());
        EXPECT_EQ(f.errors, std::vector<std::string>{
                                "TIBDBExtract.ExtractDatabase(): DBStructure not assigned."});
        EXPECT_EQ(f.x.Messages().Count(), 1u);
    }
}

TEST(IBDBExtract, StepsRunInTheirOrderAndTheConnectionIsClosedAfter) {
    Fixture f;
    std::vector<std::pair<int, int>> progress;
    f.x.SetOnProgressUpdate([&](TObject*, int v, int m) { progress.push_back({v, m}); });
    f.connection.SetConnected(true);  // connected before: reconnected, closed after
    ASSERT_TRUE(f.x.ExtractDatabase());
    EXPECT_TRUE(f.errors.empty());
    // The value is the count of finished steps, announced before the step itself runs. Starting
    // and Functions therefore share 0, Parsing bodies is the seventeenth step at 16, and Finished
    // gives the total of 17.
    EXPECT_EQ(f.steps,
              (std::vector<std::string>{
                  "Starting@0", "Functions@0", "Collations@1", "Domains@2", "Tables@3", "Views@4",
                  "Generators@5", "Procedures@6", "Triggers@7", "Indexes@8", "Exceptions@9",
                  "Unique's@10", "Primary keys@11", "Foreign keys@12", "Checks@13", "Roles@14",
                  "Grants@15", "Parsing bodies@16", "Finished@17"}));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), std::make_pair(0, 17));
    EXPECT_EQ(progress.back(), std::make_pair(17, 17));
    EXPECT_EQ(f.x.CurrentStep, 17);
    EXPECT_FALSE(f.connection.GetConnected());
    // One connect comes from the test's SetConnected and one from the run, which drops the open
    // connection and makes its own.
    EXPECT_EQ(f.server.Connects, 2);
    // The query lives only as long as the run, so nobody holds one on a closed connection.
    EXPECT_EQ(f.x.Query(), nullptr);
    EXPECT_EQ(f.structure.Objs()->DatabaseType(), TDatabaseType::dbInterBase);
}

// The counts cost a query per step: only a step listener asks for them.
TEST(IBDBExtract, CountQueriesRunOnlyForAStepListener) {
    auto counts = [](const fake::Server& server) {
        int n = 0;
        // The comparison adds 1 for a text that starts as a count query and 0 for the others.
        for (const std::string& sql : server.Opened)
            n += sql.starts_with("select count(*) CNT");
        return n;
    };
    // The fixture installs a step listener, so the first run is the one that asks for counts.
    Fixture f;
    ASSERT_TRUE(f.x.ExtractDatabase());
    EXPECT_EQ(counts(f.server), 5);  // tables, generators, triggers, primary and foreign keys
    f.x.OnExtractStep = nullptr;
    // The record grows over runs; cleared here, it holds only what the second run opened.
    f.server.Opened.clear();
    ASSERT_TRUE(f.x.ExtractDatabase());
    EXPECT_EQ(counts(f.server), 0);
    // Shows that the second run did send queries, so the zero above does not come from a run that
    // asked nothing.
    EXPECT_FALSE(f.server.Opened.empty());
}

TEST(IBDBExtract, ProbeSetsTheFlagsOfTheRowsThatCameBack) {
    struct Case {
        std::vector<int> types;
        // Pointers to members let the same list of flags be set, read and compared on any
        // extractor.
        std::vector<bool TIBDBExtract::*> on;
    };
    using X = TIBDBExtract;
    const std::vector<bool X::*>& all = extracttest::AllCapabilityFlags();
    // Guards the list: a flag added to it without a probe type in AllProbeTypes fails here first.
    ASSERT_EQ(all.size(), 22u);
    // In the third case types 2, 10, 11, 12 and 13 give the five flags named, while 3 and 99 give
    // none. The rows come out of order there, so the result must not depend on their sequence.
    const Case cases[] = {
        {{}, {}},
        {AllProbeTypes(), all},
        // An old server: roles without flags, precision, rules; unknown types ignored.
        {{10, 2, 13, 11, 12, 3, 99},
         {&X::HasRolesTable, &X::HasFieldPrecision, &X::HasArgPrecision, &X::HasUpdateRule,
          &X::HasDeleteRule}},
        {{25, 26, 21}, {&X::HasPackagesTable, &X::HasPackageName, &X::HasParamNullFlag}},
    };
    for (const Case& c : cases) {
        Fixture f(c.types);
        // Flags of an earlier run do not survive.
        for (auto flag : all)
            f.x.*flag = true;
        ASSERT_TRUE(f.x.ExtractDatabase());
        // Goes through all flags, not just the expected ones, so a flag set by mistake is found
        // too.
        for (auto flag : all) {
            const bool expected = std::find(c.on.begin(), c.on.end(), flag) != c.on.end();
            EXPECT_EQ(f.x.*flag, expected)
                << "flag #" << (std::find(all.begin(), all.end(), flag) - all.begin());
        }
    }
}

TEST(IBDBExtract, ProbeFillsOnlyAnEmptyCharacterSet) {
    {
        Fixture f;
        // The blanks stand for the padding of a CHAR column and must be gone in the stored name.
        f.probeCharSet = "ISO8859_1   ";
        ASSERT_TRUE(f.x.ExtractDatabase());
        EXPECT_EQ(f.structure.Objs()->IBServerOptions.DBCharSet(), "ISO8859_1");
    }
    {
        Fixture f;
        // A character set that is already there wins: the probe answers UTF8, but WIN1252 stays.
        f.structure.Objs()->IBServerOptions.SetDBCharSet("WIN1252");
        f.probeCharSet = "UTF8";
        ASSERT_TRUE(f.x.ExtractDatabase());
        EXPECT_EQ(f.structure.Objs()->IBServerOptions.DBCharSet(), "WIN1252");
    }
}

TEST(IBDBExtract, ProbeAsksForEveryTypeInItsOrder) {
    std::vector<int> types;
    for (const std::string& line : TIBDBExtract::ProbeQueryLines()) {
        std::smatch m;
        // Takes the number from lines that begin with SELECT and digits, which are the heads of
        // the united selects; the other lines of the query do not match.
        if (std::regex_search(line, m, std::regex("^SELECT (\\d+)")))
            types.push_back(std::stoi(m[1]));
    }
    // Type 13 is asked for after 16, so the list is not sorted. It holds 23 types: the character
    // set and the 22 flags.
    EXPECT_EQ(types, (std::vector<int>{1,  2,  6,  7,  8,  9,  10, 11, 12, 14, 15, 16,
                                       13, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}));
}

TEST(IBDBExtract, AFailedConnectIsAFailedExtraction) {
    Fixture f;
    f.server.Attachable = false;
    std::vector<std::string> connectionErrors;
    // Set before the run, like the handler of an application that shares the connection with the
    // extractor.
    f.connection.OnErrorMessage = [&](TObject*, const std::string& t) {
        connectionErrors.push_back(t);
    };
    EXPECT_FALSE(f.x.ExtractDatabase());
    // The connection's own error text is appended to the extractor's prefix, which makes one
    // message of the two.
    EXPECT_EQ(f.errors, std::vector<std::string>{
                            "TIBDBExtract.ExtractDatabase(): Could not connect to the database: "
                            "I/O error during \"open\" operation for file \"gone.fdb\""});
    EXPECT_EQ(f.x.Messages().Count(), 1u);
    // The application's own handler still hears the connection, and keeps its place.
    EXPECT_EQ(connectionErrors.size(), 1u);
    // An error raised after the run must still reach the same handler, so the count goes from 1 to
    // 2.
    f.connection.DoError("later");
    EXPECT_EQ(connectionErrors.size(), 2u);
    EXPECT_TRUE(f.server.Opened.empty());
    // The start is announced before the connect, hence the single entry even though no query was
    // opened.
    EXPECT_EQ(f.steps, std::vector<std::string>{"Starting@0"});
}

TEST(IBDBExtract, ADatabaseErrorEndsTheRunAndClosesTheConnection) {
    Fixture f;
    // Replaces the fixture's answers altogether, so the probe, the first query of the run, already
    // throws.
    f.server.Rows = [](const std::string&) -> std::vector<fake::Row> {
        throw EDatabaseError("Dynamic SQL Error");
    };
    EXPECT_FALSE(f.x.ExtractDatabase());
    // Here the database error is passed on as it is, without the method name in front that the
    // checks and the connect failure carry.
    EXPECT_EQ(f.errors, std::vector<std::string>{"Dynamic SQL Error"});
    EXPECT_FALSE(f.connection.GetConnected());
    // The exception path has to release the query and close the connection just as a successful
    // run does.
    EXPECT_EQ(f.x.Query(), nullptr);
    EXPECT_EQ(f.steps, std::vector<std::string>{"Starting@0"});
}

TEST(IBDBExtract, AStopIsAFailure) {
    struct Case {
        const char* stopAt;
        // The value in the announcement and the counter after the failed run differ by one once a
        // step has begun: Tables is announced at 3 and leaves 4. A stop at Starting comes before
        // the first step, so both are 0.
        int announcedAt;
        int currentStep;
    };
    for (const Case& c :
         {Case{"Starting", 0, 0}, Case{"Tables", 3, 4}, Case{"Parsing bodies", 16, 17}}) {
        SCOPED_TRACE(c.stopAt);
        Fixture f;
        f.stopAt = c.stopAt;
        EXPECT_FALSE(f.x.ExtractDatabase());
        ASSERT_EQ(f.x.Messages().Count(), 1u);
        // Only part of the text is compared, as the stop needs to be recognisable but not worded
        // in one exact way.
        EXPECT_NE(f.x.Messages().Items(0).Text.find("stopped"), std::string::npos);
        EXPECT_EQ(f.x.CurrentStep, c.currentStep);
        EXPECT_FALSE(f.connection.GetConnected());
        // Nothing after the step that saw the stop.
        EXPECT_EQ(f.steps.back(), std::string(c.stopAt) + "@" + std::to_string(c.announcedAt));
    }
}

TEST(IBDBExtract, CleanDefaultSource) {
    const std::pair<const char*, const char*> cases[] = {
        {"DEFAULT 'A' /* note */", "'A'"},
        {"= 5", "5"},
        // Any blank may follow the keyword.
        {"DEFAULT\r\n5", "5"},
        {"default  'x /* kept */ y'", "'x /* kept */ y'"},
        {"DEFAULT 'it''s' /* a */ /* b", "'it''s'"},
        // The server files the comments around the clause with it; a comment
        // between the keyword and the value is no part of the value either.
        {"DEFAULT 0 -- cost", "0"},
        {"/* pre */ DEFAULT -- lead\n  2 -- after", "2"},
        {"  ", ""},
        {"DEFAULT \"Q\"\"/*\"", "\"Q\"\"/*\""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TIBDBExtract::CleanDefaultSource(in), out) << in;
}

TEST(IBDBExtract, IBObjectKind) {
    using K = TDbObject;
    // The position in the array is the code passed in, so the order here is the mapping itself: 0
    // is a table and 18 a package. Codes 16, 17 and 19 have no kind of their own.
    const K expected[] = {K::dboTable,      K::dboView,      K::dboTrigger,   K::dboComputed,
                          K::dboValidation, K::dboProcedure, K::dboExprIndex, K::dboException,
                          K::dboUser,       K::dboField,     K::dboIndex,     K::dboCount,
                          K::dboUserGroup,  K::dboRole,      K::dboGenerator, K::dboFunction,
                          K::dboUnknown,    K::dboUnknown,   K::dboPackage,   K::dboUnknown};
    for (int code = 0; code < 20; ++code)
        EXPECT_EQ(TIBDBExtract::IBObjectKind(code), expected[code]) << code;
    // A code below the range must give the unknown kind too, not an element before the start of a
    // table.
    EXPECT_EQ(TIBDBExtract::IBObjectKind(-1), K::dboUnknown);
}

}  // namespace

namespace {

TEST(IBDBExtract, ResolveNumericType) {
    struct Case {
        const char* what;
        int fieldType, subType;
        // An empty optional stands for a null column, which is not the same input as 0.
        std::optional<int> precision, scale;
        bool hasPrecision;
        int dataType, storedAs, precisionOut, scaleOut;
    };
    // The server gives the scale as a negative number, so -4 becomes 4. With DECIMAL(18,4) subtype
    // 2 picks the decimal type and field type 16 the big integer storage. Without a precision
    // column a scale of -2 still makes an INTEGER a numeric, and the precision 9 then comes from
    // the integer storage. A precision of 20 is cut to 18. Plain integers keep their type, with no
    // storage type, precision or scale.
    const Case cases[] = {
        {"INTEGER", 8, 0, 0, 0, true, dtInteger, 0, 0, 0},
        {"DECIMAL(18,4)", 16, 2, 18, -4, true, dtDecimal, dtBigInt, 18, 4},
        {"NUMERIC(15,2)", 16, 1, 15, -2, true, dtNumeric, dtBigInt, 15, 2},
        {"precision 20 capped", 16, 1, 20, -2, true, dtNumeric, dtBigInt, 18, 2},
        {"no precision column, negative scale", 8, 0, std::nullopt, -2, false, dtNumeric, dtInteger,
         9, 2},
        {"null precision and scale", 7, 0, std::nullopt, std::nullopt, true, dtSmallInt, 0, 0, 0},
    };
    TDBStructure structure;
    TIBDBExtract x;
    x.SetDBStructure(&structure);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new field for each case, so no storage type or precision is carried over from the one
        // before.
        TFldData field(structure.Objs());
        field.FieldTypeCode = c.fieldType;
        // The type is first set from the field type alone, as a starting point. ResolveNumericType
        // replaces it only for scaled types, so the two integer cases pass by keeping this value.
        field.DataType = field.TypeFromIBFieldType(c.fieldType);
        x.ResolveNumericType(c.fieldType, c.subType, c.precision, c.scale, field, c.hasPrecision);
        EXPECT_EQ(field.DataType, c.dataType);
        EXPECT_EQ(field.StorageType, c.storedAs);
        EXPECT_EQ(field.Precision, c.precisionOut);
        EXPECT_EQ(field.Scale, c.scaleOut);
    }
}

}  // namespace

namespace {

// An old server: no flag set. The steps ask only for what it has and read
// only the columns their queries select.
TEST(IBDBExtract, AnOldServerIsAskedOnlyWhatItHas) {
    Fixture f(std::vector<int>{});
    std::vector<std::string> log;
    f.x.SetOnLogNextLine([&](TObject*, const std::string& t) { log.push_back(t); });
    // Replaces the fixture's answers, so the probe has to be answered here as well; with no types
    // it returns only the character set row.
    f.server.Rows = [](const std::string& sql) -> std::vector<fake::Row> {
        if (sql.starts_with("SELECT 1 AS TYP"))
            return ProbeRows({});
        if (sql.starts_with("select * from rdb$generators"))
            // No description, no increment: reading either would fail.
            return {{{"RDB$GENERATOR_NAME", "G_OLD   "}, {"RDB$SYSTEM_FLAG", "0"}}};
        return {};
    };
    ASSERT_TRUE(f.x.ExtractDatabase()) << (f.errors.empty() ? "" : f.errors[0]);
    TObjs& objs = *f.structure.Objs();
    ASSERT_EQ(objs.Generators().Count(), 1u);
    // The name is stored under its trimmed form, without the three blanks the row has.
    EXPECT_EQ(objs.Generators().Keys(0), "G_OLD");

    // Counts the opened queries whose text begins with the given words.
    auto opened = [&](const std::string& start) {
        return std::count_if(f.server.Opened.begin(), f.server.Opened.end(),
                             [&](const std::string& s) { return s.starts_with(start); });
    };
    EXPECT_EQ(opened("Select R.* from RDB$Roles"), 0);
    EXPECT_EQ(opened("SELECT P.RDB$PACKAGE_NAME"), 0);
    // The roles step is left out before it writes its log line, while the generators step, which
    // this server does have, logs once.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Extracting roles..."), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Extracting generators..."), 1);
    // The grants query of a server without packages: three selects.
    const auto grants =
        std::find_if(f.server.Opened.begin(), f.server.Opened.end(),
                     [](const std::string& s) { return s.starts_with(" SELECT PRV.RDB$USER"); });
    // The iterator is dereferenced below, so the test has to end here when the query was not
    // found.
    ASSERT_NE(grants, f.server.Opened.end());
    // Joins the lines with the same string list that queries use, so the line breaks match the
    // recorded text. The flags still have the values of the run, and the builder therefore gives
    // the same form again.
    TSQLStrings expected;
    for (const std::string& line : f.x.GrantsQueryLines())
        expected.Add(line);
    EXPECT_EQ(*grants, expected.Text());
    EXPECT_EQ(grants->find("RDB$PACKAGES"), std::string::npos);
}

// The inner block ends the connection while the extractor lives on. The pointer must be cleared by
// then, or the next use would reach a destroyed object.
TEST(IBDBExtract, ForgetsAConnectionThatGoesAway) {
    fake::Server server;
    TIBDBExtract x;
    {
        fake::Connection connection(server);
        x.SetDBCConnection(&connection);
        EXPECT_EQ(x.DBCConnection(), &connection);
    }
    EXPECT_EQ(x.DBCConnection(), nullptr);
}

// From Firebird 3 on a row of RDB$FUNCTIONS is a legacy external function
// only with its legacy flag: an external engine's function has an entry
// point too, and a PSQL function has neither entry point nor module. The
// function's name goes to the argument queries as a parameter.
TEST(IBDBExtract, FunctionsAreSortedByTheirKind) {
    Fixture f;
    using Opt = std::optional<std::string>;
    // Builds one catalog row; an empty optional is a null column. Only a function with source is
    // marked deterministic, so the PSQL one alone can show that the flag is read.
    auto function = [](const char* name, Opt entry, Opt module, const char* legacy, Opt source) {
        return fake::Row{
            {"RDB$FUNCTION_NAME", name},     {"RDB$ENTRYPOINT", entry},
            {"RDB$MODULE_NAME", module},     {"RDB$LEGACY_FLAG", legacy},
            {"RDB$DESCRIPTION", {}},         {"RDB$RETURN_ARGUMENT", "0"},
            {"RDB$FUNCTION_SOURCE", source}, {"RDB$DETERMINISTIC_FLAG", source ? "1" : "0"}};
    };
    f.server.Rows = [&](const std::string& sql) {
        if (sql.starts_with("SELECT 1 AS TYP"))
            return ProbeRows(AllProbeTypes());
        // The three rows tell the kinds apart: legacy flag 1, an entry point with flag 0, and
        // neither entry point nor module but a source. The first name is padded to check trimming,
        // and the last has a quote that would break a literal pasted into a query.
        if (sql.starts_with("select * from rdb$Functions"))
            return std::vector<fake::Row>{
                function("F_LEGACY  ", "IB_UDF_pi", "ib_udf", "1", {}),
                function("F_UDR", "m!f", {}, "0", {}),
                function("F_O'PSQL", {}, {}, "0", "BEGIN\n  RETURN 1;\nEND")};
        return std::vector<fake::Row>{};
    };
    ASSERT_TRUE(f.x.ExtractDatabase());
    EXPECT_EQ(f.errors, std::vector<std::string>{});
    TObjs& objs = *f.structure.Objs();
    ASSERT_EQ(objs.UDFs().Count(), 1u);
    auto* udf = dynamic_cast<TUdfData*>(objs.FindUdf("F_LEGACY"));
    ASSERT_NE(udf, nullptr);
    EXPECT_EQ(udf->EntryPoint, "IB_UDF_pi");
    EXPECT_EQ(udf->ModuleName, "ib_udf");
    // An external engine's function is dropped altogether: it appears neither among the external
    // functions nor among the procedures.
    EXPECT_EQ(objs.FindUdf("F_UDR"), nullptr);
    EXPECT_EQ(objs.FindProcedure("F_UDR"), nullptr);
    // PSQL functions are kept in the list of procedures and told apart by IsFunction.
    auto* psql = dynamic_cast<TPrcData*>(objs.FindProcedure("F_O'PSQL"));
    ASSERT_NE(psql, nullptr);
    EXPECT_TRUE(psql->IsFunction);
    EXPECT_TRUE(psql->Deterministic);
    // The source comes with bare line feeds and is stored with a carriage return before each.
    EXPECT_EQ(psql->Source, "BEGIN\r\n  RETURN 1;\r\nEND");
    // Names must not show up in any query text, which is how the test sees that they were passed
    // as parameters.
    for (const std::string& sql : f.server.Opened) {
        EXPECT_EQ(sql.find("F_O'"), std::string::npos) << sql;
        EXPECT_EQ(sql.find("F_LEGACY"), std::string::npos) << sql;
    }
}

}  // namespace
