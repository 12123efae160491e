/*
 * Checks the scanner that turns named parameters in an SQL text into question marks and, on
 * request, collects their names in a list. A table of texts covers quoting, doubled colons and
 * colons that are no parameters; a second test covers calls that leave the list alone or pass
 * none.
 */
#include <gtest/gtest.h>

#include "schema/connect/SQLParamScanner.h"

using namespace dbc;

namespace {

// The names are in order of appearance, and a name used twice is listed twice, once for each
// question mark.
struct ScanCase {
    const char* sql;
    const char* text;
    std::vector<std::string> names;
};

TEST(SQLParamScanner, Cases) {
    // What stands beside the colon decides. T.A:B keeps its colon after a letter, 10:30 keeps it
    // before a digit, but 1:A becomes 1?. A doubled colon shrinks to one and yields no name.
    const ScanCase cases[] = {
        {"select * from T where A = :A and B = ':x'",
         "select * from T where A = ? and B = ':x'",
         {"A"}},
        {"X::Y", "X:Y", {}},
        {"select 10:30 from T", "select 10:30 from T", {}},
        {"select T.A:B from T", "select T.A:B from T", {}},
        {"where A=:A1 and B=(:B_2)", "where A=? and B=(?)", {"A1", "B_2"}},
        {"update T set A = :A where B = :A", "update T set A = ? where B = ?", {"A", "A"}},
        {"select \":no\", `:no` from T", "select \":no\", `:no` from T", {}},
        {"where A = :\"my name\" + 1", "where A = ? + 1", {"my name"}},
        {":A at the start", ":A at the start", {}},
        {"1:A", "1?", {"A"}},
        {"A = : B", "A = : B", {}},
        {"A = :", "A = :", {}},
        {"A=:P\r\nand B=:Q;", "A=?\r\nand B=?;", {"P", "Q"}},
        {"select ':a'':b' from T where X = :X", "select ':a'':b' from T where X = ?", {"X"}},
    };
    for (const ScanCase& c : cases) {
        TDBCParams params;
        // A scan that creates parameters must first empty the list; cases without names would
        // otherwise still show this entry.
        params.Add("stale");
        EXPECT_EQ(ScanSQLParams(c.sql, true, &params), c.text) << c.sql;
        std::vector<std::string> names;
        for (int i = 0; i < params.Count(); ++i)
            names.push_back(params.Items(i)->Name);
        EXPECT_EQ(names, c.names) << c.sql;
    }
}

TEST(SQLParamScanner, WithoutCreateTheParametersStay) {
    TDBCParams params;
    params.Add("KEEP");
    EXPECT_EQ(ScanSQLParams("A = :B", false, &params), "A = ?");
    // Stops the test here if the list was changed, since the next line indexes its first item.
    ASSERT_EQ(params.Count(), 1);
    EXPECT_EQ(params.Items(0)->Name, "KEEP");
    // Asking for creation with no list is allowed: the text is still rewritten.
    EXPECT_EQ(ScanSQLParams("A = :B", true, nullptr), "A = ?");
}

}  // namespace
