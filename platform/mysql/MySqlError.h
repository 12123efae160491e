#pragma once

#include <stdexcept>
#include <string>

namespace mysql {

// The one failure type of the MySQL layer: the client's or server's text
// (mysql_error) and its error number.
class Error : public std::runtime_error {
  public:
    Error(const std::string& message, unsigned code = 0)
        : std::runtime_error(message), code_(code) {}
    unsigned Code() const { return code_; }

  private:
    unsigned code_;
};

}  // namespace mysql
