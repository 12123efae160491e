// The server information of the servers other than InterBase/Firebird comes
// from each server's own catalogue queries: the texts they are asked and the
// lines their answers make.
#include <gtest/gtest.h>

#include "tests/schema/extract/FakeConnection.h"

using namespace dbc;

namespace {

// One server type with the rows its queries get and the whole text expected from them. The answers
// are keyed by the start of the query, so the rest of a long catalogue query can change without
// touching the table.
struct InfoCase {
    TDatabaseType type;
    std::vector<std::pair<std::string, std::vector<fake::Row>>> answers;  // by query text start
    std::string expected;
};

TEST(ServerInfo, EveryServerTypeDescribesItself) {
    using R = std::vector<fake::Row>;
    // Two shapes of output occur. MySQL, PostgreSQL and Oracle give bare values, Oracle one line
    // for each row. ASA and MSSQL write each column as name, colon, value, so a Version column
    // holding 15.0 becomes "Version: 15.0". ASE mixes them: its unnamed version column is written
    // bare, its database columns with names. Every line ends in CR LF, the last one included.
    const std::vector<InfoCase> cases = {
        {TDatabaseType::dbMySQL,
         {{"Select version()", R{{{"version()", "10.11.6-MariaDB"}}}}},
         "MySQL 10.11.6-MariaDB\r\n"},
        {TDatabaseType::dbPostgreSQL,
         {{"select version()", R{{{"version", "PostgreSQL 15.5 on x86_64"}}}}},
         "PostgreSQL 15.5 on x86_64\r\n"},
        {TDatabaseType::dbOracle,
         {{"select * from v$version",
           R{{{"BANNER", "Oracle Database 19c"}}, {{"BANNER", "PL/SQL Release 19.0"}}}}},
         "Oracle Database 19c\r\nPL/SQL Release 19.0\r\n"},
        {TDatabaseType::dbSybaseASA,
         {{"select xp_msver(", R{{{"Product", "SQL Anywhere"},
                                  {"Version", "17.0.10"},
                                  {"Company", "Maker"},
                                  {"Description", "Server"},
                                  {"Copyright", "(c)"},
                                  {"Trademarks", "tm"},
                                  {"Language", "EN"}}}}},
         "Product: SQL Anywhere\r\nVersion: 17.0.10\r\nCompany: Maker\r\nDescription: "
         "Server\r\nCopyright: (c)\r\nTrademarks: tm\r\nLanguage: EN\r\n"},
        {TDatabaseType::dbMSSQL,
         {{"select left(@@version", R{{{"Product", "SQL Server 2019"},
                                       {"Edition", "Express"},
                                       {"Version", "15.0"},
                                       {"ProductLevel", "RTM"},
                                       {"Collation", "Latin1_General_CI_AS"},
                                       {"Language", "us_english"}}}},
          {"select d.name as [Database]", R{{{"Database", "POS"},
                                             {"Owner", "sa"},
                                             {"SizeMB", "16"},
                                             {"Created", "2026-01-02"},
                                             {"Options", "MULTI_USER, FULL, ONLINE"}}}}},
         "Product: SQL Server 2019\r\nEdition: Express\r\nVersion: 15.0\r\nProductLevel: "
         "RTM\r\nCollation: Latin1_General_CI_AS\r\nLanguage: us_english\r\nDatabase: "
         "POS\r\nOwner: sa\r\nSizeMB: 16\r\nCreated: 2026-01-02\r\nOptions: MULTI_USER, FULL, "
         "ONLINE\r\n"},
        {TDatabaseType::dbSybaseASE,
         {{"select @@version", R{{{"", "Adaptive Server 16.0"}}}},
          {"select d.name as [Database]", R{{{"Database", "pos"},
                                             {"SizeMB", "40"},
                                             {"Owner", "sa"},
                                             {"Created", "2026-01-02"},
                                             {"Status", "12"}}}}},
         "Adaptive Server 16.0\r\nDatabase: pos\r\nSizeMB: 40\r\nOwner: sa\r\nCreated: "
         "2026-01-02\r\nStatus: 12\r\n"},
    };
    for (const InfoCase& c : cases) {
        fake::Server server;
        // Plays the server: it gets the query text and returns the rows for it. Capturing the case
        // by reference is sound because server and connection both end within the same pass of the
        // loop.
        server.Rows = [&c](const std::string& sql) {
            // The first matching start wins, so where one start is the beginning of another, the
            // longer must be listed first.
            for (const auto& [start, rows] : c.answers)
                if (sql.starts_with(start))
                    return rows;
            // A query the table doesn't foresee fails the test but still gets an empty result, so
            // the run goes on and the text comparison reports as well.
            ADD_FAILURE() << "unexpected query: " << sql;
            return std::vector<fake::Row>{};
        };
        // The server is declared before the connection that refers to it, and so is destroyed
        // after it.
        fake::Connection connection(server);
        connection.SetDatabaseType(c.type);
        // Asked before connecting, the information is empty.
        EXPECT_EQ(connection.ServerInfo(), "") << "not connected";
        connection.SetConnected(true);
        EXPECT_EQ(connection.ServerInfo(), c.expected);
        // One opened query for each answer: two for MSSQL and ASE, one for the others. The count
        // also shows that the call before connecting opened none and that no query ran twice.
        EXPECT_EQ(server.Opened.size(), c.answers.size());
    }
}

// A server type without catalogue queries of its own has nothing to say.
TEST(ServerInfo, AServerWithoutQueriesGivesNothing) {
    // No Rows callback is set, since no query may arrive; the last check confirms that the empty
    // text comes from not asking, not from an empty answer.
    fake::Server server;
    fake::Connection connection(server);
    connection.SetDatabaseType(TDatabaseType::dbParadox);
    connection.SetConnected(true);
    EXPECT_EQ(connection.ServerInfo(), "");
    EXPECT_TRUE(server.Opened.empty());
}

}  // namespace
