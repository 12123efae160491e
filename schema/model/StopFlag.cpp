#include "schema/model/StopFlag.h"

namespace dbc {

bool StopFlag = false;

}  // namespace dbc
