#pragma once

#include <stdexcept>

namespace net {

// Every failure that the network layer raises (a transfer's own failures are
// reported through its results instead).
class NetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace net
