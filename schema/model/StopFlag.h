#pragma once

namespace dbc {

// Tested by long loops (extraction steps, the parser's statement loop, the
// executor's statement loop), which stop when it is set. False at start.
extern bool StopFlag;

}  // namespace dbc
