#pragma once

#include <functional>
#include <string>

namespace dbc {

// Reports an error text that no OnErrorMessage handler took. The library's
// own default never shows a window and never blocks: it passes the text to
// ErrorHook and writes it to standard error. An application with windows
// installs its message box with SetShowErrorTextHandler.
void ShowErrorText(const std::string& text);

// Lets the application handle its pending window events once between long
// steps. The default does nothing; an application with windows installs its
// event pump with SetProcessPendingMessagesHandler.
void ProcessPendingMessages();

using TShowErrorTextHandler = std::function<void(const std::string& text)>;
using TProcessPendingMessagesHandler = std::function<void()>;

// An empty handler restores the default.
void SetShowErrorTextHandler(TShowErrorTextHandler handler);
void SetProcessPendingMessagesHandler(TProcessPendingMessagesHandler handler);

}  // namespace dbc
