#pragma once

#include <string>

namespace dbc {

// What one kind asks of a kind that is built in another unit. The kind
// implements the interface; the asking kind finds it by a cast.

// A routine that may carry a language (PostgreSQL, MSSQL external routines):
// its parameters are then written with their direction.
class TRoutineLanguage {
  public:
    virtual ~TRoutineLanguage() = default;
    virtual std::string Language() const = 0;
};

// A view that a later pass must create again after another pass dropped it.
class TRecreateMark {
  public:
    virtual ~TRecreateMark() = default;
    virtual bool GetRecreate() const = 0;
    virtual void SetRecreate(bool value) = 0;
};

}  // namespace dbc
