/*
 * Checks text conversion between database character sets by comparing bytes. ConvertText changes
 * the text in place and returns true even when some characters have no place in the target set;
 * those are kept as they were and listed with their offsets. Just an unknown set name is tested as
 * a failure.
 */
#include "schema/model/TextConversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dbc {
namespace {

struct ConversionCase {
    const char* name;
    std::string text, from, to, expected;
    // Offsets count bytes of the converted text. In UnheldKeptAndListed the first letter shrinks
    // from two bytes to one, so the alpha stands at 2, although it began at 3 in the source.
    std::vector<std::size_t> unheldAt;
};

class TextConversionCases : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(TextConversionCases, ConvertsOrListsWhatTheTargetCannotHold) {
    const ConversionCase& c = GetParam();
    // A copy, since the case is constant and the conversion overwrites its argument.
    std::string text = c.text;
    std::vector<TUnheldChar> unheld;
    std::string error;
    ASSERT_TRUE(ConvertText(text, c.from, c.to, unheld, error)) << error;
    EXPECT_EQ(text, c.expected);
    std::vector<std::size_t> at;
    for (const TUnheldChar& u : unheld)
        at.push_back(u.Offset);
    EXPECT_EQ(at, c.unheldAt);
}

// Beyond plain conversion, the cases show that set names may be in lower case, that NONE on either
// side passes bytes through, and that UNICODE_FSS and UTF8 count as one set.
INSTANTIATE_TEST_SUITE_P(
    TextConversion, TextConversionCases,
    ::testing::Values(
        ConversionCase{"Utf8ToWin1252",
                       "a\xC3\xA7\xC3\xA3o \xE2\x82\xAC",
                       "UTF8",
                       "WIN1252",
                       "a\xE7\xE3o \x80",
                       {}},
        ConversionCase{"Win1252ToUtf8",
                       "a\xE7\xE3o \x80",
                       "win1252",
                       "UTF8",
                       "a\xC3\xA7\xC3\xA3o \xE2\x82\xAC",
                       {}},
        ConversionCase{"Iso8859ToWin1252", "\xE9", "ISO8859_1", "WIN1252", "\xE9", {}},
        // The Greek alpha has no place in WIN1252: kept, and listed where it
        // stands in the converted text.
        ConversionCase{"UnheldKeptAndListed",
                       "\xC3\xA9 \xCE\xB1 \xC3\xA9",
                       "UTF8",
                       "WIN1252",
                       "\xE9 \xCE\xB1 \xE9",
                       {2}},
        ConversionCase{"NotAsciiIntoAscii", "x\xC3\xA9", "UTF8", "ASCII", "x\xC3\xA9", {1}},
        ConversionCase{"NoneTakesBytes", "\xC3\xA9", "NONE", "WIN1252", "\xC3\xA9", {}},
        ConversionCase{"IntoNoneTakesBytes", "\xC3\xA9", "UTF8", "NONE", "\xC3\xA9", {}},
        ConversionCase{"SameSetUnchanged", "\xC3\xA9", "UNICODE_FSS", "UTF8", "\xC3\xA9", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The message repeats the name as given, so the user can see which of the two sets was not known.
TEST(TextConversion, AnUnknownSetIsAnError) {
    std::string text = "x";
    std::vector<TUnheldChar> unheld;
    std::string error;
    EXPECT_FALSE(ConvertText(text, "KLINGON", "WIN1252", unheld, error));
    EXPECT_EQ(error, "Unknown character set: KLINGON");
}

}  // namespace
}  // namespace dbc
