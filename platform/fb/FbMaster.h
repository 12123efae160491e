#pragma once

// Inside the layer only: the Firebird interfaces, the status wrapper, the
// owners of interface pointers and the conversion of the Firebird exception
// into fb::Error. Public headers never include this file.

#include <firebird/Interface.h>

#include <utility>

#include "platform/fb/FbError.h"

namespace fb::detail {

Firebird::IMaster* Master();
Firebird::IUtil* Util();

// A ThrowStatusWrapper over a status of its own, disposed with it.
class Status : public Firebird::ThrowStatusWrapper {
  public:
    Status() : ThrowStatusWrapper(Master()->getStatus()) {}
    ~Status() { dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
};

// Owns one interface pointer: release() for reference-counted interfaces,
// dispose() for disposable ones.
template <class T>
class Ref {
  public:
    Ref() = default;
    explicit Ref(T* p) : p_(p) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o)
            reset(std::exchange(o.p_, nullptr));
        return *this;
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() { reset(); }

    void reset(T* p = nullptr) {
        T* old = std::exchange(p_, p);
        if (!old)
            return;
        if constexpr (std::is_base_of_v<Firebird::IDisposable, T>)
            old->dispose();
        else
            old->release();
    }
    // Gives up ownership without releasing: for calls (detach, commit, close)
    // that free the interface themselves when they succeed.
    T* release() { return std::exchange(p_, nullptr); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

  private:
    T* p_ = nullptr;
};

// Builds the layer's error from a Firebird status.
Error ToError(Firebird::IStatus* status);

// The layer's edge: runs `f`, turning a Firebird exception into fb::Error.
template <class F>
decltype(auto) Guard(F&& f) {
    try {
        return std::forward<F>(f)();
    } catch (const Firebird::FbException& e) {
        throw ToError(e.getStatus());
    }
}

}  // namespace fb::detail
