#pragma once

// Errors: the executor raises nothing; failures go to its message list and error events.

#include "schema/execute/CustomSQLExec.h"
#include "schema/model/ASAOptions.h"
#include "schema/model/ASEOptions.h"
#include "schema/model/ConnectionOptions.h"
#include "schema/model/IBServerOptions.h"
#include "schema/model/MSSQLOptions.h"
#include "schema/model/MySQLOptions.h"
#include "schema/model/OtherServerOptions.h"

namespace dbc {

// The executor for every server type: its option objects and the building
// operations every compare pass relies on. Rendering and running come with
// the script rendering and execution.
class TSQLExec : public TCustomSQLExec {
  public:
    std::string ClassName() const override { return "TSQLExec"; }

    TConnectionOptions ConnectionOptions;
    TIBSQLExecOptions IBServerOptions;
    TMSSQLServerOptions MSSQLServerOptions;
    TMySQLServerOptions MySQLServerOptions;
    TASAServerOptions ASAServerOptions;
    TASEServerOptions ASEServerOptions;
    TOracleServerOptions OracleServerOptions;
    TPGSQLServerOptions PGSQLServerOptions;
    TDB2ServerOptions DB2ServerOptions;
    TStatement* CurrentStatement = nullptr;  // not owned; none outside a run

    TStatement* AddComment(const std::string& text) override;
    void AddReconnect() override;
    void AddCommit() override;
    // Resets every option object to its defaults, then frees all statements.
    void Clear() override;
    virtual std::string QuoteName(const std::string& name) const;

  protected:
    TStatement* RunningStatement() const override { return CurrentStatement; }
};

}  // namespace dbc
