/*
 * Attaches to or creates a database, giving the attachment its derived name just before each call.
 */
#include "schema/connect/IBDatabase.h"

namespace dbc {

std::string ServerDatabaseName(const std::string& name) {
    return !name.empty() && name.front() == '/' ? "127.0.0.1:" + name : name;
}

void TIBDatabase::Connect() {
    attachment_.SetDatabaseName(ServerDatabaseName(databaseName_));
    attachment_.Connect();
    // Reached only when the attach did not throw, so a failed attempt fires nothing.
    if (AfterConnect)
        AfterConnect();
}

void TIBDatabase::CreateDatabase(int pageSize, const std::string& defaultCharSet) {
    attachment_.SetDatabaseName(ServerDatabaseName(databaseName_));
    attachment_.CreateDatabase(pageSize, defaultCharSet);
}

}  // namespace dbc
