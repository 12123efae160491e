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

    // Runs one statement in a transaction of its own and marks it done.
    void ExecuteStatement(TStatement* st) override;
    // SET NAMES sets the database charset here; nothing reaches the server.
    bool DispatchStatement(TStatement* st) override;
    // Writes the description: COMMENT ON in comment mode and on Firebird 3
    // and later (their system tables are read-only), else a parameterised
    // update of the system table.
    bool ExecDescription() override;
    // The COMMENT ON statement of a description statement, from its kind,
    // names and Description; empty for a kind without one.
    std::string CommentOnText(const TStatement& st) const;
    // Replaces the statement list by the statements of a DDL script, read
    // by the script parser; the script's CONNECT and SET statements set the
    // connection and server options.
    void LoadFromStrings(const std::vector<std::string>& lines) override;
};

}  // namespace dbc
