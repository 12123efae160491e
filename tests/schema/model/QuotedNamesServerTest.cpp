#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "schema/model/IdentifierQuoting.h"
#include "schema/model/Keywords.h"
#include "schema/model/TextHelpers.h"
#include "tests/support/TestSettings.h"

namespace dbc {
namespace {

namespace fs = std::filesystem;
using V = TIBSQLServerVersionType;

// A private folder that the server (another user) can write into.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "quoted-names-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        fs::permissions(path_, fs::perms::all);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// Runs isql on a script; the credentials travel in the environment, never in
// the script or the command line.
int RunIsql(const fs::path& script, std::string& output) {
    setenv("ISC_USER", "SYSDBA", 1);
    setenv("ISC_PASSWORD", testsupport::AdminPassword().c_str(), 1);
    const std::string command = "isql-fb -b -q -i '" + script.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    unsetenv("ISC_PASSWORD");
    if (!pipe)
        return -1;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        output.append(buf, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Creates a database in a private folder, runs the statements in it, drops
// it; returns isql's exit status and output.
int RunInFreshDatabase(const std::string& statements, std::string& output) {
    TempDir dir;
    const fs::path script = dir.Path() / "script.sql";
    {
        std::ofstream out(script, std::ios::binary);
        out << "SET SQL DIALECT 3;\n"
            << "CREATE DATABASE " << SingleQuoted("localhost:" + (dir.Path() / "x.fdb").string())
            << ";\n"
            << statements << "COMMIT;\nDROP DATABASE;\n";
    }
    return RunIsql(script, output);
}

std::string Quoted(const std::string& name) {
    std::string text;
    EXPECT_TRUE(IBQuoteIdentifier(name, V::st_Firebird_30, 3, text));
    return text;
}

// Names that need quotes under the rules of Firebird 3 (keywords, reserved
// words, mixed case, blanks, a double quote), and one that does not (DOMAIN
// is no keyword of Firebird 3), written through the quoting rule: the real
// server must create them with exactly these names.
TEST(QuotedNamesServerTest, Firebird3CreatesTableFromQuotedText) {
    const std::string table = "Order \"Lines\"";
    const std::vector<std::string> fields = {
        "ROWS",    "RETURN",      "OFFSET", "BOOLEAN", "Mixed",
        "QUO\"TE", "TRANSACTION", "DOMAIN", "_X",      "RDB$RECORD_VERSION"};
    std::string columns;
    for (const auto& f : fields) {
        if (!columns.empty())
            columns += ", ";
        columns += Quoted(f) + " INTEGER";
    }
    EXPECT_EQ(Quoted("DOMAIN"), "DOMAIN");
    EXPECT_EQ(Quoted(table), "\"Order \"\"Lines\"\"\"");

    std::ostringstream sql;
    sql << "CREATE TABLE " << Quoted(table) << " (" << columns << ");\n"
        << "COMMIT;\n"
        << "INSERT INTO " << Quoted(table) << " (" << Quoted("QUO\"TE") << ", " << Quoted("RETURN")
        << ") VALUES (7, 8);\n"
        << "SET HEADING OFF;\n"
        << "SELECT '<' || TRIM(RDB$FIELD_NAME) || '>' FROM RDB$RELATION_FIELDS"
        << " WHERE RDB$RELATION_NAME = " << SingleQuoted(table) << " ORDER BY RDB$FIELD_POSITION;\n"
        << "SELECT '#' || (" << Quoted("QUO\"TE") << " + " << Quoted("RETURN") << ") FROM "
        << Quoted(table) << ";\n";
    std::string output;
    ASSERT_EQ(RunInFreshDatabase(sql.str(), output), 0) << output;
    std::size_t at = 0;
    for (const auto& f : fields) {
        at = output.find("<" + f + ">", at);
        EXPECT_NE(at, std::string::npos) << f << " in\n" << output;
    }
    EXPECT_NE(output.find("#15"), std::string::npos) << output;
}

// The words of the keyword table that the Firebird 3 rules write without
// quotes are accepted as plain names by the real server.
TEST(QuotedNamesServerTest, Firebird3AcceptsTheWordsLeftUnquoted) {
    std::set<std::string> plain;
    for (const auto& k : IBKeywordTable())
        if (!IBNameNeedsQuotes(k.Word, V::st_Firebird_30))
            plain.insert(k.Word);
    EXPECT_EQ(plain.size(), 51u);
    std::string columns;
    for (const auto& w : plain)
        columns += (columns.empty() ? "" : ", ") + w + " INTEGER";
    std::string output;
    EXPECT_EQ(RunInFreshDatabase("CREATE TABLE PLAIN_WORDS (" + columns + ");\n", output), 0)
        << output;
}

}  // namespace
}  // namespace dbc
