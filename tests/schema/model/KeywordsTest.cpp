/*
 * Checks the keyword data behind two decisions: whether the tokenizer reads a word as a keyword,
 * and whether a name must stand in double quotes. The word table gives each word a code, a set per
 * version says which codes count as keywords, and a reserved list per version adds words that need
 * quotes although they are scanned as identifiers. The two answers can differ for the same word,
 * so the tests hold them side by side. The expected lists are built from one another, so an edit
 * to one also changes those derived from it.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "schema/model/IdentifierQuoting.h"
#include "schema/model/Keywords.h"

namespace dbc {
namespace {

using V = TIBSQLServerVersionType;

// Finds the code by an exact, case-sensitive comparison with the table. A missing word records a
// failure and the test goes on with 0, which cannot pass for a keyword because the codes of the
// table must lie above 29.
std::uint8_t CodeOf(const std::string& word) {
    for (const auto& k : IBKeywordTable())
        if (word == k.Word)
            return k.Symbol;
    ADD_FAILURE() << word << " is no word of the table";
    return 0;
}

// Only the five synonym pairs share a code; every other word has its own,
// so that the tokenizer never takes one keyword for another.
TEST(KeywordTableTest, CodesAndSynonyms) {
    // The pairs are sets inside a set, so a group of words matches whatever its order, but only as
    // a whole: a third word that slipped into the code of INT and INTEGER would make a group that
    // is not listed here.
    const std::set<std::set<std::string>> synonyms = {{"INTEGER", "INT"},
                                                      {"CHAR", "CHARACTER"},
                                                      {"DECIMAL", "DEC"},
                                                      {"ASC", "ASCENDING"},
                                                      {"DESC", "DESCENDING"}};
    // Turns the table round, from word to code into code to words, so that words sharing a code
    // end up in the same group.
    std::map<int, std::set<std::string>> wordsByCode;
    for (const auto& k : IBKeywordTable()) {
        wordsByCode[k.Symbol].insert(k.Word);
        EXPECT_GT(k.Symbol, 29) << k.Word;
    }
    for (const auto& [code, words] : wordsByCode) {
        // A word alone in its group is skipped. A pair that fell apart into two codes would
        // therefore go unnoticed in this loop, which is why the five pairs are compared one by one
        // below.
        if (words.size() > 1) {
            EXPECT_TRUE(synonyms.count(words)) << code << ": " << *words.begin();
        }
    }
    EXPECT_EQ(CodeOf("INTEGER"), CodeOf("INT"));
    EXPECT_EQ(CodeOf("CHAR"), CodeOf("CHARACTER"));
    EXPECT_EQ(CodeOf("DECIMAL"), CodeOf("DEC"));
    EXPECT_EQ(CodeOf("ASC"), CodeOf("ASCENDING"));
    EXPECT_EQ(CodeOf("DESC"), CodeOf("DESCENDING"));
    EXPECT_EQ(CodeOf("_<charset>"), IBIntroducerSymbol());
    // The versions are numbered 0 to 11 without a gap, so a plain counter reaches all twelve. The
    // introducer symbol has to be a keyword in each of them. A new version needs a higher limit
    // here and in the quoting rules test.
    for (int v = 0; v < 12; ++v)
        EXPECT_TRUE(CharInSet256(IBIntroducerSymbol(), *IBKeywordSet(static_cast<V>(v))));

    // The set holds codes, not words, so INT is found through the code it shares with INTEGER.
    // VARYING and PRECISION are parts of type names but do not count as data types by themselves.
    const TCharSet256& types = IBDataTypeKeywords();
    for (const char* w : {"BLOB", "CSTRING", "INT", "NCHAR", "BIGINT", "BOOLEAN", "TIMESTAMP"})
        EXPECT_TRUE(CharInSet256(CodeOf(w), types)) << w;
    for (const char* w : {"TABLE", "VARYING", "PRECISION"})
        EXPECT_FALSE(CharInSet256(CodeOf(w), types)) << w;
}

// RESTRICT shows that a later version can drop a reserved word as well as add one: it is in the
// InterBase 5 list and gone from the Firebird 2.0 list.
TEST(KeywordTableTest, MatchesWordLooksInTheVersionsList) {
    EXPECT_TRUE(MatchesWord("RESTRICT", IBReservedWords(V::st_InterBase_5x)));
    EXPECT_FALSE(MatchesWord("RESTRICT", IBReservedWords(V::st_Firebird_20)));
    EXPECT_TRUE(MatchesWord("RDB$RECORD_VERSION", IBReservedWords(V::st_Firebird_30)));
}

// Version x word: is it a keyword (tokenizer and quoting), and must the name
// be quoted.
TEST(KeywordTableTest, VersionWordTable) {
    // The two flags are separate because a word can be free for the tokenizer and still need
    // quotes. RETURN in Firebird 3.0 is scanned as an identifier, yet it is on the reserved list,
    // so keyword is false and quoted is true. The opposite pair, a keyword that may stand bare,
    // does not occur in these rows.
    struct Case {
        V version;
        std::string word;
        bool keyword;
        bool quoted;
    } const cases[] = {
        {V::st_FireBird_15, "ROWS", false, false},
        {V::st_InterBase_4x, "ROWS", false, false},
        {V::st_InterBase_6x, "ROWS", true, true},
        {V::st_Firebird_20, "ROWS", true, true},
        {V::st_Firebird_30, "ROWS", true, true},
        {V::st_Firebird_25, "DOMAIN", true, true},
        {V::st_Firebird_30, "DOMAIN", false, false},
        {V::st_Firebird_30, "DATABASE", false, false},
        {V::st_Firebird_30, "STATISTICS", false, false},
        {V::st_FireBird_15, "DESCRIBE", false, false},
        {V::st_Firebird_30, "DESCRIBE", false, false},
        {V::st_Firebird_25, "BOOLEAN", false, false},
        {V::st_Firebird_30, "BOOLEAN", false, true},  // reserved, though no keyword
        {V::st_InterBase_7x, "BOOLEAN", true, true},
        {V::st_Firebird_25, "RETURN", false, false},
        {V::st_Firebird_30, "RETURN", false, true},
        {V::st_Firebird_25, "OFFSET", false, false},
        {V::st_Firebird_30, "OFFSET", false, true},
        {V::st_InterBase_4x, "TIME", false, false},
        {V::st_InterBase_6x, "TIME", true, true},
        {V::st_InterBase_6x, "CASE", false, false},
        {V::st_FireBird_15, "CASE", true, true},
        {V::st_Firebird_30, "INT", true, true},
        {V::st_Firebird_30, "RELEASE", false, true},  // Firebird 2.0 list
        {V::st_Firebird_30, "TYPE", false, false},
        {V::st_Firebird_21, "ACTION", false, false},
        {V::st_FireBird_15, "ACTION", true, true},
        {V::st_InterBase_4x, "ADMIN", false, false},
        {V::st_Yaffil_1x, "TIME", true, true},
        {V::st_Yaffil_1x, "TRANSACTION", false, false},  // no reserved list
        {V::st_FireBird_15, "TRANSACTION", false, true},
        {V::st_Firebird_25, "START", false, false},
        {V::st_Firebird_30, "START", false, true},  // the 3.0 server rejects it
        {V::st_Firebird_30, "LOCALTIMESTAMP", false, true},
    };
    for (const auto& c : cases) {
        const std::string label = c.word + " @" + std::to_string(static_cast<int>(c.version));
        // IBKeywordCode answers IdentifierSymbol for a word that is no keyword in that version, so
        // comparing with this value turns the code into the yes or no of the table.
        EXPECT_EQ(IBKeywordCode(c.word, c.version) != IdentifierSymbol, c.keyword) << label;
        EXPECT_EQ(IBNameNeedsQuotes(c.word, c.version), c.quoted) << label;
    }
}

using Words = std::set<std::string>;

// Splits at white space into a set, which drops duplicates and ignores order. The word lists below
// are adjacent string literals that the language joins without a gap, so each piece needs a space
// at its end; otherwise its last word and the first word of the next piece would become one.
Words Split(const std::string& text) {
    Words words;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        words.insert(w);
    return words;
}

// The list is taken by value, so the caller's set stays as it was and can be the base of several
// versions. A word that is already in the set is not added twice.
Words Plus(Words a, const std::string& more) {
    a.merge(Split(more));
    return a;
}

// Works on a copy like Plus. Erasing a word that is not in the set does nothing.
Words Minus(Words a, const std::string& less) {
    for (const auto& w : Split(less))
        a.erase(w);
    return a;
}

// The reserved lists, each built from an older one as the versions grew.
TEST(KeywordTableTest, ReservedListContents) {
    // The root of the chain: every other non-empty list below goes back to this one, directly or
    // through later lists. A word added here is therefore expected in all of them, unless a Minus
    // takes it out on the way.
    const Words ib4 = Split(
        "BASE_NAME DEBUG INPUT_TYPE ISOLATION LENGTH LEVEL LOG_BUFFER_SIZE LOGFILE LONG MANUAL "
        "MAXIMUM_SEGMENT MESSAGE NUM_LOG_BUFFERS ONLY OUTPUT_TYPE OVERFLOW PAGE PAGES PROTECTED "
        "RAW_PARTITIONS READ RECORD_VERSION RESERV RESERVING RETAIN ROLLBACK SCHEMA SHADOW SHARED "
        "SNAPSHOT STABILITY STARTS TRANSACTION WAIT WRITE");
    const Words ib5 = Plus(ib4, "RESTRICT");
    const Words ib6 = Plus(ib5, "DAY HOUR MINUTE MONTH SECOND WEEKDAY YEAR YEARDAY");
    const Words fb1 =
        Plus(ib6, "BREAK CURRENT_ROLE CURRENT_USER DESCRIPTOR FIRST RECREATE SKIP SUBSTRING");
    // Grows from the InterBase 6 list and not from fb1, so BREAK, DESCRIPTOR, FIRST, SKIP and
    // SUBSTRING, which Firebird 1 adds, are not reserved in 1.5.
    const Words fb15 = Plus(ib6,
                            "BIGINT CASE CURRENT_CONNECTION CURRENT_ROLE CURRENT_TRANSACTION "
                            "CURRENT_USER RECREATE RELEASE ROW_COUNT SAVEPOINT");
    const Words ib7 = Plus(ib6, "COALESCE FALSE NULLIF TRUE UNKNOWN");
    // Words are taken out before the new ones are added. RESTRICT, which came in with ib5, leaves
    // here, and with it WEEKDAY and YEARDAY from ib6.
    const Words fb2 = Plus(
        Minus(ib6,
              "BASE_NAME LOGFILE LOG_BUFFER_SIZE MAXIMUM_SEGMENT NUM_LOG_BUFFERS RAW_PARTITIONS "
              "RESTRICT WEEKDAY YEARDAY"),
        "BIGINT BIT_LENGTH BOTH CASE CHARACTER_LENGTH CHAR_LENGTH CLOSE CROSS CURRENT_CONNECTION "
        "CURRENT_ROLE CURRENT_TRANSACTION CURRENT_USER FETCH LEADING LOWER OCTET_LENGTH OPEN "
        "RECREATE RELEASE ROWS ROW_COUNT SAVEPOINT TRAILING TRIM USING");
    const Words fb25 = Plus(fb2, "OVER");
    // Starts from fb2 and not from fb25, which is why OVER has to be named again.
    const Words fb3 = Plus(
        fb2,
        "BOOLEAN CORR COVAR_POP COVAR_SAMP DELETING DETERMINISTIC FALSE INSERTING OFFSET OVER "
        "RDB$RECORD_VERSION REGR_AVGX REGR_AVGY REGR_COUNT REGR_INTERCEPT REGR_R2 REGR_SLOPE "
        "REGR_SXX REGR_SXY REGR_SYY RETURN ROW SCROLL SQLSTATE STDDEV_POP STDDEV_SAMP TRUE UNKNOWN "
        "UPDATING VAR_POP VAR_SAMP "
        // rejected as plain names by the 3.0 server
        "CONNECT DISCONNECT INSENSITIVE LOCALTIME LOCALTIMESTAMP RECURSIVE SENSITIVE START");
    // Shared by two versions with an empty reserved list. They still quote names: Yaffil quotes
    // TIME because it is a keyword there, and InterBase 7.5 quotes every word of the table.
    const Words none;
    const std::pair<V, const Words*> rows[] = {
        {V::st_InterBase_4x, &ib4}, {V::st_InterBase_5x, &ib5},  {V::st_InterBase_6x, &ib6},
        {V::st_FireBird_1x, &fb1},  {V::st_Yaffil_1x, &none},    {V::st_FireBird_15, &fb15},
        {V::st_InterBase_7x, &ib7}, {V::st_InterBase_75, &none}, {V::st_Firebird_20, &fb2},
        {V::st_Firebird_21, &fb2},  {V::st_Firebird_25, &fb25},  {V::st_Firebird_30, &fb3},
    };
    for (auto [version, expected] : rows) {
        const auto& list = IBReservedWords(version);
        // Both sides are compared as sets, so neither the order of the real list nor a word
        // repeated in it matters; a missing or an extra word does.
        EXPECT_EQ(Words(list.begin(), list.end()), *expected) << static_cast<int>(version);
    }
}

// For each version, exactly these words of the table are scanned as
// identifiers; every other word of the table is a keyword.
TEST(KeywordTableTest, WordsThatAreNoKeywordsPerVersion) {
    // These lists name the exceptions, the words that are not keywords, because they are shorter
    // than the keyword lists. A word new to the table must be added to the list of each version
    // that does not treat it as a keyword.
    const std::string ib4 =
        "ACTION ADMIN CASCADE COLUMN CURRENT_DATE CURRENT_TIME CURRENT_TIMESTAMP EXTRACT FREE_IT "
        "ROLE TIME TIMESTAMP TYPE YEAR YEARDAY RECREATE BIGINT SAVEPOINT GLOBAL PERCENT PRESERVE "
        "ROWS TEMPORARY TIES FETCH USING CLOSE CROSS OPEN BOOLEAN DESCRIBE DESCRIPTOR RELEASE CASE";
    const std::string ib5 =
        "COLUMN CURRENT_DATE CURRENT_TIME CURRENT_TIMESTAMP EXTRACT TIME TIMESTAMP TYPE YEAR "
        "YEARDAY RECREATE BIGINT SAVEPOINT GLOBAL PERCENT PRESERVE ROWS TEMPORARY TIES FETCH "
        "USING CLOSE CROSS OPEN BOOLEAN DESCRIBE DESCRIPTOR RELEASE CASE";
    const std::string ib6 =
        "RECREATE BIGINT SAVEPOINT GLOBAL PERCENT PRESERVE TEMPORARY TIES FETCH USING CLOSE CROSS "
        "OPEN BOOLEAN DESCRIBE DESCRIPTOR RELEASE CASE";
    const std::string fb1 =
        "BIGINT SAVEPOINT GLOBAL PERCENT PRESERVE ROWS TEMPORARY TIES FETCH USING CLOSE CROSS OPEN "
        "BOOLEAN DESCRIBE DESCRIPTOR RELEASE CASE";
    const std::string yaffil =
        "COLUMN CURRENT_DATE CURRENT_TIME CURRENT_TIMESTAMP EXTRACT TYPE RECREATE BIGINT SAVEPOINT "
        "GLOBAL PERCENT PRESERVE ROWS TEMPORARY TIES FETCH USING CLOSE CROSS OPEN BOOLEAN DESCRIBE "
        "DESCRIPTOR RELEASE";
    const std::string fb15 =
        "GLOBAL PERCENT PRESERVE ROWS TEMPORARY TIES FETCH USING CLOSE CROSS OPEN BOOLEAN DESCRIBE "
        "DESCRIPTOR";
    const std::string ib7 = "RECREATE BIGINT FETCH USING CLOSE CROSS OPEN DESCRIBE DESCRIPTOR";
    const std::string fb2 =
        "ACTION CACHE CASCADE CHECK_POINT_LENGTH FREE_IT ROLE GLOBAL PERCENT TEMPORARY TIES "
        "BOOLEAN DESCRIBE DESCRIPTOR";
    // The filter works on codes, so words that share a code can only leave together: ASC stands
    // here with ASCENDING, and DESC with DESCENDING. Many words of older statements, such as
    // DOMAIN or GENERATOR, are plain identifiers in this version.
    const std::string fb3 =
        "ACTION ACTIVE AFTER ASC ASCENDING AUTO BEFORE CASCADE COMPUTED CONDITIONAL CONTAINING "
        "CSTRING DATABASE DESC DESCENDING DO DOMAIN ENTRY_POINT EXCEPTION EXIT FILE FREE_IT GEN_ID "
        "GENERATOR IF INACTIVE KEY MODULE_NAME NAMES OPTION PAGE_SIZE PASSWORD PRIVILEGES ROLE "
        "SEGMENT SINGULAR SIZE SORT STARTING STARTS STATISTICS SUB_TYPE SUSPEND TYPE WORK YEARDAY "
        "PERCENT PRESERVE TEMPORARY TIES USING BOOLEAN DESCRIBE DESCRIPTOR RELEASE";
    // InterBase 7.x and 7.5 share one list, and so do Firebird 2.0, 2.1 and 2.5, although the
    // reserved lists of these versions are not all the same.
    const std::pair<V, const std::string*> rows[] = {
        {V::st_InterBase_4x, &ib4}, {V::st_InterBase_5x, &ib5}, {V::st_InterBase_6x, &ib6},
        {V::st_FireBird_1x, &fb1},  {V::st_Yaffil_1x, &yaffil}, {V::st_FireBird_15, &fb15},
        {V::st_InterBase_7x, &ib7}, {V::st_InterBase_75, &ib7}, {V::st_Firebird_20, &fb2},
        {V::st_Firebird_21, &fb2},  {V::st_Firebird_25, &fb2},  {V::st_Firebird_30, &fb3},
    };
    for (auto [version, words] : rows) {
        const Words expected = Split(*words);
        // Collects the exceptions by asking for each word of the table. Comparing whole sets then
        // catches an error either way: a keyword wrongly let through as an identifier, and an
        // identifier wrongly kept as a keyword.
        Words actual;
        for (const auto& k : IBKeywordTable())
            if (IBKeywordSymbolOf(k.Symbol, version) == IdentifierSymbol)
                actual.insert(k.Word);
        EXPECT_EQ(actual, expected) << static_cast<int>(version);
    }
}

// Rules that hold for every version.
TEST(KeywordTableTest, QuotingRulesOfEveryVersion) {
    for (int v = 0; v < 12; ++v) {
        const auto version = static_cast<V>(v);
        // These names need quotes whatever the word lists say: a name may not start with an
        // underscore, a digit or a dollar sign, and RDB$DB_KEY is quoted although RDB$FIELDS, with
        // the same prefix, is not.
        for (const char* name : {"RDB$DB_KEY", "_X", "1ST", "$A"})
            EXPECT_TRUE(IBNameNeedsQuotes(name, version)) << name << " @" << v;
        EXPECT_FALSE(IBNameNeedsQuotes("RDB$FIELDS", version)) << v;
        for (const char* word : {"DESCRIBE", "DESCRIPTOR"})
            EXPECT_EQ(IBKeywordSymbolOf(CodeOf(word), version), IdentifierSymbol) << word;
    }
    // InterBase 7.5 quotes every word of the table.
    for (const auto& k : IBKeywordTable())
        EXPECT_TRUE(IBNameNeedsQuotes(k.Word, V::st_InterBase_75)) << k.Word;
}

TEST(KeywordTableTest, LookupUpperCasesAndFollowsTheTokenizerSet) {
    // The lookup by name raises the word to upper case first, so rows finds the entry ROWS. CodeOf
    // does not, so it is given the table's own spelling.
    EXPECT_EQ(IBKeywordCode("rows", V::st_Firebird_30), CodeOf("ROWS"));
    EXPECT_EQ(IBKeywordCode("CLIENTES", V::st_Firebird_30), IdentifierSymbol);
    for (const char* w :
         {"DOMAIN", "DATABASE", "EXCEPTION", "GENERATOR", "KEY", "NAMES", "ROLE", "STATISTICS"})
        EXPECT_EQ(IBKeywordSymbolOf(CodeOf(w), V::st_Firebird_30), IdentifierSymbol) << w;
    EXPECT_EQ(IBKeywordSymbolOf(CodeOf("TABLE"), V::st_Firebird_30), CodeOf("TABLE"));
    // The value for no keyword maps to itself, so a result that is already filtered can go through
    // the filter again.
    EXPECT_EQ(IBKeywordSymbolOf(IdentifierSymbol, V::st_Firebird_30), IdentifierSymbol);

    // InterBase 7.5: the tokenizer uses its set, the quoting takes every word.
    EXPECT_EQ(IBKeywordSymbolOf(CodeOf("DESCRIBE"), V::st_InterBase_75), IdentifierSymbol);
    EXPECT_EQ(IBKeywordCode("DESCRIBE", V::st_InterBase_75), CodeOf("DESCRIBE"));
    EXPECT_TRUE(IBNameNeedsQuotes("DESCRIBE", V::st_InterBase_75));

    // A value outside the enumeration keeps every code.
    const auto beyond = static_cast<V>(12);
    // 12 is one past the last version and has no keyword set. Codes then pass unfiltered, even the
    // one of DESCRIBE, which versions 0 to 11 all turn into an identifier, and the reserved list
    // is empty.
    EXPECT_EQ(IBKeywordSymbolOf(CodeOf("DESCRIBE"), beyond), CodeOf("DESCRIBE"));
    EXPECT_EQ(IBKeywordCode("DOMAIN", beyond), CodeOf("DOMAIN"));
    EXPECT_TRUE(IBReservedWords(beyond).empty());
}

TEST(IdentifierQuotingTest, RuleExamples) {
    // A name stands bare if it starts with an upper-case letter, goes on with upper-case letters,
    // digits, underscores or dollar signs, and is neither a keyword nor reserved in that version.
    // Lower-case letters need quotes because the server folds bare names to upper case. The empty
    // name asks for none. The literal with the byte C7 is split in two because A is a hexadecimal
    // digit and would be read as part of the escape.
    struct Case {
        V version;
        std::string name;
        bool quoted;
    } const cases[] = {
        {V::st_FireBird_15, "CLIENTES", false},
        {V::st_FireBird_15, "Clientes", true},
        {V::st_FireBird_15, "1ST", true},
        {V::st_FireBird_15, "VALUE", true},
        {V::st_FireBird_15, "ROWS", false},
        {V::st_FireBird_15, "TRANSACTION", true},
        {V::st_FireBird_15, "CURRENT_CONNECTION", true},
        {V::st_FireBird_15, "", false},
        {V::st_FireBird_15, "_X", true},
        {V::st_Firebird_30, "9LIVES", true},
        {V::st_Firebird_30, "MY TABLE", true},
        {V::st_Firebird_30, "A-B", true},
        {V::st_Firebird_30, "RDB$FIELDS", false},
        {V::st_Firebird_25, "RDB$RECORD_VERSION", false},
        {V::st_Firebird_30, "RDB$RECORD_VERSION", true},
        {V::st_InterBase_4x, "RDB$DB_KEY", true},
        {V::st_Firebird_30, "RDB$DB_KEY", true},
        {V::st_Firebird_30, "WITH\"QUOTE", true},
        {V::st_Firebird_30,
         "\xC7"
         "AO",
         true},  // a byte above ASCII
    };
    for (const auto& c : cases)
        EXPECT_EQ(IBNameNeedsQuotes(c.name, c.version), c.quoted)
            << c.name << " @" << static_cast<int>(c.version);
}

TEST(IdentifierQuotingTest, QuotedTextPerDialect) {
    // Dialect 3 puts quotes round a name that needs them and doubles each quote inside, so a name
    // of one quote becomes four characters. Dialects 1 and 2 have no quoted names: the text comes
    // back as it is, even for VALUE or MY TABLE, and only a double quote in the name makes the
    // call fail.
    struct Case {
        std::string name;
        int dialect;
        bool ok;
        std::string text;
    } const cases[] = {
        {"CUSTOMER", 3, true, "CUSTOMER"},
        {"Customer", 3, true, "\"Customer\""},
        {"MY TABLE", 3, true, "\"MY TABLE\""},
        {"VALUE", 3, true, "\"VALUE\""},
        {"A\"B", 3, true, "\"A\"\"B\""},
        {"\"", 3, true, "\"\"\"\""},
        {"Customer", 1, true, "Customer"},
        {"VALUE", 1, true, "VALUE"},
        {"MY TABLE", 2, true, "MY TABLE"},
        {"A\"B", 1, false, "A\"B"},
        {"A\"B", 2, false, "A\"B"},
    };
    for (const auto& c : cases) {
        // The result starts with a leftover text to show that the call overwrites it, also on
        // failure, when the name comes back unchanged.
        std::string result = "stale", error;
        const bool ok = IBQuoteIdentifier(
            c.name, V::st_FireBird_15, static_cast<TIBSQLDialectType>(c.dialect), result, &error);
        EXPECT_EQ(ok, c.ok) << c.name << " dialect " << c.dialect;
        EXPECT_EQ(result, c.text) << c.name << " dialect " << c.dialect;
        if (!ok)
            EXPECT_EQ(error, "The name " + c.name +
                                 " holds a double quote and cannot be written in SQL dialect " +
                                 std::to_string(c.dialect));
        else
            EXPECT_EQ(error, "");
    }
}

}  // namespace
}  // namespace dbc
