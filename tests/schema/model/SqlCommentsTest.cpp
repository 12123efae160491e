/*
 * Checks the helpers that strip comments around an SQL clause and that keep a trailing line
 * comment from swallowing the text put after it. A table of named cases drives
 * WithoutOuterComments, and one plain test covers EndsInLineComment and ClosedLineComment. Both
 * parts include comment marks inside quotes, which have to be read as ordinary text.
 */
#include "schema/model/SqlComments.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dbc::ClosedLineComment;
using dbc::EndsInLineComment;
using dbc::WithoutOuterComments;

// The name becomes the suffix of the generated test name, so it must be unique and made of
// letters, digits or underscores.
struct OuterCase {
    const char* name;
    std::string text, expected;
};

class OuterComments : public ::testing::TestWithParam<OuterCase> {};

TEST_P(OuterComments, AreRemovedAndInnerOnesStay) {
    EXPECT_EQ(WithoutOuterComments(GetParam().text), GetParam().expected);
}

// The texts are those the server stores for clauses next to comments.
INSTANTIATE_TEST_SUITE_P(
    SqlComments, OuterComments,
    ::testing::Values(
        OuterCase{"TrailingLineComment", "DEFAULT 0 -- cost, filled by purchasing", "DEFAULT 0"},
        OuterCase{"TrailingBlockComment", "DEFAULT -1 /* neg */", "DEFAULT -1"},
        OuterCase{"LeadingLineComment", "-- five\n  CHECK (VALUE > 0) /* end */",
                  "CHECK (VALUE > 0)"},
        OuterCase{"LeadingBlockComment", "/* c */ CHECK (A >= 0)", "CHECK (A >= 0)"},
        OuterCase{"InnerCommentsStay", "DEFAULT /* x */ 1 /* after */", "DEFAULT /* x */ 1"},
        OuterCase{"InnerLineCommentKeepsItsBreak", "CHECK (D > 0 -- in\r\n  ) -- after check",
                  "CHECK (D > 0 -- in\r\n  )"},
        OuterCase{"MarksInsideALiteral", "DEFAULT '-- no' /* yes */", "DEFAULT '-- no'"},
        OuterCase{"MarksInsideAQuotedName", "CHECK (\"A--B\" > 0)", "CHECK (\"A--B\" > 0)"},
        OuterCase{"DoubledQuote", "DEFAULT 'it''s' -- x", "DEFAULT 'it''s'"},
        OuterCase{"OnlyComments", " -- a\n /* b */ ", ""},
        OuterCase{"UnclosedBlock", "DEFAULT 1 /* open", "DEFAULT 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlComments, ALineCommentIsOpenOnlyToTheEndOfItsLine) {
    EXPECT_TRUE(EndsInLineComment("DEFAULT 0 -- cost"));
    // Blanks after the comment do not close it; a line break does, as the next check shows.
    EXPECT_TRUE(EndsInLineComment("SELECT 1\r\nFROM T -- note  "));
    EXPECT_FALSE(EndsInLineComment("DEFAULT 0 -- cost\r\n"));
    EXPECT_FALSE(EndsInLineComment("DEFAULT '-- no'"));
    // Dashes inside a block comment open nothing, because the block is already closed at the end
    // of the text.
    EXPECT_FALSE(EndsInLineComment("DEFAULT 0 /* -- */"));
    EXPECT_FALSE(EndsInLineComment("A -- x\nB"));
    EXPECT_FALSE(EndsInLineComment(""));
    // Without the added break, NOT NULL would become part of the comment. A block comment closes
    // itself, so the second text gets no break.
    EXPECT_EQ(ClosedLineComment("A -- x") + " NOT NULL", "A -- x\r\n NOT NULL");
    EXPECT_EQ(ClosedLineComment("A /* x */") + " NOT NULL", "A /* x */ NOT NULL");
}

}  // namespace
