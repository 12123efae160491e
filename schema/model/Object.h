#pragma once

#include <string>

namespace dbc {

// Root of every class of the schema library that can be the sender of an
// event or the subject of a message. ClassName gives the name the library
// writes into texts such as "/* Drop: X (TTblData) */" and assignment errors.
class TObject {
  public:
    TObject() = default;
    virtual ~TObject() = default;
    virtual std::string ClassName() const { return "TObject"; }
};

}  // namespace dbc
