/*
 * Turns small pieces of SQL text into tokens and compares their code, line, column and text with
 * what is expected. Two tables feed the parameterized tests: one with input that must read without
 * errors, one with input that must record an error and still go on reading. The remaining tests
 * drive a parser by hand, where SetSourceText loads the text, NextToken moves to a token and
 * TokenText and TokenLine describe the current one. Errors gather in the parser as it reads, so
 * they are looked at after the tokens. The last test compares the grammar's keyword constants with
 * the keyword table.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "schema/parse/IbSymbols.h"
#include "tests/schema/parse/ParserTestSupport.h"

namespace {

using namespace parsetest;
using V = TIBSQLServerVersionType;

struct TokenCase {
    const char* name;
    std::string source;
    // A token is written as code, line, column and text, with lines and columns counted from 1.
    // Unquoted names come back in upper case, quoted names and keywords keep their case, and signs
    // have an empty text. The end of the input adds no entry.
    std::vector<Token> tokens;
    // The fields with defaults stand last, so a row can leave them out and be read as Firebird 1.5
    // in dialect 3.
    V version = V::st_FireBird_15;
    int dialect = 3;
};

// The fixture holds nothing; a fresh parser is built in the test body, so no row can see the state
// left by another.
class TokenTable : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenTable, KindsPositionsAndTexts) {
    const TokenCase& c = GetParam();
    // Version and dialect are fixed before reading because they change the result. The text
    // "Mixed" in double quotes is a name, code 1, in dialect 3 and a string, code 3, in dialect 1.
    TokenParser parser(c.version, c.dialect);
    EXPECT_EQ(parser.Tokens(c.source), c.tokens);
    // Matching tokens are not enough: the bad input of the second table also yields tokens, so
    // this line is what shows that nothing was reported.
    EXPECT_EQ(Errors(parser), std::vector<std::string>{});
}

// Asked from the symbol code and not written as a number, so the rows and the TokenName check
// follow if the code changes.
const std::uint8_t introducer = IBIntroducerSymbol();

INSTANTIATE_TEST_SUITE_P(
    Tokenizer, TokenTable,
    ::testing::Values(
        TokenCase{"QualifiedName", "a.b", {{1, 1, 1, "A"}, {15, 1, 2, ""}, {1, 1, 3, "B"}}},
        TokenCase{"KeywordKeepsCase",
                  "select Foo_$1",
                  {{kw::SELECT, 1, 1, "select"}, {1, 1, 8, "FOO_$1"}}},
        TokenCase{"IntegerThenTwoPoints",
                  "1..x",
                  {{4, 1, 1, "1"}, {15, 1, 2, ""}, {15, 1, 3, ""}, {1, 1, 4, "X"}}},
        TokenCase{"Numbers",
                  ".5 1.25 1.5E3 1E5 2e-3 9223372036854775807 9223372036854775808",
                  {{2, 1, 1, ".5"},
                   {2, 1, 4, "1.25"},
                   {2, 1, 9, "1.5E3"},
                   {2, 1, 15, "1E5"},
                   {2, 1, 19, "2e-3"},
                   {4, 1, 24, "9223372036854775807"},
                   {2, 1, 44, "9223372036854775808"}}},
        // Every form the server reads: a point with no digits after it.
        TokenCase{"NumbersEndingInAPoint",
                  "1. 0. 1.E2 .5E-1 0.",
                  {{2, 1, 1, "1."},
                   {2, 1, 4, "0."},
                   {2, 1, 7, "1.E2"},
                   {2, 1, 12, ".5E-1"},
                   {2, 1, 18, "0."}}},
        TokenCase{"Strings", "'it''s' `b` ''", {{3, 1, 1, "it's"}, {3, 1, 9, "b"}, {3, 1, 13, ""}}},
        TokenCase{"QuotedNameDialect3",
                  "\"Mixed\"\"Case\" \"\"",
                  {{1, 1, 1, "Mixed\"Case"}, {3, 1, 15, ""}}},
        TokenCase{"QuotedNameDialect1", "\"Mixed\"", {{3, 1, 1, "Mixed"}}, V::st_FireBird_15, 1},
        TokenCase{
            "Operators",
            "( ) , - + * / = == < > <= >= <> != : || [ ] @ \\ % & ;",
            {{5, 1, 1, ""},   {6, 1, 3, ""},   {7, 1, 5, ""},   {8, 1, 7, ""},   {9, 1, 9, ""},
             {10, 1, 11, ""}, {11, 1, 13, ""}, {14, 1, 15, ""}, {23, 1, 17, ""}, {18, 1, 20, ""},
             {19, 1, 22, ""}, {20, 1, 24, ""}, {21, 1, 27, ""}, {22, 1, 30, ""}, {22, 1, 33, ""},
             {16, 1, 36, ""}, {17, 1, 38, ""}, {24, 1, 41, ""}, {25, 1, 43, ""}, {26, 1, 45, ""},
             {27, 1, 47, ""}, {28, 1, 49, ""}, {29, 1, 51, ""}, {12, 1, 53, ""}}},
        TokenCase{"CommentsOfBothKinds",
                  "-- one\nx /* two\n three */ w--",
                  {{1, 2, 1, "X"}, {1, 3, 11, "W"}}},
        TokenCase{
            "CarriageReturnEndsLineComment", "-- one\rx\ry", {{1, 2, 1, "X"}, {1, 3, 1, "Y"}}},
        TokenCase{"CrLfIsOneLineEnd", "a\r\n\r\nb", {{1, 1, 1, "A"}, {1, 3, 1, "B"}}},
        TokenCase{"CtrlZIsBlank",
                  "a\x1A"
                  "b",
                  {{1, 1, 1, "A"}, {1, 1, 3, "B"}}},
        TokenCase{"ByteOrderMarkSkipped",
                  "\xEF\xBB\xBF"
                  "a",
                  {{1, 1, 1, "A"}}},
        TokenCase{"Introducer", "_WIN1252 'x'", {{introducer, 1, 1, "_WIN1252"}, {3, 1, 10, "x"}}},
        TokenCase{"HexFirebird25",
                  "0x1F X'4142' x'414'",
                  {{4, 1, 1, "31"}, {3, 1, 6, "AB"}, {3, 1, 14, std::string("A\0", 2)}},
                  V::st_Firebird_25},
        TokenCase{"HexBeforeFirebird25", "0x1F", {{4, 1, 1, "0"}, {1, 1, 2, "X1F"}}},
        TokenCase{"Firebird30WordsAreNames",
                  "DOMAIN create",
                  {{1, 1, 1, "DOMAIN"}, {kw::CREATE, 1, 8, "create"}},
                  V::st_Firebird_30},
        TokenCase{"Firebird15Keyword", "DOMAIN", {{kw::DOMAIN, 1, 1, "DOMAIN"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The errors are not compared here, just the tokens.
TEST(Tokenizer, ChangedTerminatorMakesSemicolonAToken) {
    TokenParser parser;
    parser.SetTerminator("^");
    // With ^ as the terminator it takes code 12, which the semicolon has by default, and the
    // semicolon gets code 13. The !! gives no token at all, since it has no meaning yet.
    EXPECT_EQ(parser.Tokens("; ^ !!"), (std::vector<Token>{{13, 1, 1, ""}, {12, 1, 3, ""}}));
    parser.SetTerminator("!!");
    EXPECT_EQ(parser.Tokens("a!!"), (std::vector<Token>{{1, 1, 1, "A"}, {12, 1, 2, ""}}));
}

struct ErrorCase {
    const char* name;
    // A std::string and not a C string, because ControlChar needs a zero byte inside the text. Its
    // length is passed explicitly; a literal alone would end at that byte.
    std::string source;
    std::vector<std::string> errors;  // "line:column text"
    std::vector<Token> tokens;        // what is still read
};

class TokenErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(TokenErrors, AreRecordedWithLineAndColumnAndReadingGoesOn) {
    const ErrorCase& c = GetParam();
    TokenParser parser;
    // Reading comes first, as the messages are recorded while the tokens are read. Calling Errors
    // before this would find an empty list.
    const auto tokens = parser.Tokens(c.source);
    EXPECT_EQ(Errors(parser), c.errors);
    EXPECT_EQ(tokens, c.tokens);
}

// An error is placed where the bad element begins, not where reading stopped: the string that
// never closes is reported at 2:3, its opening quote. The message quotes it up to the line end,
// but the token keeps the rest of the input, abc\ndef. A comment that never closes leaves no
// token, a wrong character is skipped, and a number such as 1E stays a token with code 2.
INSTANTIATE_TEST_SUITE_P(Tokenizer, TokenErrors,
                         ::testing::Values(ErrorCase{"UnterminatedString",
                                                     "a\n  'abc\ndef",
                                                     {"2:3 Unterminated string: 'abc"},
                                                     {{1, 1, 1, "A"}, {3, 2, 3, "abc\ndef"}}},
                                           ErrorCase{"UnterminatedComment",
                                                     "a /* abc\n",
                                                     {"1:3 Unterminated comment: /* abc"},
                                                     {{1, 1, 1, "A"}}},
                                           ErrorCase{"LoneExclamationMark",
                                                     "a ! b",
                                                     {"1:3 Invalid char in source text: \"!\"."},
                                                     {{1, 1, 1, "A"}, {1, 1, 5, "B"}}},
                                           ErrorCase{"InvalidChar",
                                                     "a #b",
                                                     {"1:3 Invalid char in source text: \"#\"."},
                                                     {{1, 1, 1, "A"}, {1, 1, 4, "B"}}},
                                           ErrorCase{"ControlChar",
                                                     std::string("a\0b", 3),
                                                     {"1:2 Invalid char in source text: \"#0\"."},
                                                     {{1, 1, 1, "A"}, {1, 1, 3, "B"}}},
                                           ErrorCase{"ExponentWithoutDigits",
                                                     "1E x",
                                                     {"1:1 Invalid number: 1E"},
                                                     {{2, 1, 1, "1E"}, {1, 1, 4, "X"}}},
                                           ErrorCase{"SignWithoutDigits",
                                                     "\n 2E+",
                                                     {"2:2 Invalid number: 2E+"},
                                                     {{2, 2, 2, "2E+"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both # signs are recorded in Messages, but the callback runs for the first alone, so a user sees
// one message for a script with many errors.
TEST(Tokenizer, OnlyTheFirstErrorIsShown) {
    TokenParser parser;
    std::vector<std::string> shown;
    // Set before reading, because the name goes into the shown text and into the recorded message.
    parser.ScriptName = "x.sql";
    parser.OnErrorMessage = [&](TObject*, const std::string& text) { shown.push_back(text); };
    parser.Tokens("# #");
    // Both counts are asserted before element 0 is used below.
    ASSERT_EQ(parser.Messages.Count(), 2u);
    ASSERT_EQ(shown.size(), 1u);
    // Pos is 2 although the # stands in column 1, so this number is not the column that Errors()
    // gives for the rows above.
    EXPECT_EQ(shown[0], "Invalid char in source text: \"#\".\r\nScript: x.sql Line:1 Pos:2\r\n");
    EXPECT_EQ(parser.Messages.Items(0).ScriptName, "x.sql");
}

TEST(Tokenizer, ExpectQuotesTheTokenFound) {
    TokenParser parser;
    // Loading the text reads no token yet; the first NextToken makes FOO the current one.
    parser.SetSourceText("FOO 12");
    parser.NextToken();
    // A failed Expect records a message and returns without moving on. FOO stays the current
    // token, which is why the next NextToken reaches 12 at column 5 and not the end of the text.
    parser.Expect(tk::LParen);
    parser.NextToken();
    parser.Expect(tk::Terminator);
    // The message gives the kind of the token found, and for a name its text as well. The integer
    // is named by its kind alone.
    EXPECT_EQ(Errors(parser), (std::vector<std::string>{"1:1 Missing: <(> (<Ident>: FOO)",
                                                        "1:5 Missing: <TERM> (<Integer value>)"}));
}

TEST(Tokenizer, TokenNames) {
    TokenParser parser;
    EXPECT_EQ(parser.TokenName(0), "<EOF>");
    EXPECT_EQ(parser.TokenName(12), "<Terminator>");
    EXPECT_EQ(parser.TokenName(20), "\"<=\"");
    // One code covers both spellings of not equal, <> and !=, so the name is a general one and not
    // the text of either.
    EXPECT_EQ(parser.TokenName(22), "[<>]");
    EXPECT_EQ(parser.TokenName(27), "\\");
    // ASC and ASCENDING share one code, and the longer word is the name given back. A name
    // therefore need not be the word that stood in the script.
    EXPECT_EQ(parser.TokenName(kw::ASC), "ASCENDING");
    EXPECT_EQ(parser.TokenName(kw::CHARACTER), "CHARACTER");
    EXPECT_EQ(parser.TokenName(55), "INTEGER");
    EXPECT_EQ(parser.TokenName(introducer), "_<charset>");
    EXPECT_EQ(parser.TokenName(250), "<?\?\?>");
}

TEST(Tokenizer, ReadParenthesizedIgnoresParenthesesInLiteralsAndComments) {
    TokenParser parser;
    // The depth goes to 1 at the first parenthesis, to 2 before b, and back to 0 at the last one.
    // The closing parentheses in the string, in the block comment and in the line comment must not
    // count, or the text would end too early.
    parser.SetSourceText("  (a = ')' /* ) */ or (b -- )\n)) rest");
    // The result is the source text as written, comments and line break included, from the opening
    // parenthesis on; the blanks before it are left out.
    EXPECT_EQ(parser.ReadParenthesized(), "(a = ')' /* ) */ or (b -- )\n))");
    // Reading goes on right behind the closing parenthesis, so the next token is the word after
    // it.
    parser.NextToken();
    EXPECT_EQ(parser.TokenText, "REST");
}

TEST(Tokenizer, SaveAndRestoreStepBack) {
    TokenParser parser;
    parser.SetSourceText("a b\nc");
    parser.NextToken();
    TParserState state;
    // Saved while A is current, so the state marks the place just after A.
    parser.SaveState(state);
    parser.NextToken();
    parser.NextToken();
    EXPECT_EQ(parser.TokenText, "C");
    parser.RestoreState(state);
    parser.NextToken();
    EXPECT_EQ(parser.TokenText, "B");
    EXPECT_EQ(parser.TokenLine, 1);
}

TEST(Tokenizer, NestingIsCapped) {
    TokenParser parser;
    // The vector keeps the guards alive until the end of the test, so MaxNesting of them exist
    // together when one more is asked for.
    std::vector<std::unique_ptr<TCustomParser::TNestingGuard>> guards;
    for (int i = 0; i < TCustomParser::MaxNesting; ++i) {
        guards.push_back(std::make_unique<TCustomParser::TNestingGuard>(parser));
        ASSERT_TRUE(*guards.back());
    }
    // The guard past the cap is built without an exception; it converts to false and records one
    // error. Code that opens a guard has to test it before going deeper.
    TCustomParser::TNestingGuard deeper(parser);
    EXPECT_FALSE(deeper);
    EXPECT_EQ(Errors(parser).size(), 1u);
}

// Each constant of the grammar is the code of its word in the one table.
TEST(Tokenizer, SymbolConstantsMatchTheKeywordTable) {
    // The left side is the word as the table spells it. NULL_ has an underscore because NULL is a
    // macro and cannot be a constant's name. A new constant is checked only if it is added here.
    const std::pair<std::string_view, std::uint8_t> symbols[] = {
        {"PAGE_SIZE", kw::PAGE_SIZE},
        {"COLUMN", kw::COLUMN},
        {"DATABASE", kw::DATABASE},
        {"USER", kw::USER},
        {"PASSWORD", kw::PASSWORD},
        {"CREATE", kw::CREATE},
        {"ALTER", kw::ALTER},
        {"TABLE", kw::TABLE},
        {"NULL", kw::NULL_},
        {"DEFAULT", kw::DEFAULT},
        {"CHARACTER", kw::CHARACTER},
        {"SET", kw::SET},
        {"NAMES", kw::NAMES},
        {"UNIQUE", kw::UNIQUE},
        {"DROP", kw::DROP},
        {"DECLARE", kw::DECLARE},
        {"EXTERNAL", kw::EXTERNAL},
        {"FUNCTION", kw::FUNCTION},
        {"INDEX", kw::INDEX},
        {"ASC", kw::ASC},
        {"DESC", kw::DESC},
        {"ON", kw::ON},
        {"GENERATOR", kw::GENERATOR},
        {"TO", kw::TO},
        {"EXCEPTION", kw::EXCEPTION},
        {"COMMIT", kw::COMMIT},
        {"WORK", kw::WORK},
        {"GLOBAL", kw::GLOBAL},
        {"PROCEDURE", kw::PROCEDURE},
        {"TRIGGER", kw::TRIGGER},
        {"REFERENCES", kw::REFERENCES},
        {"DOMAIN", kw::DOMAIN},
        {"INSERT", kw::INSERT},
        {"UPDATE", kw::UPDATE},
        {"DELETE", kw::DELETE},
        {"VIEW", kw::VIEW},
        {"GRANT", kw::GRANT},
        {"ROLE", kw::ROLE},
        {"PARAMETER", kw::PARAMETER},
        {"OR", kw::OR},
        {"SELECT", kw::SELECT},
        {"ALL", kw::ALL},
        {"PRIVILEGES", kw::PRIVILEGES},
        {"WITH", kw::WITH},
        {"ADMIN", kw::ADMIN},
        {"OPTION", kw::OPTION},
        {"REVOKE", kw::REVOKE},
        {"EXECUTE", kw::EXECUTE},
        {"IS", kw::IS},
        {"INTO", kw::INTO},
        {"FROM", kw::FROM},
        {"TEMPORARY", kw::TEMPORARY},
        {"RECREATE", kw::RECREATE},
        {"STATISTICS", kw::STATISTICS},
        {"NCHAR", kw::NCHAR},
        {"VARYING", kw::VARYING},
        {"PRIMARY", kw::PRIMARY},
        {"FOREIGN", kw::FOREIGN},
        {"KEY", kw::KEY},
        {"NOT", kw::NOT},
        {"INTEGER", kw::INTEGER},
        {"FLOAT", kw::FLOAT},
        {"DOUBLE", kw::DOUBLE},
        {"PRECISION", kw::PRECISION},
        {"SMALLINT", kw::SMALLINT},
        {"CSTRING", kw::CSTRING},
        {"VARCHAR", kw::VARCHAR},
        {"DATE", kw::DATE},
        {"REAL", kw::REAL},
        {"TIME", kw::TIME},
        {"TIMESTAMP", kw::TIMESTAMP},
        {"DECIMAL", kw::DECIMAL},
        {"NUMERIC", kw::NUMERIC},
        {"BLOB", kw::BLOB},
        {"SUB_TYPE", kw::SUB_TYPE},
        {"SEGMENT", kw::SEGMENT},
        {"SIZE", kw::SIZE},
        {"COLLATE", kw::COLLATE},
        {"ADD", kw::ADD},
        {"CONSTRAINT", kw::CONSTRAINT},
        {"RETURNS", kw::RETURNS},
        {"ENTRY_POINT", kw::ENTRY_POINT},
        {"MODULE_NAME", kw::MODULE_NAME},
        {"AS", kw::AS},
        {"BY", kw::BY},
        {"VALUE", kw::VALUE},
        {"FREE_IT", kw::FREE_IT},
        {"NO", kw::NO},
        {"ACTION", kw::ACTION},
        {"CASCADE", kw::CASCADE},
        {"CHECK", kw::CHECK},
        {"FOR", kw::FOR},
        {"BEFORE", kw::BEFORE},
        {"AFTER", kw::AFTER},
        {"POSITION", kw::POSITION},
        {"ACTIVE", kw::ACTIVE},
        {"INACTIVE", kw::INACTIVE},
        {"COMPUTED", kw::COMPUTED},
        {"DESCRIPTOR", kw::DESCRIPTOR},
        {"FILE", kw::FILE},
        {"BIGINT", kw::BIGINT},
        {"BOOLEAN", kw::BOOLEAN},
        {"USING", kw::USING},
        {"CURRENT_TIME", kw::CURRENT_TIME},
        {"CURRENT_DATE", kw::CURRENT_DATE},
        {"CURRENT_TIMESTAMP", kw::CURRENT_TIMESTAMP},
        {"OF", kw::OF},
        {"ROWS", kw::ROWS},
        {"PRESERVE", kw::PRESERVE},
        {"TYPE", kw::TYPE},
    };
    for (const auto& [word, symbol] : symbols) {
        bool found = false;
        // The loop does not stop at the first match, so a word listed twice with different codes
        // would fail.
        for (const auto& entry : IBKeywordTable())
            if (entry.Word == word) {
                EXPECT_EQ(entry.Symbol, symbol) << word;
                found = true;
            }
        // Without this check a word that the table lacks would pass, since the comparison above
        // would never run.
        EXPECT_TRUE(found) << word;
    }
}

}  // namespace
