/*
 * Routes error texts and event pumping to handlers the application may install, with a built-in
 * fallback when none is set.
 */
#include "schema/model/Msg.h"

#include <cstdio>

#include "schema/model/ErrorHook.h"

namespace dbc {

namespace {

// A local static is constructed on first use, so a handler can be installed even during static
// initialization elsewhere.
TShowErrorTextHandler& ShowErrorTextHandler() {
    static TShowErrorTextHandler handler;
    return handler;
}

TProcessPendingMessagesHandler& ProcessPendingMessagesHandler() {
    static TProcessPendingMessagesHandler handler;
    return handler;
}

}  // namespace

void ShowErrorText(const std::string& text) {
    if (auto& handler = ShowErrorTextHandler()) {
        handler(text);
        return;
    }
    // Reached only without an installed handler; the hook does not replace the output to standard
    // error.
    if (ErrorHook)
        ErrorHook(text);
    std::fprintf(stderr, "%s\n", text.c_str());
}

void ProcessPendingMessages() {
    if (auto& handler = ProcessPendingMessagesHandler())
        handler();
}

void SetShowErrorTextHandler(TShowErrorTextHandler handler) {
    ShowErrorTextHandler() = std::move(handler);
}

void SetProcessPendingMessagesHandler(TProcessPendingMessagesHandler handler) {
    ProcessPendingMessagesHandler() = std::move(handler);
}

}  // namespace dbc
