#include "schema/extract/IBDBExtract.h"

namespace dbc {

// Waits for the body parser: stored bodies and expressions are not parsed
// and no dependency links are made yet.
void TIBDBExtract::ParseBodies() {}

}  // namespace dbc
