/*
 * Resets and copies connection settings field by field, and keeps one process-wide default
 * administrator password behind a setter and a getter.
 */
#include "schema/model/ConnectionOptions.h"

#include <utility>

namespace dbc {

namespace {

// A function-local static is built on first use, so code that runs during static initialisation
// elsewhere still finds a constructed string.
std::string& AdminPasswordStore() {
    static std::string password;
    return password;
}

}  // namespace

void SetDefaultAdminPassword(std::string password) {
    AdminPasswordStore() = std::move(password);
}

// The reference is to the stored string itself, so it shows a later SetDefaultAdminPassword; copy
// it to keep the present value.
const std::string& DefaultAdminPassword() {
    return AdminPasswordStore();
}

void TConnectionOptions::Reset() {
    DatabaseName.clear();
    UserName.clear();
    Password.clear();
    RoleName.clear();
    Port = 0;
    HostName.clear();
    Protocol = TDBCProtocol::ptLocal;
    UseWindowsAuthentication = false;
    ConnectionString.clear();
    ClientLibrary.clear();
}

void TConnectionOptions::Copy(const TConnectionOptions& from, TConnectionOptions& to) {
    to.DatabaseName = from.DatabaseName;
    to.UserName = from.UserName;
    to.Password = from.Password;
    to.RoleName = from.RoleName;
    to.Port = from.Port;
    to.HostName = from.HostName;
    to.Protocol = from.Protocol;
    to.UseWindowsAuthentication = from.UseWindowsAuthentication;
    to.ConnectionString = from.ConnectionString;
    to.ClientLibrary = from.ClientLibrary;
}

}  // namespace dbc
