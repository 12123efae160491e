#pragma once

// Errors: the executor raises nothing; failures go to its message list and error events.

#include "schema/connect/DBCCustomConnection.h"
#include "schema/connect/DBCParams.h"
#include "schema/execute/CustomSQLExec.h"
#include "schema/model/ASAOptions.h"
#include "schema/model/ASEOptions.h"
#include "schema/model/ConnectionOptions.h"
#include "schema/model/IBServerOptions.h"
#include "schema/model/MSSQLOptions.h"
#include "schema/model/MySQLOptions.h"
#include "schema/model/OtherServerOptions.h"

namespace dbc {

using TGetParamValueEvent = std::function<void(TObject* Sender, TDBCParam* Param)>;

// The executor for every server type: its option objects, the building
// operations every compare pass relies on, and the rendering of the
// statement list as script text.
class TSQLExec : public TCustomSQLExec {
  public:
    TSQLExec() = default;
    ~TSQLExec() override;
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
    TGetParamValueEvent OnGetParamValue;

    // The connection statements run on; not owned, forgotten when it is
    // destroyed.
    TDBCCustomConnection* DBCConnection() const { return FDBCConnection; }

    TStatement* AddComment(const std::string& text) override;
    void AddReconnect() override;
    void AddCommit() override;
    // Resets every option object to its defaults, then frees all statements.
    void Clear() override;
    // Appends the script text of every statement not yet done; with
    // `markLines` each statement's FirstLine becomes the index of its first
    // line in `lines`. Passwords read PASSWORD '*****'.
    void GetScript(std::vector<std::string>& lines, bool markLines) override;
    virtual std::string QuoteName(const std::string& name) const;
    virtual void SetDBCConnection(TDBCCustomConnection* value);
    // Null, then whatever OnGetParamValue sets.
    virtual void GetParamValue(TDBCParam* param);

  protected:
    TStatement* RunningStatement() const override { return CurrentStatement; }

  private:
    std::string RenderedText(const TStatement& st) const;

    TDBCCustomConnection* FDBCConnection = nullptr;
};

}  // namespace dbc
