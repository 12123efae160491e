#pragma once

#include <stdexcept>
#include <string>

namespace dbc {

// The one exception type of the connection layer: a failure of the database
// client reaches the rest of the library as this, carrying the server's text.
class EDatabaseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace dbc
