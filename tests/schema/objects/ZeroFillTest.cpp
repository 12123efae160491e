// The value that fills a column made NOT NULL, and the clause texts written
// as the master wrote them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schema/objects/FldData.h"
#include "schema/objects/SourceClause.h"
#include "schema/objects/ZeroFill.h"
#include "tests/schema/objects/IBObjs.h"

using namespace dbc;

namespace {

TEST(ZeroFill, EachTypeHasItsZero) {
    const std::vector<std::pair<std::uint8_t, std::string>> cases = {
        {dtInteger, "0"},
        {dtNumeric, "0"},
        {dtVarChar, "''"},
        {dtDate, "DATE '1900-01-01'"},
        {dtTimestamp, "TIMESTAMP '1900-01-01 00:00'"},
        {dtBoolean, "FALSE"},
    };
    auto objs = kindtests::MakeIBObjs();
    for (const auto& [type, zero] : cases) {
        TFldData field(objs.get());
        field.DataType = type;
        EXPECT_EQ(ZeroValue(field), zero) << zero;
    }
}

struct CheckCase {
    std::string check, value;
    bool accepts;
};

// A condition the fill cannot read counts as refusing: the column is then
// left out with a warning rather than a run that fails.
TEST(ZeroFill, ACheckAcceptsOnlyWhatItSurelyDoes) {
    const std::vector<CheckCase> cases = {
        {"", "0", true},
        {" (VALUE >= 0)", "0", true},
        {" (VALUE > 0)", "0", false},
        {" (value <> 0)", "0", false},
        {" ((VALUE < 10))", "0", true},
        {" (VALUE <> '')", "''", false},
        {" (VALUE = 'A')", "''", false},
        {" (VALUE > 0 OR VALUE IS NULL)", "0", false},
        {" (F(VALUE) = 1)", "0", false},
        {" (VALUE >= 0)", "''", false},
    };
    for (const CheckCase& c : cases)
        EXPECT_EQ(CheckAccepts(c.check, c.value), c.accepts) << c.check << " " << c.value;
}

TEST(SourceClause, TheMastersOwnTextWhenItIsTheClause) {
    EXPECT_EQ(WrittenClause("default  0", "DEFAULT", "0"), "default  0");
    EXPECT_EQ(WrittenClause("check (value > 0)", "CHECK", "(value > 0)"), "check (value > 0)");
    // Stale or foreign text gives the plain form.
    EXPECT_EQ(WrittenClause("default 1", "DEFAULT", "0"), "DEFAULT 0");
    EXPECT_EQ(WrittenClause("", "DEFAULT", "'x'"), "DEFAULT 'x'");
    EXPECT_EQ(WrittenClause("defaultx 0", "DEFAULT", "0"), "DEFAULT 0");
}

}  // namespace
