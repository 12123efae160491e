/*
 * Checks the MySQL connection wrapper against a running server: typed reads of a row, statements
 * that return no rows, and errors that carry a code and a text. The fixture connects and builds a
 * scratch table before each of its tests and drops it afterwards. Failed connects are tested
 * without the fixture, since they need a connection object that never opens.
 */
#include "platform/mysql/MySqlConnection.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/mysql/MySqlError.h"
#include "tests/support/TestSettings.h"

namespace {

// Returned by value, so a caller can spoil one setting, such as the password or the port, without
// affecting other cases.
mysql::ConnectParams Cloud() {
    mysql::ConnectParams p;
    p.host = "127.0.0.1";
    p.port = 57306;
    p.database = "travendel";
    p.user = "usuario";
    p.password = testsupport::CloudPassword();
    p.connectTimeoutSeconds = 5;
    return p;
}

// A port on 127.0.0.1 that nothing listens on: bound, then released.
unsigned ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    bind(fd, reinterpret_cast<sockaddr*>(&a), len);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

class MySqlConnectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        db_.Connect(Cloud());
        // A run that ended before its TearDown may have left a table of this name, and the CREATE
        // would then fail.
        db_.Query("DROP TABLE IF EXISTS " + table_);
        db_.Query("CREATE TABLE " + table_ +
                  " (Id INT NOT NULL, Versao VARCHAR(20), Tamanho_Exe BIGINT, Nota VARCHAR(10))");
    }
    void TearDown() override {
        // TearDown also runs when SetUp has failed, so there may be no connection to drop the
        // table on.
        if (db_.Connected())
            db_.Query("DROP TABLE IF EXISTS " + table_);
    }

    // The process id keeps test processes running at the same time out of each other's table.
    std::string table_ = "QV_SCRATCH_" + std::to_string(getpid());
    mysql::Connection db_;
};

TEST_F(MySqlConnectionTest, FirstRowIsReadByNameAsIntegerAndText) {
    // 5000000000 is above 2147483647, the largest 32-bit integer: AsInt64 must return it and
    // AsInteger must raise instead of cutting it.
    db_.Query("INSERT INTO " + table_ +
              " VALUES (1, '2024.11.3', 5000000000, NULL), (2, 'x', 7, 'n')");
    mysql::Result r = db_.Query("SELECT * FROM " + table_ + " ORDER BY Id");
    EXPECT_EQ(r.RowCount(), 2u);
    ASSERT_TRUE(r.Next());
    // Column names are found whatever their case: ID here stands for the column created as Id.
    EXPECT_EQ(r.AsInteger("ID"), 1);
    EXPECT_EQ(r.AsString("versao"), "2024.11.3");
    EXPECT_EQ(r.AsInt64("TAMANHO_EXE"), 5000000000);
    EXPECT_THROW(r.AsInteger("TAMANHO_EXE"), mysql::Error);  // does not fit
    EXPECT_TRUE(r.IsNull("Nota"));
    EXPECT_EQ(r.AsString("Nota"), "");
    // Text that merely begins with digits is not accepted as a number; 2024 must not come back
    // from '2024.11.3'.
    EXPECT_THROW(r.AsInteger("Versao"), mysql::Error);
    EXPECT_THROW(r.AsString("missing"), mysql::Error);
    ASSERT_TRUE(r.Next());
    // Column indexes count from zero, so 3 is Nota, the fourth column.
    EXPECT_EQ(r.AsString(3), "n");
    EXPECT_FALSE(r.Next());
}

TEST_F(MySqlConnectionTest, StatementsWithoutRowsGiveAnEmptyResult) {
    mysql::Result r = db_.Query("INSERT INTO " + table_ + " (Id) VALUES (3)");
    // An INSERT still yields a Result, with no columns, and Next may be called on it and returns
    // false.
    EXPECT_EQ(r.FieldCount(), 0u);
    EXPECT_FALSE(r.Next());
}

TEST_F(MySqlConnectionTest, ServerErrorsCarryTheServersText) {
    try {
        db_.Query("SELECT * FROM QV_NO_SUCH_TABLE");
        FAIL() << "no error";
    } catch (const mysql::Error& e) {
        EXPECT_NE(std::string(e.what()).find("QV_NO_SUCH_TABLE"), std::string::npos) << e.what();
        // 1146 is MySQL's code for a table that does not exist.
        EXPECT_EQ(e.Code(), 1146u);
    }
}

TEST(MySqlConnect, FailuresRaiseWithTheServersText) {
    struct Case {
        const char* what;
        mysql::ConnectParams params;
        const char* text;
    } cases[] = {
        {"wrong password", Cloud(), "Access denied for user 'usuario'"},
        {"closed port", Cloud(), "Can't connect"},
    };
    // Both cases start from working settings and have one thing broken, so the expected text can
    // only come from that.
    cases[0].params.password = "wrong-password";
    cases[1].params.port = ClosedPort();
    for (const Case& c : cases) {
        mysql::Connection db;
        try {
            db.Connect(c.params);
            // ADD_FAILURE records the failure and lets the loop go on; FAIL would return and skip
            // the other case.
            ADD_FAILURE() << c.what << ": connected";
        } catch (const mysql::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos)
                << c.what << ": " << e.what();
            EXPECT_NE(e.Code(), 0u);
        }
        EXPECT_FALSE(db.Connected());
        // After a failed connect the object must refuse queries with an exception of its own type.
        EXPECT_THROW(db.Query("SELECT 1"), mysql::Error);
    }
}

}  // namespace
