/*
 * Runs the IBX connection, its queries and the older database binding against a live Firebird 3
 * server, on scratch databases made for each test. Opening a connection can attach twice: the
 * first attach reveals the database's own charset and dialect, and a second one follows when they
 * differ from what was asked for. The connection reports failed opens and creations through
 * OnErrorMessage, while ReconnectWithCharset, the queries and the older binding raise
 * EDatabaseError. Where it matters that data was really committed, a separate fb::Attachment reads
 * it back.
 */
#include <gtest/gtest.h>

#include "platform/fb/FbAttachment.h"
#include "platform/fb/FbStatement.h"
#include "schema/connect/DBCConnectionIBX.h"
#include "schema/connect/DBCError.h"
#include "schema/connect/DBCIBXDatabase.h"
#include "schema/connect/DBCIBXQuery.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/TestSettings.h"

using namespace dbc;

namespace {

// A connection over a database component as the application sets it up,
// counting attaches and events.
struct Connection {
    // An empty charSet leaves lc_ctype out of the parameters altogether. The callbacks capture
    // this, so the object must not be copied or moved.
    explicit Connection(const std::string& name, const std::string& charSet = {}) {
        db.SetDatabaseName(name);
        db.Params().Set("user_name", "SYSDBA");
        db.Params().Set("password", testsupport::AdminPassword());
        if (!charSet.empty())
            db.Params().Set("lc_ctype", charSet);
        // Fires once for each successful attach of the component, whereas OnAfterConnect below
        // fires once for the finished connection. Comparing the two shows whether a second attach
        // took place.
        db.AfterConnect = [this] { ++attaches; };
        c.SetDatabase(&db);
        c.OnAfterConnect = [this](TObject*) { events.push_back("after connect"); };
        c.OnBeforeDisconnect = [this](TObject*) { events.push_back("before disconnect"); };
        c.OnAfterDisconnect = [this](TObject*) { events.push_back("after disconnect"); };
        c.OnErrorMessage = [this](TObject*, const std::string& text) { errors.push_back(text); };
    }

    // Declared before c so that it is destroyed after it; c holds a pointer to this database.
    TIBDatabase db;
    TDBCConnectionIBX c;
    int attaches = 0;
    std::vector<std::string> events;
    std::vector<std::string> errors;
};

// A dialect 1 database with no default character set.
class Dialect1Database {
  public:
    Dialect1Database() : name_(folder_.Database("d1.fdb")) {
        fb::Attachment db;
        testsupport::LoginAsAdmin(db, name_);
        // Has to come before CreateDatabase, because the dialect is fixed in the new database as
        // it is created.
        db.SetSqlDialect(1);
        db.CreateDatabase(8192);
    }
    const std::string& Name() const { return name_; }

  private:
    // Declared before name_, whose initialiser asks the folder for its path. Members are built in
    // declaration order, so swapping the two would use an unbuilt folder.
    testsupport::ScratchDatabaseFolder folder_;
    std::string name_;
};

// An empty lcCtype means that none is set. The fields from attaches on are expected results: the
// number of attaches, then the charset and dialect the connection ends up with.
struct AdoptionCase {
    const char* what;
    std::string database;
    const char* lcCtype;
    int attaches;
    const char* charSet;
    int dialect;
};

// The attach count tells whether the first settings fitted. WIN1252 asked for on a WIN1252
// database needs one attach; nothing or UTF8 asked for there needs two. A database without a
// default charset matches an unset lc_ctype and needs one, but dialect 1 forces a second attach by
// itself.
TEST(ConnectionIBX, AdoptsTheDatabaseCharacterSetAndDialect) {
    testsupport::ScratchDatabase win1252("WIN1252");
    testsupport::ScratchDatabase plain("", "plain.fdb");
    Dialect1Database dialect1;
    const AdoptionCase cases[] = {
        {"WIN1252 without lc_ctype", win1252.Name(), "", 2, "WIN1252", 3},
        {"WIN1252 with lc_ctype", win1252.Name(), "WIN1252", 1, "WIN1252", 3},
        {"WIN1252 with another lc_ctype", win1252.Name(), "UTF8", 2, "WIN1252", 3},
        {"no default character set", plain.Name(), "", 1, "NONE", 3},
        {"dialect 1", dialect1.Name(), "", 2, "NONE", 1},
    };
    for (const AdoptionCase& k : cases) {
        SCOPED_TRACE(k.what);
        Connection x(k.database, k.lcCtype);
        x.c.SetConnected(true);
        ASSERT_TRUE(x.c.GetConnected());
        EXPECT_EQ(x.attaches, k.attaches);
        // The event is expected once even in the cases that attach twice, so listeners do not see
        // the first, discarded attach.
        EXPECT_EQ(x.events, std::vector<std::string>{"after connect"});
        EXPECT_TRUE(x.errors.empty());
        EXPECT_EQ(x.c.IBServerOptions.DBCharSet(), k.charSet);
        EXPECT_EQ(x.c.IBServerOptions.SQLDialect, k.dialect);
        EXPECT_EQ(x.c.IBServerOptions.DatabaseOptions().DBSQLDialect, k.dialect);
        // This and the ODS version 12 below tie the test to a Firebird 3.0 server.
        EXPECT_EQ(x.c.IBServerOptions.SQLServerVersion, TIBSQLServerVersionType::st_Firebird_30);
        EXPECT_EQ(x.c.IBServerOptions.DatabaseOptions().ODSMajorVersion, 12);
        EXPECT_EQ(x.c.IBServerOptions.DatabaseOptions().PageSize, 8192);
        EXPECT_NE(x.c.IBServerOptions.DatabaseOptions().ServerVersionText, "");
        EXPECT_EQ(x.c.ConnectionOptions.DatabaseName, k.database);
        EXPECT_EQ(x.c.ConnectionOptions.UserName, "SYSDBA");
        // Connecting also starts a transaction, so queries can run at once.
        EXPECT_TRUE(x.c.InTransaction());
        // The attachment talks in the adopted character set.
        EXPECT_EQ(x.db.Handle().Info().charSet, k.charSet);
        EXPECT_NE(x.c.ServerInfo().find("ODS version   : 12.0\r\n"), std::string::npos);
    }
}

// The second attempt ends the adoption: a database that still differs (here
// its character set changes between the attempts) is reported and the
// connection stays closed.
TEST(ConnectionIBX, ASecondMismatchIsReportedAndLeavesItClosed) {
    testsupport::ScratchDatabase scratch("WIN1252");
    Connection x(scratch.Name());
    // Replaces the counting handler from Connection's constructor, so it has to count for itself.
    // The first attach finds WIN1252 and leads to a second one using it; during that second attach
    // the default changes to ISO8859_1, so the values differ again and no third attempt is made.
    x.db.AfterConnect = [&] {
        if (++x.attaches != 2)
            return;
        fb::Attachment other;
        scratch.Attach(other);
        other.ExecuteImmediate("ALTER DATABASE SET DEFAULT CHARACTER SET ISO8859_1");
    };
    EXPECT_NO_THROW(x.c.SetConnected(true));
    EXPECT_FALSE(x.c.GetConnected());
    EXPECT_EQ(x.attaches, 2);
    EXPECT_TRUE(x.events.empty());
    ASSERT_EQ(x.errors.size(), 1u);
    // The message has to name both charsets, the one found and the one used for the attach.
    EXPECT_NE(x.errors[0].find("ISO8859_1"), std::string::npos) << x.errors[0];
    EXPECT_NE(x.errors[0].find("WIN1252"), std::string::npos) << x.errors[0];
}

TEST(ConnectionIBX, AFailedConnectIsReportedNotRaised) {
    testsupport::ScratchDatabaseFolder folder;
    Connection x(folder.Database("missing.fdb"));
    EXPECT_NO_THROW(x.c.SetConnected(true));
    EXPECT_FALSE(x.c.GetConnected());
    EXPECT_EQ(x.errors.size(), 1u);
    EXPECT_TRUE(x.events.empty());
    // AfterConnect never ran, so the failure came from the attach itself and not from the adoption
    // that follows it.
    EXPECT_EQ(x.attaches, 0);
}

TEST(ConnectionIBX, DisconnectCommitsTheOpenTransaction) {
    testsupport::ScratchDatabase scratch;
    {
        // The inner scope ends this attachment before the connection under test is opened.
        fb::Attachment setup;
        scratch.Attach(setup);
        setup.ExecuteImmediate("CREATE TABLE T (A INTEGER, B VARCHAR(20))");
    }
    Connection x(scratch.Name());
    x.c.SetConnected(true);
    ASSERT_TRUE(x.c.GetConnected());
    auto q = x.c.CreateQuery();
    q->SQL()->Add("INSERT INTO T (A, B)");
    q->SQL()->Add("VALUES (:A, :B)");
    // The parameters exist as soon as the text is added, without a call to Prepare().
    ASSERT_EQ(q->Params()->Count(), 2);
    // The lower-case name must find :A, so parameter names are looked up without regard to case.
    q->ParamByName("a")->SetAsInteger(7);
    q->ParamByName("B")->SetAsString("seven");
    q->ExecSQL();
    EXPECT_TRUE(x.c.InTransaction());
    // Nothing has called Commit(), so the row survives only if disconnecting commits it.
    x.c.SetConnected(false);
    EXPECT_FALSE(x.c.GetConnected());
    EXPECT_EQ(x.events,
              (std::vector<std::string>{"after connect", "before disconnect", "after disconnect"}));

    // A second attachment sees committed rows only, which makes it a fair witness; reading through
    // x would not prove the commit.
    fb::Attachment check;
    scratch.Attach(check);
    fb::Statement s(check);
    s.Prepare("SELECT A, B FROM T");
    s.Open();
    ASSERT_TRUE(s.Fetch());
    EXPECT_EQ(s.Fields(0).AsInteger(), 7);
    EXPECT_EQ(s.Fields(1).AsString(), "seven");
    EXPECT_FALSE(s.Fetch());
}

TEST(ConnectionIBX, QueryReadsRowsAndCarriesParameterValues) {
    testsupport::ScratchDatabase scratch;
    Connection x(scratch.Name());
    x.c.SetConnected(true);
    auto q = x.c.CreateQuery();
    q->SQL()->SetText(
        "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS\r\n"
        "WHERE RDB$RELATION_NAME STARTING WITH :P AND RDB$SYSTEM_FLAG = :F\r\n"
        "ORDER BY 1");
    // The parameter values are set after preparing and before the text changes, so the check below
    // shows that they outlive both a new text and the lost preparation.
    q->Prepare();
    q->ParamByName("P")->SetAsString("RDB$ROLE");
    q->ParamByName("F")->SetAsInteger(1);
    // A change of the text keeps the values of the parameters still named.
    q->SQL()->Add("");
    EXPECT_EQ(q->ParamByName("P")->Bytes(), "RDB$ROLE");
    q->Open();
    ASSERT_FALSE(q->Eof());
    // The column is a fixed-length CHAR padded with blanks, so only the nine characters of
    // RDB$ROLES are compared.
    EXPECT_EQ(q->FieldByName("RDB$RELATION_NAME")->AsString().substr(0, 9), "RDB$ROLES");
    q->Next();
    EXPECT_TRUE(q->Eof());
    q->Close();
    // Closing drops the fields, so a lookup by name raises even for a column that was there a
    // moment ago.
    EXPECT_THROW(q->FieldByName("RDB$RELATION_NAME"), EDatabaseError);
    EXPECT_THROW(q->ParamByName("NOPE"), EDatabaseError);

    // With the parameter check off, colons reach the server as written (also
    // when it is switched off after the text was set).
    q->SQL()->SetText(
        "EXECUTE BLOCK RETURNS (N INTEGER) AS DECLARE X INTEGER = 4; "
        "BEGIN N = :X + 1; SUSPEND; END");
    // The text was set with the check on, where :X counts as a parameter. Switching it off must
    // bring back the text as written, in which :X is the block's own variable: 4 + 1 gives the 5
    // expected below.
    q->SetParamCheck(false);
    q->Open();
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(q->FieldByName("N")->AsInteger(), 5);
    q->Close();

    // Switched back on for the last statement, whose error must come from the server as
    // EDatabaseError.
    q->SetParamCheck(true);
    q->SQL()->SetText("SELECT * FROM NO_SUCH_TABLE");
    EXPECT_THROW(q->Open(), EDatabaseError);
}

TEST(ConnectionIBX, ReconnectWithCharsetStartsATransaction) {
    testsupport::ScratchDatabase scratch;
    Connection x(scratch.Name());
    x.c.SetConnected(true);
    // The connection is open at this point; it is attached again with the given charset and must
    // come back with a transaction running.
    x.c.ReconnectWithCharset("NONE");
    ASSERT_TRUE(x.c.GetConnected());
    EXPECT_TRUE(x.c.InTransaction());
    EXPECT_EQ(x.db.Handle().Info().charSet, "NONE");
    auto q = x.c.CreateQuery();
    q->SQL()->SetText("SELECT COUNT(*) AS N FROM RDB$DATABASE");
    q->Open();
    EXPECT_EQ(q->FieldByName("N")->AsInteger(), 1);
    q->Close();
    x.c.Commit();
    // Commit() ends the transaction without starting another one.
    EXPECT_FALSE(x.c.InTransaction());

    x.c.SetConnected(false);
    x.db.SetDatabaseName(scratch.FolderPath() + "/missing.fdb");
    // Unlike SetConnected(true), which reports a missing database through OnErrorMessage, this
    // call raises.
    EXPECT_THROW(x.c.ReconnectWithCharset("WIN1252"), EDatabaseError);
}

TEST(ConnectionIBX, CreateDatabaseFromTheOptions) {
    testsupport::ScratchDatabaseFolder folder;
    TIBDatabase db;
    TDBCConnectionIBX c;
    // The component gets no name or login of its own; CreateDatabase takes them from the options
    // filled in below.
    c.SetDatabase(&db);
    std::vector<std::string> errors;
    c.OnErrorMessage = [&](TObject*, const std::string& text) { errors.push_back(text); };
    c.ConnectionOptions.DatabaseName = folder.Database("new.fdb");
    c.ConnectionOptions.UserName = "SYSDBA";
    c.ConnectionOptions.Password = testsupport::AdminPassword();
    c.IBServerOptions.SetDBCharSet("ISO8859_1");
    // Differs from the 8192 seen in the adoption test, so a server default could not pass for the
    // requested size.
    c.IBServerOptions.DatabaseOptions().PageSize = 16384;
    ASSERT_TRUE(c.CreateDatabase());
    EXPECT_TRUE(errors.empty());
    // Closing and opening again makes the connection attach to the new file, as it would to any
    // existing database.
    c.SetConnected(false);
    c.SetConnected(true);
    ASSERT_TRUE(c.GetConnected());
    EXPECT_EQ(c.IBServerOptions.DBCharSet(), "ISO8859_1");
    EXPECT_EQ(c.IBServerOptions.DatabaseOptions().PageSize, 16384);
    c.SetConnected(false);

    // The file is there now: a second creation is reported, not raised.
    EXPECT_FALSE(c.CreateDatabase());
    EXPECT_EQ(errors.size(), 1u);
}

// The older database binding takes its login from a connection's options,
// adopts like the connection and raises instead of reporting.
TEST(IBXDatabase, ConnectsFromTheOptionsAndServesAQuery) {
    testsupport::ScratchDatabase scratch("WIN1252");
    // The name has the form host:path, and the host is passed separately in HostName. Were there
    // no colon, find() would return npos, adding 1 would wrap to 0, and the whole name would be
    // kept.
    const std::string path = scratch.Name().substr(scratch.Name().find(':') + 1);
    TDBCConnectionIBX options;
    options.ConnectionOptions.HostName = "127.0.0.1";
    options.ConnectionOptions.DatabaseName = path;
    options.ConnectionOptions.UserName = "SYSDBA";
    options.ConnectionOptions.Password = testsupport::AdminPassword();
    // Keeps working with the options object through the pointer, so options is declared first and
    // outlives it.
    TDBCIBXDatabase db(&options);
    db.SetConnected(true);
    ASSERT_TRUE(db.GetConnected());
    EXPECT_EQ(options.IBServerOptions.DBCharSet(), "WIN1252");
    // The adopted charset is also written back into the component's parameters, although no
    // lc_ctype was set here.
    EXPECT_EQ(db.Database().Params().Get("lc_ctype").value_or(""), "WIN1252");
    EXPECT_TRUE(db.InTransaction());
    // The server's implementation, from its service manager.
    const std::string implementation = options.IBServerOptions.DatabaseOptions().ImplementationText;
    EXPECT_NE(implementation.find("Firebird/"), std::string::npos) << implementation;

    TDBCIBXQuery q(&options, nullptr, nullptr);
    // The query takes its database from this call; it is set to null further down to show that
    // Open() then raises EDatabaseError.
    q.SetDatabase(&db);
    q.SQL()->SetText("SELECT COUNT(*) AS N FROM RDB$DATABASE");
    q.Open();
    EXPECT_EQ(q.FieldByName("N")->AsInteger(), 1);
    q.Close();
    q.SetDatabase(nullptr);
    EXPECT_THROW(q.Open(), EDatabaseError);

    db.SetConnected(false);
    EXPECT_FALSE(db.GetConnected());
    // The options are read again at each connect, so the changed path takes effect on the same
    // binding object.
    options.ConnectionOptions.DatabaseName = path + ".missing";
    EXPECT_THROW(db.SetConnected(true), EDatabaseError);
    EXPECT_FALSE(db.GetConnected());
}

// Every statement the binding says the server accepts is accepted: one
// statement per capability, run on the real server.
TEST(ConnectionIBX, TheServerAcceptsWhatItsCapabilitiesClaim) {
    using C = TDBCServerCapability;
    const struct {
        C capability;
        const char* statement;
    } probes[] = {
        {C::scDialect3, "SELECT CAST(1 AS BIGINT) FROM RDB$DATABASE"},
        {C::scRecreate, "RECREATE TABLE PROBE_RECREATE (A INTEGER)"},
        {C::scCreateOrAlter, "CREATE OR ALTER PROCEDURE PROBE_P AS BEGIN END"},
        {C::scExecuteBlock, "EXECUTE BLOCK AS BEGIN END"},
        {C::scCommentOn, "COMMENT ON DATABASE IS 'probe'"},
        {C::scSequences, "CREATE SEQUENCE PROBE_S"},
        {C::scGlobalTemporaryTables, "CREATE GLOBAL TEMPORARY TABLE PROBE_GTT (A INTEGER)"},
        {C::scDatabaseTriggers, "CREATE TRIGGER PROBE_DBT ON CONNECT AS BEGIN END"},
        {C::scTypeOfColumn,
         "CREATE PROCEDURE PROBE_T (A TYPE OF COLUMN RDB$DATABASE.RDB$RELATION_ID) "
         "AS BEGIN END"},
        {C::scAutonomousTransactions,
         "EXECUTE BLOCK AS BEGIN IN AUTONOMOUS TRANSACTION DO BEGIN END END"},
        {C::scBoolean, "CREATE TABLE PROBE_B (B BOOLEAN)"},
        {C::scIdentity, "CREATE TABLE PROBE_I (I INTEGER GENERATED BY DEFAULT AS IDENTITY)"},
        {C::scPackages, "CREATE PACKAGE PROBE_PK AS BEGIN END"},
        {C::scStoredFunctions, "CREATE FUNCTION PROBE_F RETURNS INTEGER AS BEGIN RETURN 1; END"},
        {C::scDdlTriggers, "CREATE TRIGGER PROBE_DDL BEFORE ANY DDL STATEMENT AS BEGIN END"},
        {C::scWindowFunctions, "SELECT ROW_NUMBER() OVER () FROM RDB$DATABASE"},
    };
    // Adding a capability to the enum stops the build until a probe is added for it. The check
    // compares counts only, so a capability listed twice would hide a missing one.
    static_assert(std::size(probes) == TEnumCount<C>::Value);
    testsupport::ScratchDatabase scratch;
    Connection x(scratch.Name());
    // Capabilities depend on the connected server: the set is empty before connecting and empty
    // again after disconnecting.
    EXPECT_TRUE(x.c.ServerCapabilities().Empty());
    x.c.SetConnected(true);
    ASSERT_TRUE(x.c.GetConnected());
    const TDBCServerCapabilities claimed = x.c.ServerCapabilities();
    // The test server is a Firebird 3.
    EXPECT_EQ(claimed, TDBCServerCapabilities::Full());
    auto q = x.c.CreateQuery();
    // Sends the probes exactly as written, without a search for parameters in them.
    q->SetParamCheck(false);
    for (const auto& probe : probes) {
        // The check for the full set does not stop the test, so against a server that claims less
        // the loop still runs and tries only what was claimed.
        if (!claimed.Contains(probe.capability))
            continue;
        q->SQL()->SetText(probe.statement);
        EXPECT_NO_THROW(q->ExecSQL()) << probe.statement;
        // Firebird finishes much of the work of a DDL statement at commit, so each probe is
        // committed on its own and a late error belongs to the statement just run.
        x.c.Commit();
    }
    x.c.SetConnected(false);
    EXPECT_TRUE(x.c.ServerCapabilities().Empty());
}

// The count of the rows an ExecSQL changed; a new text starts from none.
TEST(ConnectionIBX, RowsAffectedCountsTheLastExecution) {
    testsupport::ScratchDatabase scratch;
    Connection x(scratch.Name());
    x.c.SetConnected(true);
    EXPECT_TRUE(x.c.Capabilities().Contains(TDBCCapability::dcRowsAffected));
    auto q = x.c.CreateQuery();
    q->SQL()->SetText("CREATE TABLE T (A INTEGER)");
    q->ExecSQL();
    EXPECT_EQ(q->RowsAffected(), 0);
    // Firebird lets a new table be used for data only after the CREATE has been committed.
    x.c.Commit();
    // The steps build on each other. Five distinct relation ids go in; the update sets all but the
    // largest to 0, which makes 4; the delete removes those 4; no row holds -1, so the last step
    // counts 0.
    const struct {
        const char* statement;
        int rows;
    } steps[] = {
        {"INSERT INTO T SELECT RDB$RELATION_ID FROM RDB$RELATIONS ROWS 5", 5},
        {"UPDATE T SET A = 0 WHERE A < (SELECT MAX(A) FROM T) ", 4},
        {"DELETE FROM T WHERE A = 0", 4},
        {"DELETE FROM T WHERE A = -1", 0},
    };
    for (const auto& step : steps) {
        q->SQL()->SetText(step.statement);
        q->ExecSQL();
        EXPECT_EQ(q->RowsAffected(), step.rows) << step.statement;
    }
    // One row is left in T, but the new text has not been run, so the 0 shows that setting a text
    // clears the count.
    q->SQL()->SetText("SELECT A FROM T");
    EXPECT_EQ(q->RowsAffected(), 0);
    x.c.Commit();
}

}  // namespace
