/*
 * Checks when a collation stated by a script and one read from a database count as the same
 * definition. State fills both copies alike, a case's lambda then alters the database's copy, and
 * SameDefinition is asked from both sides. Attributes holds the values and StatedAttributes marks
 * which of them were stated, so an attribute left open in one copy can meet a stated one in the
 * other. A second test covers a script that names no base.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "schema/objects/CollationData.h"

using namespace dbc;

namespace {

// The definition a script states: base, case insensitive, accent
// sensitive, a locale; the pad is left to the base.
void State(TCollationData& c) {
    c.ObjName = "C_PTBR";
    c.CharacterSet = "UTF8";
    c.Base = "UNICODE";
    // Accent is stated while its bit stays clear in Attributes, which is how sensitivity is
    // expressed; PadSpace is in neither mask.
    c.StatedAttributes = TCollationData::CaseInsensitive | TCollationData::AccentInsensitive;
    c.Attributes = TCollationData::CaseInsensitive;
    c.SpecificAttributes = "LOCALE=pt_BR";
}

struct SameCase {
    const char* name;
    std::function<void(TCollationData&)> change;  // to the database's copy
    bool same;
};

TEST(CollationData, SameDefinition) {
    const SameCase cases[] = {
        {"AsIs", [](TCollationData&) {}, true},
        {"VersionStampAdded",
         [](TCollationData& c) { c.SpecificAttributes = "LOCALE=pt_BR;COLL-VERSION=58.0.6.50"; },
         true},
        {"AllStatedPadFromTheBase",
         [](TCollationData& c) {
             // Mask 7 covers the pad too. The script leaves the pad unstated, so PadSpace on this
             // side is no difference; accent is stated by both, so the next case's
             // AccentInsensitive bit is one.
             c.StatedAttributes = 7;
             c.Attributes = TCollationData::CaseInsensitive | TCollationData::PadSpace;
         },
         true},
        {"AccentInsensitive",
         [](TCollationData& c) {
             c.StatedAttributes = 7;
             c.Attributes = TCollationData::CaseInsensitive | TCollationData::AccentInsensitive;
         },
         false},
        {"CaseSensitive", [](TCollationData& c) { c.Attributes = 0; }, false},
        {"OtherLocale", [](TCollationData& c) { c.SpecificAttributes = "LOCALE=pt_PT"; }, false},
        {"OtherBase", [](TCollationData& c) { c.Base = "UNICODE_CI"; }, false},
        {"OtherCharacterSet", [](TCollationData& c) { c.CharacterSet = "UTF16"; }, false},
        {"ExternalSpelling", [](TCollationData& c) { c.ExternalBase = true; }, true},
    };
    for (const SameCase& c : cases) {
        SCOPED_TRACE(c.name);
        TCollationData script(nullptr), database(nullptr);
        State(script);
        State(database);
        c.change(database);
        EXPECT_EQ(script.SameDefinition(database), c.same);
        // The answer must be the same whichever side leaves something unstated.
        EXPECT_EQ(database.SameDefinition(script), c.same);
    }
}

// Without FROM the collation is its own base.
TEST(CollationData, NoBaseIsItsOwnName) {
    TCollationData script(nullptr), database(nullptr);
    script.ObjName = database.ObjName = "PXW_X";
    script.CharacterSet = database.CharacterSet = "WIN1252";
    script.StatedAttributes = 0;
    database.Base = "PXW_X";
    EXPECT_TRUE(script.SameDefinition(database));
    database.Base = "PXW_INTL";
    EXPECT_FALSE(script.SameDefinition(database));
}

}  // namespace
