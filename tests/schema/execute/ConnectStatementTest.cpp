/*
 * Checks how TIBSQLExec::ParseConnectStatement takes a CONNECT text apart into the database, user,
 * password and role of ConnectionOptions. One test runs a table of texts, each on a new executor.
 * The other feeds the parser what TIBServerOptions::ConnectStatement writes and expects the same
 * four values back.
 */
#include <gtest/gtest.h>

#include "schema/execute/IBSQLExec.h"

using namespace dbc;

namespace {

struct ParseCase {
    const char* text;
    const char* database;
    const char* user;
    const char* password;
    const char* role;
};

TEST(ParseConnectStatement, Cases) {
    const ParseCase cases[] = {
        {"CONNECT 'h:/d/x.fdb' USER 'SYSDBA' PASSWORD 'pw'", "h:/d/x.fdb", "SYSDBA", "pw", ""},
        {"connect 'x.fdb' user 'U' password 'pw' role 'R';", "x.fdb", "U", "pw", "R"},
        {"CONNECT \"x.fdb\" PASSWORD 'pw'", "x.fdb", "", "pw", ""},
        {"CONNECT h:/d/x.fdb USER SYSDBA PASSWORD pw;", "h:/d/x.fdb", "SYSDBA", "pw", ""},
        {"CONNECT 'x.fdb' /* USER 'no' */ ROLE 'R'", "x.fdb", "", "", "R"},
        {"CONNECT", "", "", "", ""},
    };
    for (const ParseCase& k : cases) {
        TIBSQLExec exec;
        // A role left from before must go: four of the six texts name no role and expect an empty
        // one.
        exec.ConnectionOptions.RoleName = "stale";
        exec.ParseConnectStatement(k.text);
        EXPECT_EQ(exec.ConnectionOptions.DatabaseName, k.database) << k.text;
        EXPECT_EQ(exec.ConnectionOptions.UserName, k.user) << k.text;
        EXPECT_EQ(exec.ConnectionOptions.Password, k.password) << k.text;
        EXPECT_EQ(exec.ConnectionOptions.RoleName, k.role) << k.text;
    }
}

// What ConnectStatement writes (inner quotes doubled) reads back unchanged.
TEST(ParseConnectStatement, RoundTripsQuotes) {
    TConnectionOptions written;
    written.DatabaseName = "/d/it's.fdb";
    // Written out, this becomes 'O'' PASSWORD ''x'. A reader that ended the literal at the first
    // quote would take the word PASSWORD for the next clause.
    written.UserName = "O' PASSWORD 'x";
    written.Password = "a''b 'c ROLE 'd";
    written.RoleName = "R'";
    TIBServerOptions options;
    TIBSQLExec exec;
    exec.ParseConnectStatement(options.ConnectStatement(written));
    EXPECT_EQ(exec.ConnectionOptions.DatabaseName, written.DatabaseName);
    EXPECT_EQ(exec.ConnectionOptions.UserName, written.UserName);
    EXPECT_EQ(exec.ConnectionOptions.Password, written.Password);
    EXPECT_EQ(exec.ConnectionOptions.RoleName, written.RoleName);
}

}  // namespace
