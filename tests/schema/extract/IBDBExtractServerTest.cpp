/*
 * Runs the extractor against a real Firebird 3 server, each test on a scratch database or on a
 * file that does not exist. Live wires a database, a connection, a structure and the extractor
 * together, collects the error texts and can raise the global StopFlag when a chosen step is
 * announced. ExtractDatabase then opens the connection, probes the server, runs its steps and
 * closes the connection again, and the tests look at what is left in the structure, the flags and
 * the messages. One test skips that run: it opens the connection itself and executes the step
 * queries directly.
 */
#include <gtest/gtest.h>

#include "schema/connect/DBCConnectionIBX.h"
#include "schema/connect/DBCError.h"
#include "schema/extract/IBDBExtract.h"
#include "schema/model/DBStructure.h"
#include "schema/model/StopFlag.h"
#include "tests/schema/extract/CapabilityFlags.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/TestSettings.h"

using namespace dbc;

namespace {

using X = TIBDBExtract;

using extracttest::AllCapabilityFlags;

// The live extractor on a connection to `name`, as the update window sets
// them up.
struct Live {
    // The order matters for the caller only in that stopAt may be set later: the listener reads it
    // at each announcement. Just level 0 texts are compared, so a finer progress text that happens
    // to equal a step name does not stop the run.
    explicit Live(const std::string& name) {
        db.SetDatabaseName(name);
        db.Params().Set("user_name", "SYSDBA");
        db.Params().Set("password", testsupport::AdminPassword());
        connection.SetDatabase(&db);
        x.SetDBCConnection(&connection);
        x.SetDBStructure(&structure);
        x.SetOnErrorMessage([this](TObject*, const std::string& t) { errors.push_back(t); });
        x.OnExtractStep = [this](TObject*, int level, int, int, const std::string& text) {
            if (level == 0 && text == stopAt)
                StopFlag = true;
        };
    }
    // StopFlag is global, so a stop raised here would otherwise end the extraction of the next
    // test as well.
    ~Live() { StopFlag = false; }

    // Members are destroyed in reverse order, so the extractor goes before the structure, the
    // connection and the database it was given pointers to.
    TIBDatabase db;
    TDBCConnectionIBX connection;
    TDBStructure structure;
    TIBDBExtract x;
    std::vector<std::string> errors;
    std::string stopAt;
};

TEST(IBDBExtractServer, AFirebird3DatabaseHasEveryCapabilityAndGivesItsVersion) {
    testsupport::ScratchDatabase database;
    Live live(database.Name());
    TIBServerOptions& options = live.structure.Objs()->IBServerOptions;
    // The starting values differ from what is expected after the run, so the later checks prove
    // that the run set them.
    ASSERT_EQ(options.SQLServerVersion, TIBSQLServerVersionType::st_FireBird_15);
    for (auto flag : AllCapabilityFlags())
        ASSERT_FALSE(live.x.*flag);

    ASSERT_TRUE(live.x.ExtractDatabase());
    EXPECT_TRUE(live.errors.empty());
    // Goes by index so that a failure can name the flag's position in the list; a pointer to
    // member prints nothing useful.
    for (std::size_t i = 0; i < AllCapabilityFlags().size(); ++i)
        EXPECT_TRUE(live.x.*AllCapabilityFlags()[i]) << "flag #" << i;
    EXPECT_EQ(options.SQLServerVersion, TIBSQLServerVersionType::st_Firebird_30);
    EXPECT_EQ(options.DatabaseOptions().ODSMajorVersion, 12);
    EXPECT_EQ(options.DBCharSet(), "WIN1252");
    EXPECT_EQ(options.SQLDialect, 3);
    EXPECT_EQ(live.structure.Objs()->ConnectionOptions.DatabaseName, database.Name());
    // CurrentStep ends at the number of steps, 17, only when the run got through all of them.
    EXPECT_EQ(live.x.CurrentStep, 17);
    // Closed after the run, also when it was open before.
    EXPECT_FALSE(live.connection.GetConnected());
    // The second run starts on an open connection and must still succeed and leave it closed.
    live.connection.SetConnected(true);
    ASSERT_TRUE(live.x.ExtractDatabase());
    EXPECT_FALSE(live.connection.GetConnected());
}

// Every query a step runs is valid on a Firebird 3 server, in the form of
// every flag on and of every flag off.
TEST(IBDBExtractServer, EveryStepQueryRunsOnFirebird3) {
    testsupport::ScratchDatabase database;
    Live live(database.Name());
    live.structure.Objs()->IBServerOptions.IBCompareOptions().IgnoreIBEObjects = true;
    live.connection.SetConnected(true);
    ASSERT_TRUE(live.connection.GetConnected());
    // One query object serves all the texts; run refills it for each.
    std::unique_ptr<TDBCQuery> q = live.connection.CreateQuery();
    auto run = [&](const std::vector<std::string>& lines) {
        SCOPED_TRACE(lines.empty() ? std::string() : lines.front());
        // Lines are appended, so without the clear each text would be joined to the one before.
        q->SQL()->Clear();
        for (const std::string& line : lines)
            q->SQL()->Add(line);
        // Parameters take a name that no object has. The server still has to prepare and execute
        // the text, which is all this test needs, even if no row comes back.
        for (int i = 0; i < q->Params()->Count(); ++i)
            q->Params()->Items(i)->SetAsString("NO_SUCH_NAME");
        int rows = 0;
        // Reads to the end, since a server may report an error, such as a failed conversion, only
        // while rows are fetched.
        EXPECT_NO_THROW({
            q->Open();
            for (; !q->Eof(); q->Next())
                ++rows;
            q->Close();
        });
        return rows;
    };
    // One row for each type the probe asks for: the character set row and one for each of the 22
    // flags, 23 together.
    EXPECT_EQ(run(X::ProbeQueryLines()), 23);
    // Flags choose between forms of the texts, so the list is built anew in each pass, after the
    // flags are set. The static builders give the same text both times.
    for (bool on : {true, false}) {
        for (auto flag : AllCapabilityFlags())
            live.x.*flag = on;
        const X& x = live.x;
        const std::vector<std::vector<std::string>> texts = {x.FunctionsQueryLines(),
                                                             {x.ArgumentQueryText()},
                                                             {x.DomainsQueryText()},
                                                             x.TablesQueryLines(),
                                                             x.FieldsQueryLines(),
                                                             X::DimensionsQueryLines(),
                                                             x.ViewsQueryLines(),
                                                             X::ViewColumnsQueryLines(),
                                                             X::FieldSourceQueryLines(),
                                                             x.GeneratorsQueryLines(),
                                                             x.ProceduresQueryLines(),
                                                             x.ParametersQueryLines(),
                                                             x.ParametersQueryLines(true),
                                                             X::PackagesQueryLines(),
                                                             x.TriggersQueryLines(),
                                                             x.IndicesQueryLines(),
                                                             X::IndexSegmentsQueryLines(),
                                                             X::ExceptionsQueryLines(),
                                                             x.UniquesQueryLines(),
                                                             X::UniqueSegmentsQueryLines(),
                                                             x.PrimaryKeysQueryLines(),
                                                             X::PrimaryKeySegmentsQueryLines(),
                                                             {x.ForeignKeyQueryText()},
                                                             X::ForeignKeyColumnsQueryLines(),
                                                             X::ForeignKeyRefColumnsQueryLines(),
                                                             x.ChecksQueryLines(),
                                                             x.RolesQueryLines(),
                                                             x.GrantsQueryLines(),
                                                             X::AllIndexSegmentsQueryLines()};
        for (const auto& lines : texts)
            run(lines);
    }
    // The system role is left out where the server flags it.
    for (auto flag : AllCapabilityFlags())
        live.x.*flag = true;
    // The loop above ended with the flags off, so they are switched on again first. The scratch
    // database has no roles of its own, which leaves nothing once the system role is filtered out.
    EXPECT_EQ(run(live.x.RolesQueryLines()), 0);
    live.connection.SetConnected(false);
}

// The run reads in one read-only snapshot; afterwards the connection writes
// again, as the script run after a comparison needs.
TEST(IBDBExtractServer, TheRunReadsInOneReadOnlyTransaction) {
    testsupport::ScratchDatabase database;
    Live live(database.Name());
    // A write that is tried twice: during the run, where it must be refused, and after it, where
    // it must go through.
    auto createSequence = [&] {
        std::unique_ptr<TDBCQuery> q = live.connection.CreateQuery();
        q->SQL()->Add("CREATE SEQUENCE G_WRITTEN");
        q->ExecSQL();
    };
    bool refused = false;
    // Replaces the listener that Live installed, so stopAt has no effect in this test.
    live.x.OnExtractStep = [&](TObject*, int, int, int, const std::string& text) {
        // By the time this step is announced the probe and earlier steps have run, so the write
        // meets the transaction the extractor reads in.
        if (text == "Tables") {
            try {
                createSequence();
            } catch (const EDatabaseError&) {
                // Caught inside the listener; an exception let through to the extractor could end
                // the run and hide the point of the test.
                refused = true;
            }
        }
    };
    ASSERT_TRUE(live.x.ExtractDatabase());
    EXPECT_TRUE(refused);
    EXPECT_FALSE(live.connection.ReadOnly());
    // The run closed the connection, so it has to be opened again before anything can be written.
    live.connection.SetConnected(true);
    EXPECT_NO_THROW(createSequence());
    live.connection.Commit();
    live.connection.SetConnected(false);
}

// The failure is recorded once in Messages and reported once to the handler. A second report, for
// instance from both the connection and the extractor, would break the counts.
TEST(IBDBExtractServer, AMissingDatabaseFailsWithOneError) {
    testsupport::ScratchDatabaseFolder folder;
    Live live(folder.Database("missing.fdb"));
    EXPECT_FALSE(live.x.ExtractDatabase());
    ASSERT_EQ(live.x.Messages().Count(), 1u);
    EXPECT_EQ(live.errors.size(), 1u);
    const std::string& text = live.x.Messages().Items(0).Text;
    EXPECT_TRUE(
        text.starts_with("TIBDBExtract.ExtractDatabase(): Could not connect to the database: "))
        << text;
    // The prefix alone would not tell which database failed, so the server's own text with the
    // file name has to follow it.
    EXPECT_NE(text.find("missing.fdb"), std::string::npos) << text;
    EXPECT_FALSE(live.connection.GetConnected());
}

// The stop is raised from inside the announcement of a step, after several steps have already
// filled the structure. The run must report one error and still close the connection.
TEST(IBDBExtractServer, AStopInTheMiddleFails) {
    testsupport::ScratchDatabase database;
    Live live(database.Name());
    live.stopAt = "Views";
    EXPECT_FALSE(live.x.ExtractDatabase());
    ASSERT_EQ(live.errors.size(), 1u);
    EXPECT_NE(live.errors[0].find("stopped"), std::string::npos);
    // Views is announced with the value 4, and the counter has moved on to 5 when the stop takes
    // effect.
    EXPECT_EQ(live.x.CurrentStep, 5);
    EXPECT_FALSE(live.connection.GetConnected());
}

}  // namespace
