/*
 * Defines the global error hook, which starts as a routine that discards its text.
 */
#include "schema/model/ErrorHook.h"

namespace dbc {

void DefaultErrorHook(const std::string&) {}

TErrorHookProc ErrorHook = DefaultErrorHook;

}  // namespace dbc
