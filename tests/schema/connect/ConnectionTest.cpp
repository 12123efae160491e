/*
 * Exercises connection objects without a server: the base class, its InterBase descendant and two
 * free functions that turn version numbers into server versions and capabilities. Connections are
 * built on the stack, given options directly, then asked for names, server information or errors.
 * Failures are seen either through a handler set on the connection or, where none is set, through
 * the global ErrorHook. Other tests follow options through Assign and AssignTo, or check what a
 * connection does when its database is absent or destroyed.
 */
#include <gtest/gtest.h>

#include "schema/connect/DBCConnectionIBX.h"
#include "schema/connect/DBCError.h"
#include "schema/model/ErrorHook.h"

using namespace dbc;

namespace {

// The base refuses by returning false and reporting one message, not by throwing. Its other calls
// stay harmless too: no connection, a null query and empty server information.
TEST(DBCCustomConnection, CreateDatabaseIsNotImplementedInTheBase) {
    TDBCCustomConnection c;
    std::vector<std::string> errors;
    // The handler receives the connection that failed as sender, so one handler could serve
    // several connections.
    c.OnErrorMessage = [&](TObject* sender, const std::string& text) {
        EXPECT_EQ(sender, &c);
        errors.push_back(text);
    };
    EXPECT_FALSE(c.CreateDatabase());
    EXPECT_EQ(errors,
              std::vector<std::string>{"CREATE DATABASE not implemented (TDBCCustomConnection)."});
    EXPECT_FALSE(c.GetConnected());
    EXPECT_EQ(c.CreateQuery(), nullptr);
    EXPECT_EQ(c.ServerInfo(), "");
}

// The server information begins with the version and, when the binding read
// it, the server's implementation in parentheses.
TEST(DBCCustomConnection, ServerInfoShowsTheImplementationAfterTheVersion) {
    struct Connected : TDBCCustomConnection {
        // With the base's own GetConnected, ServerInfo gives an empty string, as the test above
        // shows. Answering true here lets the text be built without a server.
        bool GetConnected() override { return true; }
    } c;
    c.SetDatabaseType(TDatabaseType::dbInterBase);
    // A reference into the connection's options, so the later change to ImplementationText is seen
    // by the next ServerInfo call without assigning anything back.
    TIBDatabaseOptions& db = c.IBServerOptions.DatabaseOptions();
    db.ServerVersionText = "LI-V3.0.11.33703 Firebird 3.0";
    // Only the head of the text is compared. ImplementationText is still unset here, so the line
    // must end right after the version, with no empty parentheses.
    EXPECT_TRUE(c.ServerInfo().starts_with("LI-V3.0.11.33703 Firebird 3.0\r\nDatabase name : "))
        << c.ServerInfo();
    db.ImplementationText = "Firebird/Linux/AMD/Intel/x64";
    EXPECT_TRUE(c.ServerInfo().starts_with(
        "LI-V3.0.11.33703 Firebird 3.0 (Firebird/Linux/AMD/Intel/x64)\r\nDatabase name : "))
        << c.ServerInfo();
}

TEST(DBCCustomConnection, ErrorWithoutHandlerGoesToTheErrorHook) {
    std::vector<std::string> hooked;
    // The hook is global and the lambda below captures a local vector by reference. The old hook
    // must be back before this test returns, or a later error would write to a dead vector.
    TErrorHookProc saved = ErrorHook;
    ErrorHook = [&](const std::string& text) { hooked.push_back(text); };
    TDBCCustomConnection c;
    c.DoError("boom");
    ErrorHook = saved;
    EXPECT_EQ(hooked, std::vector<std::string>{"boom"});
}

// Each option object gets a value of its own, so an object left out of Assign shows up as a failed
// line here. An option object added to the connection needs a line in both halves.
TEST(DBCCustomConnection, AssignCopiesTypesAndEveryOptionObject) {
    TDBCConnectionIBX from;
    from.ConnectionOptions.DatabaseName = "db";
    from.ConnectionOptions.Password = "pw";
    // Set in lower case and read back below as WIN1252: the character set name is held or returned
    // in upper case.
    from.IBServerOptions.SetDBCharSet("win1252");
    from.IBServerOptions.SQLDialect = 1;
    from.IBServerOptions.DatabaseOptions().ODSMajorVersion = 12;
    from.MySQLServerOptions.CharSet = "utf8";
    from.MSSQLServerOptions.SQLServerVersion = TMSSQLServerVersionType::st_MSSQL2017;
    from.ASAServerOptions.SQLServerVersion = TASAServerVersionType::st_ASA5;
    from.OracleServerOptions.SQLServerVersion = TOracleServerVersionType::st_Oracle_7x;
    from.PGSQLServerOptions.SQLServerVersion = TPGSQLServerVersionType::st_PostgreSQL_9x;

    TDBCCustomConnection to;
    to.Assign(from);
    EXPECT_EQ(to.DatabaseType(), TDatabaseType::dbInterBase);
    // The target is a plain base connection, yet it takes over the source's connection type, 1 for
    // the InterBase connection.
    EXPECT_EQ(to.ConnectionType(), 1);
    EXPECT_EQ(to.ConnectionOptions.DatabaseName, "db");
    EXPECT_EQ(to.ConnectionOptions.Password, "pw");
    EXPECT_EQ(to.IBServerOptions.DBCharSet(), "WIN1252");
    EXPECT_EQ(to.IBServerOptions.SQLDialect, 1);
    EXPECT_EQ(to.IBServerOptions.DatabaseOptions().ODSMajorVersion, 12);
    EXPECT_EQ(to.MySQLServerOptions.CharSet, "utf8");
    EXPECT_EQ(to.MSSQLServerOptions.SQLServerVersion, TMSSQLServerVersionType::st_MSSQL2017);
    EXPECT_EQ(to.ASAServerOptions.SQLServerVersion, TASAServerVersionType::st_ASA5);
    EXPECT_EQ(to.OracleServerOptions.SQLServerVersion, TOracleServerVersionType::st_Oracle_7x);
    EXPECT_EQ(to.PGSQLServerOptions.SQLServerVersion, TPGSQLServerVersionType::st_PostgreSQL_9x);

    // AssignTo is the same copy in the other direction, here carrying the name over a second hop.
    TDBCCustomConnection back;
    to.AssignTo(back);
    EXPECT_EQ(back.ConnectionOptions.DatabaseName, "db");

    // Connection options are not a connection, so both directions must throw instead of copying a
    // part.
    TConnectionOptions other;
    EXPECT_THROW(to.Assign(other), EConvertError);
    EXPECT_THROW(to.AssignTo(other), EConvertError);
}

TEST(DBCCustomConnection, FullDatabaseName) {
    struct Case {
        TDBCProtocol protocol;
        int port;
        const char* host;
        const char* full;
    };
    const Case cases[] = {
        {TDBCProtocol::ptTCP, 0, "", "/d/x.fdb"},
        {TDBCProtocol::ptTCP, 0, "srv", "srv:/d/x.fdb"},
        {TDBCProtocol::ptTCP, 3051, "srv", "srv/3051:/d/x.fdb"},
        {TDBCProtocol::ptSPX, 3051, "srv", "srv@/d/x.fdb"},
        {TDBCProtocol::ptNamedPipe, 0, "srv", "\\\\srv\\/d/x.fdb"},
    };
    TDBCConnectionIBX c;
    c.ConnectionOptions.DatabaseName = "/d/x.fdb";
    // One connection serves all the cases, so each pass sets protocol, port and host again; a
    // value left out would leak in from the case before.
    for (const Case& k : cases) {
        c.ConnectionOptions.Protocol = k.protocol;
        c.ConnectionOptions.Port = k.port;
        c.ConnectionOptions.HostName = k.host;
        EXPECT_EQ(c.FullDatabaseName(), k.full);
    }
    // The base class adds no host: with srv set, the path still comes back unchanged.
    TDBCCustomConnection plain;
    plain.ConnectionOptions.DatabaseName = "/d/x.fdb";
    plain.ConnectionOptions.HostName = "srv";
    EXPECT_EQ(plain.FullDatabaseName(), "/d/x.fdb");
}

// The server version a database's on-disk structure tells; a newer one than
// any known is taken for the newest known server.
TEST(ServerVersionFromODS, Mapping) {
    using V = TIBSQLServerVersionType;
    // Passed as the third argument and expected by none of the cases, so a version that came back
    // unmapped as this value would fail the comparison.
    const V keep = V::st_InterBase_6x;
    const struct {
        int major, minor;
        V version;
    } cases[] = {
        {12, 0, V::st_Firebird_30}, {11, 2, V::st_Firebird_25}, {11, 1, V::st_Firebird_21},
        {11, 0, V::st_Firebird_20}, {10, 1, V::st_FireBird_15}, {13, 0, V::st_Firebird_30},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServerVersionFromODS(c.major, c.minor, keep), c.version)
            << c.major << "." << c.minor;
}

TEST(DBCConnectionIBX, WithoutDatabase) {
    TDBCConnectionIBX c;
    // The name appears in parentheses after the class name in the messages below.
    c.Name = "Target";
    std::vector<std::string> errors;
    c.OnErrorMessage = [&](TObject*, const std::string& text) { errors.push_back(text); };
    EXPECT_FALSE(c.CreateDatabase());
    // Connecting without a database reports through the handler and returns, leaving the
    // connection closed. Together with CreateDatabase this makes the two equal messages.
    c.SetConnected(true);
    EXPECT_FALSE(c.GetConnected());
    EXPECT_EQ(errors,
              (std::vector<std::string>{"TDBCConnectionIBX(Target): Database not assigned.",
                                        "TDBCConnectionIBX(Target): Database not assigned."}));
    // Starting a transaction is stricter than connecting: it throws, and no transaction counts as
    // open afterwards.
    EXPECT_THROW(c.StartTransaction(), EDatabaseError);
    EXPECT_FALSE(c.InTransaction());
}

// The inner block destroys the database while the connection lives on. The connection must drop
// its pointer by then, since GetConnected would otherwise work from a dangling one.
TEST(DBCConnectionIBX, ForgetsADestroyedDatabase) {
    TDBCConnectionIBX c;
    {
        TIBDatabase db;
        c.SetDatabase(&db);
        EXPECT_EQ(c.Database(), &db);
    }
    EXPECT_EQ(c.Database(), nullptr);
    EXPECT_FALSE(c.GetConnected());
}

// The base connection knows of no server; an InterBase/Firebird server has
// the third dialect (64-bit integers among its forms) from InterBase 6 on,
// and a Firebird 3 every statement (each run on the test server:
// ConnectionIBXServerTest).
TEST(ServerCapabilities, ByVersion) {
    using C = TDBCServerCapability;
    using V = TIBSQLServerVersionType;
    TDBCCustomConnection base;
    EXPECT_TRUE(base.Capabilities().Empty());
    EXPECT_TRUE(base.ServerCapabilities().Empty());
    // The InterBase connection also reports no capabilities while it has no server to ask.
    TDBCConnectionIBX unconnected;
    EXPECT_TRUE(unconnected.ServerCapabilities().Empty());
    for (const V before : {V::st_InterBase_4x, V::st_InterBase_5x})
        EXPECT_TRUE(IBServerCapabilities(before).Empty()) << static_cast<int>(before);
    // Contains is used, not equality, so these versions may have further capabilities without
    // breaking the test. Firebird 3 below must equal the full set, so a capability added to that
    // set must hold for it as well.
    for (const V version : {V::st_InterBase_6x, V::st_FireBird_1x, V::st_Yaffil_1x,
                            V::st_FireBird_15, V::st_InterBase_7x, V::st_InterBase_75,
                            V::st_Firebird_20, V::st_Firebird_21, V::st_Firebird_25})
        EXPECT_TRUE(IBServerCapabilities(version).Contains(C::scDialect3))
            << static_cast<int>(version);
    EXPECT_EQ(IBServerCapabilities(V::st_Firebird_30), TDBCServerCapabilities::Full());
}

}  // namespace
