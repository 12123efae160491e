#pragma once

#include <string>

namespace fb {

// What the server says about an attached database.
struct DatabaseInfo {
    std::string version;          // e.g. "LI-V6.3.11.33637 Firebird 3.0"
    std::string firebirdVersion;  // e.g. "LI-V3.0.11.33637 Firebird 3.0"
    int odsMajor = 0;
    int odsMinor = 0;
    int pageSize = 0;
    int sqlDialect = 0;
    int sweepInterval = 0;
    int buffers = 0;  // pages in the cache
    bool forcedWrites = false;
    bool readOnly = false;
    int implementationNumber = 0;
    int implementationClass = 0;
    std::string charSet;  // of this attachment (lc_ctype), e.g. "NONE", "WIN1252"
};

}  // namespace fb
