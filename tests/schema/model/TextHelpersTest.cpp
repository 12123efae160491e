/*
 * Checks the small text and set helpers of the schema model, mostly by comparing complete output
 * strings. The helpers are independent of each other, so the tests share no fixture and can run in
 * any order. Tables of cases cover what varies by server type, such as quoting, while single
 * checks cover limits, empty input and line breaks. The exact blanks and breaks matter, because
 * these texts end up in scripts.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "schema/model/CharSet256.h"
#include "schema/model/TableSpace.h"
#include "schema/model/TextHelpers.h"
#include "schema/model/TypeDirective.h"

namespace dbc {
namespace {

using DT = TDatabaseType;

struct LiteralCase {
    DT type;
    std::string text;
    std::string expected;
};

TEST(QuotedLiteralTest, FollowsEachServersEscapes) {
    // The zero byte is added as a single char, because a literal passed as a C string would end
    // there and lose the rest.
    const std::string all = std::string("a'b\"c\\d\te\nf\rg\bh") + '\0' + "i\x1aj";
    // InterBase and the MSSQL case double the quote and leave other characters alone. MySQL puts a
    // backslash before quotes and control characters, while PostgreSQL doubles the quote and
    // writes the backslash as \x5c and the zero byte as \x00.
    const LiteralCase cases[] = {
        {DT::dbInterBase, "it's", "'it''s'"},
        {DT::dbMySQL, "it's", "'it\\'s'"},
        {DT::dbOracle, "", "''"},
        {DT::dbInterBase, all, "'a''b\"c\\d\te\nf\rg\bh" + std::string(1, '\0') + "i\x1aj'"},
        {DT::dbMySQL, all, "'a\\'b\\\"c\\\\d\\te\\nf\\rg\\bh\\0i\\zj'"},
        {DT::dbPostgreSQL, all, "'a''b\"c\\x5cd\\te\nf\rg\\bh\\x00i\x1aj'"},
        {DT::dbMSSQL, "x'", "'x'''"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuotedLiteral(c.text, c.type), c.expected) << static_cast<int>(c.type);
}

TEST(TextToIntTest, ConvertsOnlyWholeDecimalTexts) {
    // The limits are tested from both sides: 2147483647 fits an int and 2147483648 does not. A
    // sign needs digits after it, and blanks or trailing letters spoil the whole text.
    struct Case {
        std::string text;
        bool ok;
        int value;
    } const cases[] = {
        {"12a", false, 0},        {"-7", true, -7},
        {"", false, 0},           {"2147483647", true, INT_MAX},
        {"2147483648", false, 0}, {"-2147483648", true, INT_MIN},
        {"-", false, 0},          {" 5", false, 0},
        {"0", true, 0},           {"+5", true, 5},
        {"+-5", false, 0},        {"+", false, 0},
    };
    for (const auto& c : cases) {
        // 99 occurs in none of the cases, so a value written on failure would show.
        int value = 99;
        EXPECT_EQ(TextToInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 99) << c.text;  // a failure leaves the value
    }
}

TEST(QualifyNameTest, JoinsOnlyWithASchema) {
    EXPECT_EQ(QualifyName("", "T"), "T");
    EXPECT_EQ(QualifyName("S", "T"), "S.T");
}

TEST(LineHelpersTest, CrLfLines) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(LinesToText({"CREATE TABLE T (", "  A INTEGER)"}),
              "CREATE TABLE T (\r\n  A INTEGER)\r\n");
    EXPECT_EQ(LinesToText({}), "");
    // CR LF counts as one break, and a lone LF or CR is a break too.
    EXPECT_EQ(TextToLines("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
    // An empty line in the middle is kept, but the final break ends line b and starts no further
    // one.
    EXPECT_EQ(TextToLines("a\r\n\r\nb\r\n"), (Lines{"a", "", "b"}));
    EXPECT_EQ(TextToLines("\xE7\xE3o"), (Lines{"\xE7\xE3o"}));  // bytes stay as they are
    EXPECT_TRUE(TextToLines("").empty());
}

TEST(TableSpaceTextTest, WritesGivenClausesTrimmed) {
    TTableSpace empty;
    EXPECT_EQ(TableSpaceText(empty), "");

    TTableSpace pctFree;
    // A clause that was not set is left out, and the first one given loses the three-blank indent
    // seen before the later ones.
    pctFree.PctFree = 10;
    EXPECT_EQ(TableSpaceText(pctFree), "pctfree 10");

    TTableSpace full;
    full.PctFree = 10;
    full.PctUsed = 40;
    full.IniTrans = 2;
    full.MaxTrans = 255;
    full.Storage = "(initial 64K)";
    full.StorageExtra = "nologging";
    EXPECT_EQ(TableSpaceText(full),
              "pctfree 10\r\n   pctused 40\r\n   initrans 2\r\n   maxtrans 255\r\n"
              "   storage\r\n(initial 64K)   nologging");
}

TEST(TableSpaceTextTest, MergeFillsEachSideButNotStorageExtra) {
    TTableSpace a, b;
    a.PctFree = 10;
    a.StorageExtra = "x";
    b.PctFree = 20;
    b.MaxTrans = 5;
    b.Storage = "(s)";
    // Changes both arguments. Each side keeps what it has, so PctFree stays 10 and 20, and gaps
    // are filled from the other side, so a receives 5 and "(s)" from b. The extra text "x" is not
    // passed on to b.
    MergeTableSpaces(a, b);
    EXPECT_EQ(a.PctFree, 10);
    EXPECT_EQ(a.MaxTrans, 5);
    EXPECT_EQ(a.Storage, "(s)");
    EXPECT_EQ(b.PctFree, 20);
    EXPECT_EQ(b.StorageExtra, "");
    // Position 0 shows that pctfree still leads the text after the merge.
    EXPECT_EQ(TableSpaceText(a).find("pctfree 10"), 0u);
}

TEST(StatementTerminatorTest, PerServerType) {
    EXPECT_EQ(StatementTerminator(DT::dbInterBase), ";\r\n");
    EXPECT_EQ(StatementTerminator(DT::dbOracle), ";\r\n");
    EXPECT_EQ(StatementTerminator(DT::dbSybaseASA), "\r\ngo\r\n");
    EXPECT_EQ(StatementTerminator(DT::dbSybaseASE), "\r\ngo\r\n");
    EXPECT_EQ(StatementTerminator(DT::dbMSSQL), "\r\nGO\r\n");
}

TEST(CharInSet256Test, BitNOfWordNDiv32) {
    TCharSet256 set{};
    // 65 / 32 = 2 picks the word and 65 % 32 = 1 the bit.
    set[2] = 1u << 1;  // bit 1 of the third word: 65
    EXPECT_TRUE(CharInSet256(65, set));
    // 1, 33 and 97 are bit 1 of other words, and 64 and 66 are the neighbours within the same
    // word, so a wrong index or shift is caught.
    for (unsigned n : {0u, 1u, 33u, 64u, 66u, 97u, 255u})
        EXPECT_FALSE(CharInSet256(n, set)) << n;

    TCharSet256 built{};
    for (unsigned n : {0u, 31u, 32u, 255u})
        IncludeInSet256(n, built);
    // Values 0 and 31 are the lowest and highest bit of the first word, which together give
    // 0x80000001.
    EXPECT_EQ(built[0], 0x80000001u);
    EXPECT_EQ(built[1], 1u);
    EXPECT_EQ(built[7], 0x80000000u);
    // 256 would need a ninth word, so it must be answered false without reading past the set.
    EXPECT_FALSE(CharInSet256(256, built));
}

TEST(TypeDirectiveTextTest, FixedOrderAndBlanks) {
    TTypeDirective none;
    EXPECT_EQ(TypeDirectiveText(none), "");
    TTypeDirective all;
    // The flags are set in another order than they are written: OVERRIDING comes first in the text
    // and FINAL last.
    all.NotInstantiable = all.NotFinal = all.Final = all.Instantiable = all.Overriding = true;
    EXPECT_EQ(TypeDirectiveText(all), "OVERRIDING NOT INSTANTIABLE NOT FINALINSTANTIABLE FINAL ");
    TTypeDirective notFinal;
    notFinal.NotFinal = true;
    EXPECT_EQ(TypeDirectiveText(notFinal), "NOT FINAL");
}

}  // namespace
}  // namespace dbc
