#pragma once

// Errors: the model raises only dbc::EConvertError (Assign); the rest goes to messages and events.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "schema/model/ASAOptions.h"
#include "schema/model/ASEOptions.h"
#include "schema/model/ConnectionOptions.h"
#include "schema/model/DbObj.h"
#include "schema/model/Events.h"
#include "schema/model/IBServerOptions.h"
#include "schema/model/MSSQLOptions.h"
#include "schema/model/MySQLOptions.h"
#include "schema/model/ObjList.h"
#include "schema/model/OtherServerOptions.h"
#include "schema/model/ScriptOptions.h"

namespace dbc {

class TCustomDBStructure;
class TStatementSink;

// Per-object accept callback of a container (an extractor installs it).
using TAcceptObjectEvent = std::function<void(TObject* Sender, TDbObj* Obj, bool& Accept)>;

// The container of one structure: owns every object in one sorted list per
// kind, carries the option objects and the database type that shape every
// generated text, and hands the objects the executor of a comparison.
class TCustomObjs : public TObject {
  public:
    using TKindList = TDbObj::TKindList;
    static constexpr std::size_t KindListCount = 22;

    TCustomObjs();
    ~TCustomObjs() override;
    TCustomObjs(const TCustomObjs&) = delete;
    TCustomObjs& operator=(const TCustomObjs&) = delete;
    std::string ClassName() const override { return "TCustomObjs"; }

    TCustomDBStructure* DBStructure = nullptr;  // not owned
    TObjs* CounterpartObjs = nullptr;           // not owned
    std::string Terminator = ";";
    TCmpObjSetType CompareObjects = AllCmpObjTypes();
    TConnectionOptions ConnectionOptions;
    TIBServerOptions IBServerOptions;
    TMSSQLServerOptions MSSQLServerOptions;
    TMySQLServerOptions MySQLServerOptions;
    TASAServerOptions ASAServerOptions;
    TASEServerOptions ASEServerOptions;
    TOracleServerOptions OracleServerOptions;
    TPGSQLServerOptions PGSQLServerOptions;
    TDB2ServerOptions DB2ServerOptions;
    std::uint8_t Role = 0;              // 0 none, 1 master, 2 target
    TStatementSink* SQLExec = nullptr;  // not owned
    TLogNextLineEvent OnLogNextLine;
    std::uint8_t QuoteStyle = 0;
    TAcceptObjectEvent OnAcceptObject;
    std::vector<std::string> ScriptLines;
    std::string CurrentSchema;

    // The kind lists, in declared order.
    TObjList& List(TKindList kind) { return lists_[static_cast<std::size_t>(kind)]; }
    const TObjList& List(TKindList kind) const { return lists_[static_cast<std::size_t>(kind)]; }
    TObjList& Schemas() { return List(TKindList::Schemas); }
    TObjList& Domains() { return List(TKindList::Domains); }
    TObjList& UDFs() { return List(TKindList::UDFs); }
    TObjList& Triggers() { return List(TKindList::Triggers); }
    TObjList& Procedures() { return List(TKindList::Procedures); }
    TObjList& Tables() { return List(TKindList::Tables); }
    TObjList& Exceptions() { return List(TKindList::Exceptions); }
    TObjList& Generators() { return List(TKindList::Generators); }
    TObjList& Indices() { return List(TKindList::Indices); }
    TObjList& Views() { return List(TKindList::Views); }
    TObjList& Roles() { return List(TKindList::Roles); }
    TObjList& Grants() { return List(TKindList::Grants); }
    TObjList& Constraints() { return List(TKindList::Constraints); }
    TObjList& Rules() { return List(TKindList::Rules); }
    TObjList& Defaults() { return List(TKindList::Defaults); }
    TObjList& Packages() { return List(TKindList::Packages); }
    TObjList& Publications() { return List(TKindList::Publications); }
    TObjList& Operators() { return List(TKindList::Operators); }
    TObjList& OperatorClasses() { return List(TKindList::OperatorClasses); }
    TObjList& Conversions() { return List(TKindList::Conversions); }
    TObjList& Events() { return List(TKindList::Events); }
    TObjList& Collations() { return List(TKindList::Collations); }

    TDatabaseType DatabaseType() const { return databaseType_; }
    void SetDatabaseType(TDatabaseType value);
    void SetRole(std::uint8_t value) { Role = value; }

    // Adds an object built by an extractor or parser; owns it from then on.
    // A rejected object is freed when freeRejected is set, else it is
    // released back to the caller (obj keeps it). Returns true when listed.
    bool AddObject(std::unique_ptr<TDbObj>& obj, bool freeRejected);
    bool AcceptObject(TDbObj* obj);
    // Lists a grant unless it merges into a listed one: true when listed
    // (the container owns it), false when merged (grant keeps it, the caller
    // frees it).
    bool AddGrant(std::unique_ptr<TDbObj>& grant);
    void RekeyGrants();
    // Unlists a grant, keeping the index of the grants current.
    std::unique_ptr<TDbObj> TakeGrant(const TDbObj* grant);
    // A grant's option changed behind the index: the next AddGrant makes it again.
    void ForgetGrantIndex() { grantIndexValid_ = false; }
    // Marks the grants on `objectName` as missing from the target: dropping
    // an object takes its grants along, so they are granted again.
    void MarkGrantsOnObjectMissing(const std::string& objectName);

    void AddDependencyPair(TDbObj* user, TDbObj* used, const std::string& fieldName, int line,
                           int position);
    void LinkDependency(TDbObj* user, TDbObj* used, const std::string& fieldName, int line,
                        int position);

    void DoError(const std::string& text);
    void DoLogNextLine(const std::string& text);

    TObjs* MasterObjs();
    TObjs* TargetObjs();
    int TargetODSMajorVersion();
    std::string NamePrefix() const;

    virtual void Clear();
    virtual void PrepareTexts() {}
    virtual void BuildScript() {}
    virtual void WriteScript(std::vector<std::string>& /*lines*/) {}

  protected:
    TObjs* Self();

  private:
    bool ApplyGrantOption(TGrantFields& g);
    TDatabaseType databaseType_ = TDatabaseType::dbAbstract;
    std::array<TObjList, KindListCount> lists_;
    // The listed grants by grantee, object and option; valid while every
    // listing and unlisting of a grant went through AddGrant and TakeGrant
    // and the grant count is the one it was made for.
    std::unordered_map<std::string, std::vector<TDbObj*>> grantIndex_;
    std::size_t grantIndexCount_ = 0;
    bool grantIndexValid_ = false;
};

class TObjs : public TCustomObjs {
  public:
    TObjs() = default;
    ~TObjs() override = default;
    std::string ClassName() const override { return "TObjs"; }

    bool QuotedIdentifierState = false;
    bool AnsiNullsState = false;
    TScriptOptions ScriptOptions;
    std::string ExportFolder;

    void Clear() override;
    void PrepareTexts() override;
    void BuildScript() override;
    void WriteScript(std::vector<std::string>& lines) override;
    void ExportObjectFiles(TDbObj* obj);

    TDbObj* FindDomain(const std::string& key) { return Domains().Find(key); }
    TDbObj* FindTable(const std::string& key) { return Tables().Find(key); }
    TDbObj* FindView(const std::string& key) { return Views().Find(key); }
    TDbObj* FindProcedure(const std::string& key) { return Procedures().Find(key); }
    TDbObj* FindTrigger(const std::string& key) { return Triggers().Find(key); }
    TDbObj* FindGenerator(const std::string& key) { return Generators().Find(key); }
    TDbObj* FindException(const std::string& key) { return Exceptions().Find(key); }
    TDbObj* FindIndex(const std::string& key) { return Indices().Find(key); }
    TDbObj* FindUdf(const std::string& key) { return UDFs().Find(key); }
    TDbObj* FindPackage(const std::string& key) { return Packages().Find(key); }
    TDbObj* FindCollation(const std::string& key) { return Collations().Find(key); }
    TDbObj* FindTableField(const std::string& tableKey, const std::string& fieldName);
    TDbObj* FindViewField(const std::string& viewKey, const std::string& columnName);
    TDbObj* FindProcedureParam(const std::string& procedureKey, const std::string& name);
    TDbObj* FindRole(const std::string& name) { return FindRoleOfKind(name, 0); }
    TDbObj* FindLogin(const std::string& name) { return FindRoleOfKind(name, 1); }
    TDbObj* FindUser(const std::string& name) { return FindRoleOfKind(name, 2); }

  private:
    TDbObj* FindRoleOfKind(const std::string& name, int kind);
    void ScriptHeader();
    void ScriptExtras(TDbObj* obj);
    void ScriptSetState(TDbObj* obj);
    void ScriptObject(const std::string& text, bool blankAfter);
    // File names (lower-cased) already written by the export of the current
    // script, so that objects whose names reduce to the same file name,
    // letter case aside, get numbers.
    std::map<std::string, const TDbObj*> exportedNames_;
};

}  // namespace dbc
