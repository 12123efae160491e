#include "StopFlag.h"

namespace dbc {

bool StopFlag = false;

}  // namespace dbc
