/*
 * Turns the Oracle storage settings of an object into clause text and evens out two sets of
 * settings before they are compared. Zero numbers and empty texts count as not given, both when
 * writing and when merging.
 */
#include "schema/model/TableSpace.h"

#include "schema/model/TextHelpers.h"

namespace dbc {

std::string TableSpaceText(const TTableSpace& tablespace) {
    std::string text;
    auto number = [&text](const char* word, int value) {
        if (value != 0)
            text += std::string("   ") + word + " " + std::to_string(value) + CRLF;
    };
    number("pctfree", tablespace.PctFree);
    number("pctused", tablespace.PctUsed);
    number("initrans", tablespace.IniTrans);
    number("maxtrans", tablespace.MaxTrans);
    // Storage is added as it stands, with no line break after it.
    if (!tablespace.Storage.empty())
        text += std::string("   storage") + CRLF + tablespace.Storage;
    if (!tablespace.StorageExtra.empty())
        text += "   " + tablespace.StorageExtra + CRLF;
    return TrimText(text);
}

namespace {

void FillMissing(TTableSpace& to, const TTableSpace& from) {
    if (to.PctFree == 0)
        to.PctFree = from.PctFree;
    if (to.PctUsed == 0)
        to.PctUsed = from.PctUsed;
    if (to.IniTrans == 0)
        to.IniTrans = from.IniTrans;
    if (to.MaxTrans == 0)
        to.MaxTrans = from.MaxTrans;
    if (to.Storage.empty())
        to.Storage = from.Storage;
}

}  // namespace

void MergeTableSpaces(TTableSpace& a, TTableSpace& b) {
    // The order does not change the result: with PctFree 10 and 0 both sides end at 10, while 10
    // and 20 stay as they are, since only a missing value is filled.
    FillMissing(a, b);
    FillMissing(b, a);
}

}  // namespace dbc
