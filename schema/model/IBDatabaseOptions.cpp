/*
 * Clears and copies the facts read from a connected database and renders them as one SQL block
 * comment. Zero and empty string mean "not read", which is why Reset writes them and InfoComment
 * tests for them.
 */
#include "schema/model/IBDatabaseOptions.h"

#include <cstdint>
#include <cstdio>

#include "schema/model/TextHelpers.h"

namespace dbc {

void TIBDatabaseOptions::Reset() {
    ServerVersionText.clear();
    ImplementationText.clear();
    ODSMajorVersion = 0;
    ODSMinorVersion = 0;
    PageSize = 0;
    ForcedWrites = 0;
    SweepInterval = 0;
    ReadOnly = 0;
    NumBuffers = 0;
    DBSQLDialect = 0;
}

std::string TIBDatabaseOptions::InfoComment() const {
    std::string text;
    if (!ServerVersionText.empty())
        text += "   Server version: " + ServerVersionText + " " + CRLF;
    // The major ODS number stands for the whole numeric group: while it is 0, none of these
    // figures is printed. The cache size is pages times bytes per page, so 2048 pages of 8192
    // bytes give 16384 Kb.
    if (ODSMajorVersion > 0) {
        // In 64 bits: a large cache times a large page overflows 32.
        long long cacheKb = static_cast<std::int64_t>(NumBuffers) * PageSize / 1024;
        char buf[512];
        std::snprintf(buf, sizeof buf,
                      "   SQLDialect: %d. ODS: %d.%d. Forced writes: %s. Sweep inteval: %d.\r\n"
                      "   Page size: %d. Cache pages: %d (%lld Kb). Read-only: %s. ",
                      DBSQLDialect, ODSMajorVersion, ODSMinorVersion, ForcedWrites ? "On" : "Off",
                      SweepInterval, PageSize, NumBuffers, cacheKb, ReadOnly ? "True" : "False");
        text += buf;
    }
    if (text.empty())
        return text;
    return "/*" + text.substr(2) + "*/";
}

void TIBDatabaseOptions::Copy(const TIBDatabaseOptions& from, TIBDatabaseOptions& to) {
    to.ServerVersionText = from.ServerVersionText;
    to.ImplementationText = from.ImplementationText;
    to.ODSMajorVersion = from.ODSMajorVersion;
    to.ODSMinorVersion = from.ODSMinorVersion;
    to.PageSize = from.PageSize;
    to.ForcedWrites = from.ForcedWrites;
    to.SweepInterval = from.SweepInterval;
    to.ReadOnly = from.ReadOnly;
    to.NumBuffers = from.NumBuffers;
    to.DBSQLDialect = from.DBSQLDialect;
}

}  // namespace dbc
