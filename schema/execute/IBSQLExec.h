#pragma once

#include "schema/execute/SQLExec.h"

namespace dbc {

// The InterBase/Firebird executor: an executor of database type
// dbInterBase that connects through its connection's options.
class TIBSQLExec : public TSQLExec {
  public:
    TIBSQLExec() { DatabaseType = TDatabaseType::dbInterBase; }
    std::string ClassName() const override { return "TIBSQLExec"; }

    // Copies the values into the executor's own options object.
    void SetIBServerOptions(const TIBServerOptions& value) { IBServerOptions.Assign(value); }

    // Connects with the executor's connection and server options.
    void Connect() override;
    void Disconnect() override;
    // Fills database, user, password and role of ConnectionOptions from a
    // CONNECT statement; each value follows its keyword, quoted (doubled
    // quotes undone) or bare. What the text does not name stays empty.
    void ParseConnectStatement(const std::string& text) override;
};

}  // namespace dbc
