#include "schema/execute/IBSQLExec.h"

#include <exception>

namespace dbc {

void TIBSQLExec::Connect() {
    TDBCCustomConnection* connection = DBCConnection();
    if (!connection)
        return;
    try {
        if (connection->GetConnected())
            connection->SetConnected(false);
        connection->ConnectionOptions.Assign(ConnectionOptions);
        connection->IBServerOptions.Assign(IBServerOptions);
        connection->SetConnected(true);
        DoLog("Connect: \"" + ConnectionOptions.DatabaseName + "\"");
    } catch (const std::exception& e) {
        DoError(e.what());
    }
}

void TIBSQLExec::Disconnect() {
    TDBCCustomConnection* connection = DBCConnection();
    if (!connection)
        return;
    try {
        if (!connection->GetConnected())
            return;
        DoLog("Disconnect: \"" + connection->ConnectionOptions.DatabaseName + "\"");
        connection->SetConnected(false);
    } catch (const std::exception& e) {
        DoError(e.what());
    }
}

}  // namespace dbc
