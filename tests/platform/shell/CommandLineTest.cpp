/*
 * Pins how one command line string is split into arguments, case by case from a table.
 */
#include "platform/shell/CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, SplitsWithWindowsRules) {
    struct Case {
        std::string line;
        std::vector<std::string> args;
    };
    // Before a quote, backslashes pair up: three and a quote give one backslash and a literal
    // quote, while the two in a\\b stay two.
    const std::vector<Case> cases = {
        {"", {}},
        {"  a  b\tc ", {"a", "b", "c"}},
        {R"(prog "C:\Program Files\x" "12345")", {"prog", R"(C:\Program Files\x)", "12345"}},
        {R"("" x)", {"", "x"}},
        {R"(a\\b \"q\" c\\\"d)", {R"(a\\b)", R"("q")", R"(c\"d)"}},
        {R"("a\\" b)", {R"(a\)", "b"}},
        {R"("say ""hi""")", {R"(say "hi")"}},
        {R"(ab"c d"e)", {"abc de"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::SplitCommandLine(c.line), c.args) << c.line;
}

}  // namespace
