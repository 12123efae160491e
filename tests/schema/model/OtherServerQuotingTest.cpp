/*
 * Pins down the word tables of the servers other than InterBase/Firebird and the way names are
 * written for them. The first tests look at the size, ends, duplicates and lookup codes of the
 * tables. The quoting tests then send names through QuoteIdentifier by way of the Quote helper,
 * where the server type, the characters of the name and the reserved words decide the result. A
 * name that cannot be written comes back unchanged, with the reason in the error string.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "schema/model/OtherServerIdentifiers.h"
#include "schema/model/QuoteIdentifier.h"

namespace dbc {
namespace {

using D = TDatabaseType;

// The version and the 3 are the same for each call, so results in this file differ only by server
// type and name.
std::string Quote(D type, const std::string& name, std::string* error = nullptr) {
    return QuoteIdentifier(name, type, TIBSQLServerVersionType::st_Firebird_30, 3, error);
}

// Size, First and Last are written by hand and not derived from Table, so a word lost at either
// end or in the middle is noticed.
struct TableShape {
    const char* Server;
    TWordTable Table;
    std::size_t Size;
    const char* First;
    const char* Last;
};

TEST(OtherServerKeywordsTest, TablesHaveTheirSizesAndEnds) {
    const TableShape shapes[] = {
        {"ASA keywords", ASAKeywords(), 125, "ADD", "WORK"},
        {"ASA reserved", ASAReservedWords(), 105, "BACKUP", "WRITETEXT"},
        {"MySQL keywords", MySQLKeywords(), 76, "ADD", "_<charset>"},
        {"MySQL reserved", MySQLReservedWords(), 215, "ADD", "FIELD"},
        {"DB2 keywords", DB2Keywords(), 82, "ADD", "YEARS"},
        {"MSSQL keywords", MSSQLKeywords(), 194, "ADD", "<GE>"},
        {"MSSQL reserved", MSSQLReservedWords(), 174, "ADD", "WRITETEXT"},
        {"local SQL keywords", LocalSQLKeywords(), 215, "IACTIVE", "YEAR"},
        {"PostgreSQL keywords", PGSQLKeywords(), 96, "ALL", "::"},
        {"Oracle keywords", OracleKeywords(), 112, "ACCESS", "WITH"},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.Server);
        // Has to be an ASSERT: front() and back() below must not run on an empty table.
        ASSERT_EQ(shape.Table.size(), shape.Size);
        EXPECT_STREQ(shape.Table.front(), shape.First);
        EXPECT_STREQ(shape.Table.back(), shape.Last);
        // The set drops repeats, so equal sizes mean that no word stands twice. The 76 MySQL
        // keywords, for instance, must give 76 different strings.
        std::set<std::string> distinct(shape.Table.begin(), shape.Table.end());
        EXPECT_EQ(distinct.size(), shape.Size);
    }
    // These fix positions near the end, where entries such as "_<charset>" and "::" follow the
    // words. ZEROFILL at 74 leaves one entry after it in a table of 76, WITH at 185 leaves eight
    // of 194, and WITH at 92 leaves three of 96.
    EXPECT_STREQ(MySQLKeywords()[74], "ZEROFILL");
    EXPECT_STREQ(MSSQLKeywords()[185], "WITH");
    EXPECT_STREQ(PGSQLKeywords()[92], "WITH");
}

TEST(OtherServerKeywordsTest, EveryWordHasACodeOtherThanOne) {
    for (TWordTable table : {ASAKeywords(), MySQLKeywords(), DB2Keywords(), MSSQLKeywords(),
                             LocalSQLKeywords(), PGSQLKeywords(), OracleKeywords()})
        for (const char* word : table)
            EXPECT_GT(WordTableCode(table, word), 29) << word;
    // The lookup ignores case, and a name that is not in the table gives 1.
    EXPECT_EQ(MySQLKeywordCode("zerofill"), MySQLKeywordCode("ZEROFILL"));
    EXPECT_GT(MySQLKeywordCode("Select"), 29);
    EXPECT_EQ(MySQLKeywordCode("CLIENTES"), 1);
    EXPECT_EQ(MySQLKeywordCode("FIELD"), 1);  // reserved, but no word of the keyword table
}

// Written is the whole expected text with its quotes; for a name that stays bare it repeats Name.
// Both are C strings, so a name with a NUL inside cannot be listed here and is tested separately.
struct QuoteCase {
    D Type;
    const char* Name;
    const char* Written;
};

// A closing quote mark inside a name is doubled: A`B becomes `A``B` for MySQL, and A]B becomes
// [A]]B] for MSSQL, where the opening bracket has no such case. Digits count differently too:
// MySQL quotes 1999 but not 1999A, while MSSQL already brackets 1ST for its first character.
TEST(OtherServerQuotingTest, EachServerWritesNamesItsWay) {
    const QuoteCase cases[] = {
        // MySQL: lower-case letters or a reserved word ask for back quotes.
        {D::dbMySQL, "Clientes", "`Clientes`"},
        {D::dbMySQL, "CLIENTES", "CLIENTES"},
        {D::dbMySQL, "SELECT", "`SELECT`"},
        {D::dbMySQL, "FIELD", "`FIELD`"},
        {D::dbMySQL, "ZEROFILL", "`ZEROFILL`"},
        {D::dbMySQL, "MY TABLE", "`MY TABLE`"},
        {D::dbMySQL, "A`B", "`A``B`"},
        {D::dbMySQL, "1999", "`1999`"},
        {D::dbMySQL, "1999A", "1999A"},
        {D::dbMySQL, "", ""},
        // MSSQL: brackets; an operator name stays bare.
        {D::dbMSSQL, "Order Details", "[Order Details]"},
        {D::dbMSSQL, "Clientes", "Clientes"},
        {D::dbMSSQL, "#temp", "#temp"},
        {D::dbMSSQL, "1ST", "[1ST]"},
        {D::dbMSSQL, "A@B", "A@B"},
        {D::dbMSSQL, "select", "[select]"},
        {D::dbMSSQL, "WRITETEXT", "[WRITETEXT]"},
        {D::dbMSSQL, "<> X", "<> X"},
        {D::dbMSSQL, "A]B", "[A]]B]"},
        {D::dbMSSQL, "\xC9LAN", "\xC9LAN"},
        {D::dbMSSQL, "", ""},
        // PostgreSQL: bare names are lower case.
        {D::dbPostgreSQL, "clientes", "clientes"},
        {D::dbPostgreSQL, "CLIENTES", "\"CLIENTES\""},
        {D::dbPostgreSQL, "_a$1", "_a$1"},
        {D::dbPostgreSQL, "user", "\"user\""},
        {D::dbPostgreSQL, "a\"b", "\"a\"\"b\""},
        {D::dbPostgreSQL, "", ""},
        // ASA: keywords and reserved words come out upper-cased in quotes.
        {D::dbSybaseASA, "select", "\"SELECT\""},
        {D::dbSybaseASA, "backup", "\"BACKUP\""},
        {D::dbSybaseASA, "My Table", "\"My Table\""},
        {D::dbSybaseASA, "clientes", "clientes"},
        {D::dbSybaseASA, "@var", "@var"},
        {D::dbSybaseASA, "1st", "\"1st\""},
        {D::dbSybaseASA, "a\"b", "\"a\"\"b\""},
        {D::dbSybaseASA, "", ""},
        // DB2: upper-case names with A-Z first.
        {D::dbDB2, "CLIENTES", "CLIENTES"},
        {D::dbDB2, "Clientes", "\"Clientes\""},
        {D::dbDB2, "YEARS", "\"YEARS\""},
        {D::dbDB2, "A@#$_1", "A@#$_1"},
        {D::dbDB2, "_A", "\"_A\""},
        // Oracle: like DB2, without "@".
        {D::dbOracle, "CLIENTES", "CLIENTES"},
        {D::dbOracle, "A@B", "\"A@B\""},
        {D::dbOracle, "number", "\"number\""},
        {D::dbOracle, "NUMBER", "\"NUMBER\""},
        {D::dbOracle, "A#$_9", "A#$_9"},
        // Paradox and dBASE: keywords, and names the server cannot read bare.
        {D::dbParadox, "Clientes", "Clientes"},
        {D::dbParadox, "year", "\"year\""},
        {D::dbDBASE, "IACTIVE", "\"IACTIVE\""},
        {D::dbDBASE, "MY TABLE", "\"MY TABLE\""},
        {D::dbDBASE, "1ST", "\"1ST\""},
        {D::dbParadox, "A\"B", "\"A\"\"B\""},
        // Types without a rule of their own.
        {D::dbAbstract, "my table", "my table"},
        {D::dbSybaseASE, "select", "select"},
        {D::dbPervasiveSQL, "A B", "A B"},
        {D::dbMSAccess, "A B", "A B"},
    };
    for (const auto& c : cases) {
        // A new string for each case, so a message from one name cannot be blamed on the next.
        std::string error;
        EXPECT_EQ(Quote(c.Type, c.Name, &error), c.Written)
            << "type " << static_cast<int>(c.Type) << ", name " << c.Name;
        EXPECT_EQ(error, "") << c.Name;
    }
}

TEST(OtherServerQuotingTest, NamesThatCannotBeWrittenAreErrors) {
    // The length 3 is needed: built from the pointer alone, the string would end at the NUL and
    // hold just "A".
    const std::string nul("A\0B", 3);
    for (D type : {D::dbSybaseASA, D::dbMySQL, D::dbOracle, D::dbMSSQL, D::dbPostgreSQL, D::dbDB2,
                   D::dbParadox, D::dbDBASE}) {
        std::string error;
        EXPECT_EQ(Quote(type, nul, &error), nul);
        EXPECT_NE(error.find("NUL"), std::string::npos) << static_cast<int>(type);
    }
    std::string error;
    // Oracle gets an error where DB2, with the same name, doubles the quote and succeeds.
    EXPECT_EQ(Quote(D::dbOracle, "A\"B", &error), "A\"B");
    EXPECT_EQ(error, "The name A\"B holds the character \" and cannot be written for Oracle");
    // Without this the Oracle message would still be there, and the last check could not show that
    // DB2 reports nothing.
    error.clear();
    EXPECT_EQ(Quote(D::dbDB2, "A\"B", &error), "\"A\"\"B\"");
    EXPECT_EQ(error, "");
}

}  // namespace
}  // namespace dbc
