#pragma once

#include <string>

namespace fb {

// The server's implementation text ("Firebird/Linux/AMD/Intel/x64"), asked
// of the service manager of `server` (a host, optionally "host/port"). A
// failure raises with the server's text.
std::string ServerImplementation(const std::string& server, const std::string& user,
                                 const std::string& password);

}  // namespace fb
