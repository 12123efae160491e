#pragma once

#include <stdexcept>
#include <string>

namespace zip {

// Every failure of the archive component: a missing archive or piece,
// damaged data, an entry refused for its path, a file that cannot be written.
class ZipError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace zip
