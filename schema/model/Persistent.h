#pragma once

#include <stdexcept>
#include <string>

#include "schema/model/Object.h"

namespace dbc {

// Raised by an assignment between unrelated classes.
class EConvertError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An assignable object. Assign first tries the target's own class rules; when
// they do not know the source, the source's AssignTo gets its turn; when that
// fails too, EConvertError "Cannot assign a <source> to a <target>" is raised
// and nothing has changed.
class TPersistent : public TObject {
  public:
    TPersistent() = default;
    TPersistent(const TPersistent&) = delete;
    TPersistent& operator=(const TPersistent&) = delete;

    std::string ClassName() const override { return "TPersistent"; }

    virtual void Assign(const TPersistent& Source);
    virtual void AssignTo(TPersistent& Dest) const;

  protected:
    [[noreturn]] void AssignError(const TPersistent* Source) const;
};

// Assign / AssignTo for a class whose members are copied by
// `static void Copy(const Self& from, Self& to)`; the source or destination
// matches when it is a Self or derives from it.
template <class Self, class Base = TPersistent>
class TAssignable : public Base {
  public:
    using Base::Base;

    void Assign(const TPersistent& Source) override {
        if (auto* from = dynamic_cast<const Self*>(&Source)) {
            Self::Copy(*from, static_cast<Self&>(*this));
            return;
        }
        Base::Assign(Source);
    }
    void AssignTo(TPersistent& Dest) const override {
        if (auto* to = dynamic_cast<Self*>(&Dest)) {
            Self::Copy(static_cast<const Self&>(*this), *to);
            return;
        }
        Base::AssignTo(Dest);
    }
};

}  // namespace dbc
