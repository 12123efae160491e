#pragma once

#include <functional>
#include <string>

namespace dbc {

// Receives error and trace texts outside any component. The default does
// nothing; the updater installs its own routine.
using TErrorHookProc = std::function<void(const std::string& text)>;

void DefaultErrorHook(const std::string& text);

extern TErrorHookProc ErrorHook;

}  // namespace dbc
