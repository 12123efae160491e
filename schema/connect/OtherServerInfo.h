#pragma once

#include <string>

namespace dbc {

class TDBCCustomConnection;

// What a connected server other than InterBase/Firebird tells of itself,
// read through its own catalogue queries; empty for a server without any.
std::string OtherServerInfo(TDBCCustomConnection& connection);

}  // namespace dbc
