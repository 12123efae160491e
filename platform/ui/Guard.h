#pragma once

#include <exception>
#include <utility>

namespace ui {

// The silent abort: ends the handler it is raised in and leaves no trace (no
// log line, no box).
class EAbort : public std::exception {
  public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] void Abort();

// Hands the exception being caught to the application-wide handler; EAbort is
// dropped. Call only inside a catch block.
void HandleCurrentException() noexcept;

// Runs one event handler. No exception leaves it: Qt's event loop must never
// see one, so whatever escapes goes to the application-wide handler.
template <class F>
void Guard(F&& handler) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (...) {
        HandleCurrentException();
    }
}

// Wraps a handler for QObject::connect so it runs under the guard.
template <class F>
auto Guarded(F handler) {
    return [handler = std::move(handler)](auto&&... args) {
        Guard([&] { handler(std::forward<decltype(args)>(args)...); });
    };
}

}  // namespace ui
