// The server's own dump of a database, used as the master against a
// database of another structure with rows: the change script brings that
// database exactly to the dump's structure and leaves its rows as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ExampleScripts.h"
#include "tests/support/FillRows.h"
#include "tests/support/FivePercentMaster.h"
#include "tests/support/Isql.h"
#include "tests/support/IsqlScript.h"
#include "tests/support/SchemaRoundTrip.h"
#include "tests/support/ScratchDatabase.h"

namespace dbc {
namespace {

// The number of rows of a table and a sum of one hash per row, so that the
// order the server returns them in does not matter.
struct TableRows {
    std::int64_t count = 0;
    std::uint64_t checksum = 0;
    bool operator==(const TableRows&) const = default;
};

std::string Quoted(const std::string& name) {
    std::string q = "\"";
    for (char ch : name)
        q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return q + "\"";
}

// Every stored column of every table of `database`, by table.
std::map<std::string, std::vector<std::string>> StoredColumns(const std::string& database) {
    testsupport::LiveSide side(database);
    side.connection.SetConnected(true);
    std::map<std::string, std::vector<std::string>> columns;
    auto q = side.connection.CreateQuery();
    q->SQL()->SetText(
        "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME) "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$RELATIONS R "
        "ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL "
        "AND F.RDB$COMPUTED_BLR IS NULL "
        "ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_NAME");
    q->Open();
    for (; !q->Eof(); q->Next())
        columns[q->Fields()->Fields(0)->AsString()].push_back(q->Fields()->Fields(1)->AsString());
    q->Close();
    side.connection.SetConnected(false);
    return columns;
}

// The rows of each table in `columns`, read through those columns only.
std::map<std::string, TableRows> RowsOf(
    const std::string& database, const std::map<std::string, std::vector<std::string>>& columns) {
    testsupport::LiveSide side(database);
    side.connection.SetConnected(true);
    std::map<std::string, TableRows> rows;
    for (const auto& [table, names] : columns) {
        std::string select;
        for (const std::string& n : names)
            select += (select.empty() ? "" : ", ") + Quoted(n);
        auto q = side.connection.CreateQuery();
        q->SQL()->SetText("SELECT " + select + " FROM " + Quoted(table));
        q->Open();
        TableRows& r = rows[table];
        for (; !q->Eof(); q->Next()) {
            std::string row;
            for (int i = 0; i < q->Fields()->Count(); ++i) {
                const TDBCField* f = q->Fields()->Fields(i);
                row += f->IsNull() ? std::string("\x01") : f->AsString();
                row += '\x1f';
            }
            ++r.count;
            r.checksum += std::hash<std::string>{}(row);
        }
        q->Close();
    }
    side.connection.SetConnected(false);
    return rows;
}

// The generated script and the same script with about 5 % changed: the
// changed one dumped as the master against the plain one, and the other way
// round (what the master drops goes, the rows of what it keeps stay).
struct DumpAsMaster : ::testing::TestWithParam<bool> {};

TEST_P(DumpAsMaster, BringsADatabaseOfAnotherStructureToTheDumpWithItsRows) {
    const std::string generated = testsupport::AsIsqlDumpsIt(
        testsupport::Generated("--tables 60 --seed 1 --charset WIN1252"));
    ASSERT_FALSE(generated.empty());
    const std::string edited = testsupport::MakeFivePercentMaster(generated).text;
    const bool editedIsMaster = GetParam();
    testsupport::ScratchDatabase target{"WIN1252", "target.fdb"};
    testsupport::ScratchDatabase master{"WIN1252", "master.fdb"};
    {
        const auto run =
            testsupport::RunIsqlScript(target.Name(), editedIsMaster ? generated : edited);
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
        const auto fill =
            testsupport::RunIsqlScript(target.Name(), testsupport::FillRowsScript(300, 10));
        ASSERT_EQ(fill.ExitCode, 0) << fill.Output;
    }
    {
        const auto run =
            testsupport::RunIsqlScript(master.Name(), editedIsMaster ? edited : generated);
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
    }
    const std::string dump = master.FolderPath() + "/dump.sql";
    {
        const testsupport::IsqlRun run =
            testsupport::RunAsAdmin({"isql-fb", "-x", "-ch", "WIN1252", "-o", dump, master.Name()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }

    // The rows of the columns both sides have.
    auto columns = StoredColumns(target.Name());
    const auto kept = StoredColumns(master.Name());
    std::erase_if(columns, [&](const auto& table) { return !kept.contains(table.first); });
    for (auto& [table, names] : columns)
        std::erase_if(names, [&](const std::string& n) {
            return std::find(kept.at(table).begin(), kept.at(table).end(), n) ==
                   kept.at(table).end();
        });
    const auto before = RowsOf(target.Name(), columns);
    std::int64_t total = 0;
    for (const auto& [table, r] : before)
        total += r.count;
    ASSERT_GT(total, 1000);

    {
        testsupport::ScriptSession s(target.Name(), dump);
        ASSERT_EQ(s.c->Run(), "");
        const std::string script = s.c->Script();
        EXPECT_FALSE(s.c->Changes().empty());
        EXPECT_TRUE(s.c->exec.ExecuteScript()) << script;
        EXPECT_EQ(s.c->errors, std::vector<std::string>{}) << script;
    }
    testsupport::ExpectTheScriptChangesNothing(dump, target.Name());
    EXPECT_EQ(testsupport::ExtractDdl(target.Name()), testsupport::ExtractDdl(master.Name()));
    EXPECT_EQ(RowsOf(target.Name(), columns), before);
}

INSTANTIATE_TEST_SUITE_P(BothWays, DumpAsMaster, ::testing::Values(true, false),
                         [](const auto& info) {
                             return std::string(info.param ? "TheChangedOneAsMaster"
                                                           : "ThePlainOneAsMaster");
                         });

}  // namespace
}  // namespace dbc
