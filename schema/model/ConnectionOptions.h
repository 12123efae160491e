#pragma once

#include <string>

#include "schema/model/DbEnums.h"
#include "schema/model/Persistent.h"

namespace dbc {

// Settings of one database connection. Port, Protocol,
// UseWindowsAuthentication, ConnectionString and ClientLibrary are only
// carried and copied.
class TConnectionOptions : public TAssignable<TConnectionOptions> {
  public:
    std::string ClassName() const override { return "TConnectionOptions"; }

    // Clears every text, Port 0, no Windows authentication, Protocol ptLocal
    // (unlike a fresh object, which has ptTCP).
    void Reset();

    std::string DatabaseName;
    std::string UserName;
    std::string Password;
    std::string RoleName;
    int Port = 0;
    std::string HostName;
    TDBCProtocol Protocol = TDBCProtocol::ptTCP;
    bool UseWindowsAuthentication = false;
    std::string ConnectionString;
    std::string ClientLibrary;

    static void Copy(const TConnectionOptions& from, TConnectionOptions& to);
};

// The administrator password that every new container takes as its
// connection password. The library reads no settings: the application hands
// it in once at start. Empty until then.
void SetDefaultAdminPassword(std::string password);
const std::string& DefaultAdminPassword();

}  // namespace dbc
