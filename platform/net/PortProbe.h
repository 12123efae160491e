#pragma once

#include <chrono>
#include <string>

namespace net {

// Opens a TCP connection to host:port and closes it again at once. True when
// it connected within the time-out; false on any failure (unknown host,
// refused, timed out).
bool ProbePort(const std::string& host, unsigned short port, std::chrono::milliseconds timeout);

}  // namespace net
