// Grants of a reference script on the real server: however the script splits
// or joins its GRANT statements, they compare as the database keeps them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/schema/extract/ScriptMaster.h"

namespace dbc {
namespace {

struct ScriptGrants : ScriptMaster {};

const char* const kTables = "CREATE TABLE T (A INTEGER, B INTEGER);\nCREATE TABLE S (C INTEGER);\n";

// U1 holds UPDATE with grant option beside plain SELECT and INSERT, so the option must stay tied
// to its own privilege. The columns of REFERENCES are given as (B, A) to show that their order
// makes no difference.
const char* const kJoined =
    "GRANT SELECT, INSERT ON T TO U1;\n"
    "GRANT UPDATE (A, B) ON T TO U1 WITH GRANT OPTION;\n"
    "GRANT SELECT, UPDATE (A), REFERENCES (B, A) ON T TO U2;\n"
    "GRANT ALL ON S TO ROLE_LESS;\n";

// The same rights as kJoined, one by one and in another order. ALL on S is spelled out as its five
// privileges over two statements, and the last line repeats a grant already given, which must not
// count twice.
const char* const kSplit =
    "GRANT UPDATE (B) ON T TO U1 WITH GRANT OPTION;\n"
    "GRANT SELECT ON T TO U1;\n"
    "GRANT REFERENCES (A) ON T TO U2;\n"
    "GRANT UPDATE (A) ON T TO U1 WITH GRANT OPTION;\n"
    "GRANT INSERT ON T TO U1;\n"
    "GRANT SELECT ON T TO U2;\n"
    "GRANT UPDATE (A) ON T TO U2;\n"
    "GRANT REFERENCES (B) ON T TO U2;\n"
    "GRANT SELECT, INSERT ON S TO ROLE_LESS;\n"
    "GRANT UPDATE, DELETE, REFERENCES ON S TO ROLE_LESS;\n"
    "GRANT SELECT ON T TO U1;\n";

TEST_F(ScriptGrants, SplitAndJoinedGrantsCompareEqualToTheDatabase) {
    Create();
    Load(std::string(kTables) + kJoined, "WIN1252");
    ExpectNoChanges(Write("joined.sql", std::string(kTables) + kJoined));
    ExpectNoChanges(Write("split.sql", std::string(kTables) + kSplit));
}

TEST_F(ScriptGrants, AColumnPrivilegeLessIsRevokedAlone) {
    Create();
    Load(std::string(kTables) + kJoined, "WIN1252");
    std::string master = std::string(kTables) + kSplit;
    const std::string dropped = "GRANT REFERENCES (A) ON T TO U2;\n";
    // The text has to match a line of kSplit exactly: if find returned npos, erase would throw
    // std::out_of_range.
    master.erase(master.find(dropped), dropped.size());
    auto s = Compare(Write("master.sql", master));
    EXPECT_EQ(s->failure, "");
    // The database has REFERENCES on A and B, the master just on B. The whole column list is
    // revoked and B granted again, while SELECT and UPDATE (A) of U2 stay untouched.
    EXPECT_EQ(s->c->Changes(), (std::vector<std::string>{"REVOKE REFERENCES (A, B) ON T FROM U2",
                                                         "GRANT REFERENCES (B) ON TABLE T TO U2"}))
        << s->c->Script();
}

}  // namespace
}  // namespace dbc
