#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "schema/connect/FreeNotifier.h"
#include "schema/execute/Statement.h"
#include "schema/model/Events.h"
#include "schema/model/MsgManager.h"
#include "schema/model/StatementSink.h"

namespace dbc {

using TStatementExecuteEvent = std::function<void(TObject* Sender, int Index)>;
using TStatementCreateEvent = std::function<void(TObject* Sender, TStatement*& Statement)>;
using TStatementAddEvent = std::function<void(TStatement* St, bool& Accept)>;

// Base of the executor: the statement list of a change script, in the order
// the statements were added (which is the order of the rendered script and of
// the run), its events and the building operations.
class TCustomSQLExec : public TStatementSink {
  public:
    TCustomSQLExec() = default;
    ~TCustomSQLExec() override;
    TCustomSQLExec(const TCustomSQLExec&) = delete;
    TCustomSQLExec& operator=(const TCustomSQLExec&) = delete;
    std::string ClassName() const override { return "TCustomSQLExec"; }

    std::string Name;  // the component name, for error texts
    std::string CurrentSchema;
    std::string ScriptFileName;
    bool BreakOnError = false;
    TLogNextLineEvent OnLogNextLine;
    TProgressUpdateEvent OnProgressUpdate;
    TErrorMessageEvent OnErrorMessage;
    TStatementExecuteEvent OnBeforeStatementExecute;
    TStatementExecuteEvent OnAfterStatementExecute;
    TStatementCreateEvent OnStatementCreate;
    TStatementAddEvent OnStatementAdd;
    TLoadScriptEvent OnLoadScript;
    int ErrorCount = 0;
    TDatabaseType DatabaseType = TDatabaseType::dbAbstract;
    TMsgManager Messages;
    // Objects that keep a pointer to this executor register here.
    TFreeNotifier FreeNotifier;

    // Virtual operations, in slot order.
    virtual void DoLog(const std::string& text);
    virtual void DoProgress(int value, int max);
    virtual void DoError(const std::string& text);
    virtual bool FullLog() const { return fullLog_; }
    virtual void DoStatementAdd(TStatement* st, bool& accept);
    virtual void DoBeforeStatementExecute(int index);
    virtual void DoAfterStatementExecute(int index);
    virtual std::unique_ptr<TStatement> NewStatement();
    void SetCurrentSchema(const std::string& name) override { CurrentSchema = name; }
    virtual void Connect() {}
    virtual void Disconnect() {}
    virtual void ExecuteStatement(TStatement* /*st*/) {}
    virtual void LoadFromFile(const std::string& fileName);
    virtual void LoadFromStream(std::istream* stream);
    virtual void LoadFromStrings(const std::vector<std::string>& /*lines*/) {}
    TStatement* AddStatement(const std::string& SQL, TStatType StatType, const std::string& ObjName,
                             TDbObject ObjKind, TDbOperation Operation,
                             const std::string& ParentName = {},
                             const std::string& Terminator = {}) override;
    TStatement* AddComment(const std::string& /*text*/) override { return nullptr; }
    void AddReconnect() override {}
    virtual void ParseConnectStatement(const std::string& /*text*/) {}
    virtual void Clear();
    virtual void Delete(int index);
    // Moves the statements `which` selects behind all others, keeping the
    // order within both parts; returns the index of the first one moved.
    int MoveToEnd(const std::function<bool(const TStatement&)>& which);
    void AddCommit() override {}
    TStatement* AddDescription(TDbObj* obj) override;
    virtual void GetScript(std::vector<std::string>& /*lines*/, bool /*markLines*/) {}
    virtual bool ExecuteScript() {
        ErrorCount = 0;
        return true;
    }

    bool LogNextLine(TObject* sender, const std::string& text) override;

    TStatement* Statements(int index) const;
    int Count() const { return static_cast<int>(statements_.size()); }

  protected:
    // The statement being run, whose ErrorText receives a reported error;
    // none outside a run.
    virtual TStatement* RunningStatement() const { return nullptr; }

  private:
    bool fullLog_ = false;
    std::vector<std::unique_ptr<TStatement>> statements_;
};

}  // namespace dbc
