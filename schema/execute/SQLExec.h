#pragma once

// Errors: the executor raises nothing; failures go to its message list and error events.

#include <cstdint>
#include <fstream>
#include <memory>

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
#include "schema/parse/CustomSQLParser.h"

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
    std::unique_ptr<TDBCQuery> Query;        // the working query while a run lasts
    std::string BlobFileName;                // named by the last SET BLOBFILE
    std::unique_ptr<std::ifstream> BlobFile;
    std::unique_ptr<std::string> BlobBuffer;  // one blob value at a time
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

    // Runs every statement not yet done against DBCConnection; True when
    // nothing failed, was stopped or reported an error.
    bool ExecuteScript() override;
    // Connects when needed, dispatches the one statement, and disconnects
    // again when it connected.
    void ExecuteStatement(TStatement* st) override;

    // The steps of a run; each works on CurrentStatement.
    virtual bool ExecDescription();
    virtual bool BindParams();
    virtual bool ExecConnect();
    virtual bool ExecReconnect();
    virtual bool ExecCreateDatabase();
    virtual bool ExecUpdateDescription();
    virtual bool OpenBlobFile();
    virtual bool ExecDML();
    virtual bool ExecSQL();
    // A plain SQL parser without owner; the caller owns it.
    virtual std::unique_ptr<TCustomSQLParser> CreateParser();
    virtual bool DispatchStatement(TStatement* st);

  protected:
    TStatement* RunningStatement() const override { return CurrentStatement; }

    // Logs the statement about to run: its masked text with FullLog, else
    // its caption, after `head`.
    void LogStatement(const std::string& head, const TStatement& st);
    // The connection when a statement is current, the query exists and the
    // connection is open; a closed connection is reported. Null otherwise.
    TDBCCustomConnection* ReadyConnection();
    // Commits the open transaction, so that DML run before a DDL statement
    // stays when that statement fails; a failed commit is an error.
    bool CommitPendingWork();
    // Copies the executor's options into the connection and connects. A
    // connection that stays closed is reported with the connection's own
    // reason and gives False.
    bool ConnectWithOptions(bool withEngineOptions);

    // Set when a CONNECT, RECONNECT or CREATE DATABASE left no usable
    // connection: the run ends, since no statement may run against the
    // wrong database or none.
    bool FConnectionLost = false;

  private:
    std::string RenderedText(const TStatement& st) const;

    TDBCCustomConnection* FDBCConnection = nullptr;
};

// Reads a blob parameter name "Hoooooooo_llllllll" (offset and length in
// hexadecimal digits); False for any other name.
bool BlobParamRange(const std::string& name, std::uint64_t& offset, std::uint64_t& length);

}  // namespace dbc
