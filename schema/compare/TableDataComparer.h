/*
 * Declares the settings object for a row comparison between two tables, together with the callback
 * types through which a caller can take part. Values that depend on each other, such as a table
 * name and its copy in the side's options, sit behind setters, while independent ones are public
 * fields. Master and target have parallel sets of members, and the setters keep each pair in step.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "schema/compare/CmpTableOptions.h"
#include "schema/connect/DBCCustomConnection.h"
#include "schema/execute/CustomSQLExec.h"
#include "schema/model/ConnectionOptions.h"
#include "schema/model/EnumSet.h"
#include "schema/model/IBServerOptions.h"
#include "schema/model/MSSQLOptions.h"
#include "schema/model/MsgManager.h"
#include "schema/model/MySQLOptions.h"
#include "schema/model/ScriptOptions.h"

namespace dbc {

enum class TDataCompareOperation : std::uint8_t { dcopInsert, dcopUpdate, dcopDelete };
template <>
struct TEnumCount<TDataCompareOperation> {
    // Has to equal the number of enumerators above and grow with them. The specialisation stands
    // before the TEnumSet alias below so that the set is built with it.
    static constexpr std::size_t Value = 3;
};
using TDataCompareOperations = TEnumSet<TDataCompareOperation>;

using TCompareFieldsEvent =
    std::function<void(TObject* Sender, TDBCField* MasterField, TDBCField* TargetField)>;
using TGetFieldListsEvent = std::function<void(TObject* Sender, std::vector<std::string>& Master,
                                               std::vector<std::string>& Target)>;
using TGetDataValueEvent =
    std::function<void(TObject* Sender, TDBCField* Field, std::string& Value)>;
using TAddResultSQLEvent =
    std::function<void(TObject* Sender, bool& Accept, const std::string& SQL, TStatType StatType,
                       const std::string& ObjName, TDbObject ObjKind, TDbOperation Operation)>;
using TDataSetNotifyEvent = std::function<void(TDBCQuery* DataSet)>;

// Settings for comparing the rows of one table in a master and a target
// database. Only the settings exist: nothing compares rows yet, and nothing
// in the updater starts it. Connections and executor are not owned; each is
// forgotten when it is destroyed.
class TTableDataComparer : public TPersistent {
  public:
    // Gives the script a default name, "Result.SQL" in the program's folder, and with it the blob
    // file "Result.LOB".
    TTableDataComparer();
    ~TTableDataComparer() override;
    std::string ClassName() const override { return "TTableDataComparer"; }

    std::string Name;  // the component name

    const std::string& TableNameMaster() const { return FTableNameMaster; }
    // Also writes the name into the master options, so change it here rather than through
    // TableOptionsMaster to keep both copies equal.
    void SetTableNameMaster(const std::string& value);
    const std::string& TableNameTarget() const { return FTableNameTarget; }
    void SetTableNameTarget(const std::string& value);

    bool UpdateImmediately() const { return FUpdateImmediately; }
    // Statements either run at once or go into a script, never both.
    void SetUpdateImmediately(bool value);

    bool CompareBlobs = true;
    bool IncludeBlobs = true;

    TDBCCustomConnection* DBCConnectionMaster() const { return FDBCConnectionMaster; }
    // Passing nullptr detaches the current connection and withdraws the notification registered
    // with it; passing the connection already set does nothing.
    void SetDBCConnectionMaster(TDBCCustomConnection* value);
    TDBCCustomConnection* DBCConnectionTarget() const { return FDBCConnectionTarget; }
    void SetDBCConnectionTarget(TDBCCustomConnection* value);

    // The reference is writable, and SetDBCConnectionMaster stores the connection in this same
    // object, so a change to Connection made here would bypass the notification.
    TCmpTableOptions& TableOptionsMaster() { return FTableOptionsMaster; }
    void SetTableOptionsMaster(const TCmpTableOptions& value) { FTableOptionsMaster.Assign(value); }
    TCmpTableOptions& TableOptionsTarget() { return FTableOptionsTarget; }
    void SetTableOptionsTarget(const TCmpTableOptions& value) { FTableOptionsTarget.Assign(value); }

    const std::vector<std::string>& CustomKeyFields() const { return FCustomKeyFields; }
    void SetCustomKeyFields(const std::vector<std::string>& value) { FCustomKeyFields = value; }
    const std::vector<std::string>& CustomDataFields() const { return FCustomDataFields; }
    void SetCustomDataFields(const std::vector<std::string>& value) { FCustomDataFields = value; }
    const std::vector<std::string>& ExcludeDataFields() const { return FExcludeDataFields; }
    void SetExcludeDataFields(const std::vector<std::string>& value) { FExcludeDataFields = value; }

    // Starts with inserts, updates and deletes all allowed; a caller narrows the set.
    TDataCompareOperations AllowedOperations = TDataCompareOperations::Full();

    // SetUpdateImmediately overwrites GenerateScript in these options with the opposite of its
    // argument, so the later of the two changes wins.
    TScriptOptions& ScriptOptions() { return FScriptOptions; }
    void SetScriptOptions(const TScriptOptions& value) { FScriptOptions.Assign(value); }

    const std::string& ScriptFileName() const { return FScriptFileName; }
    // Also names the blob file: the same name with the extension ".LOB".
    void SetScriptFileName(const std::string& value);
    // Each call of SetScriptFileName overwrites this, so a blob file name of the caller's own must
    // be assigned after the script name.
    std::string BlobFileName;

    TCustomSQLExec* SQLExec() const { return FSQLExec; }
    void SetSQLExec(TCustomSQLExec* value);

    bool TrimCharFields = false;
    bool IgnoreComputedFields = true;

    TLogNextLineEvent OnLogNextLine;
    TErrorMessageEvent OnErrorMessage;
    TProgressUpdateEvent OnProgressUpdateMaster;
    TProgressUpdateEvent OnProgressUpdateTarget;
    // The handlers from here to BeforeOpen are std::function objects, empty until assigned.
    // Calling an empty one throws std::bad_function_call, so test it first.
    TCompareFieldsEvent OnCompareFields;
    TGetFieldListsEvent OnGetKeyFields;
    TGetFieldListsEvent OnGetDataFields;
    TGetFieldListsEvent OnGetExcludeFields;
    TGetFieldListsEvent OnGetSelectSQL;
    TGetFieldListsEvent OnGetCountSQL;
    // Value is passed by reference, so a handler can replace the text it is given.
    TGetDataValueEvent OnGetDataValue;
    TAddResultSQLEvent OnAddResultSQL;
    TDataSetNotifyEvent BeforeOpen;

    TMsgManager Messages;
    TConnectionOptions ConnectionOptions;
    TIBTableDataComparerOptions IBServerOptions;
    TMSSQLServerOptions MSSQLServerOptions;
    TMySQLServerOptions MySQLServerOptions;

  private:
    // The field and the side must belong together, both master or both target: the callback keeps
    // references to the two and clears both.
    void SetConnection(TDBCCustomConnection*& field, TCmpTableOptions& side,
                       TDBCCustomConnection* value);

    std::string FTableNameMaster;
    std::string FTableNameTarget;
    bool FUpdateImmediately = false;
    TDBCCustomConnection* FDBCConnectionMaster = nullptr;
    TDBCCustomConnection* FDBCConnectionTarget = nullptr;
    // The addresses of these two members are the keys under which the connections' notifications
    // are registered, so they have to stay distinct and fixed while a connection is set.
    TCmpTableOptions FTableOptionsMaster{this};
    TCmpTableOptions FTableOptionsTarget{this};
    std::vector<std::string> FCustomKeyFields;
    std::vector<std::string> FCustomDataFields;
    std::vector<std::string> FExcludeDataFields;
    TScriptOptions FScriptOptions;
    std::string FScriptFileName;
    // Registered under the comparer's own address, unlike the connections, as there is only one
    // executor.
    TCustomSQLExec* FSQLExec = nullptr;
};

// The folder of the running program, without a trailing slash.
std::string ProgramFolder();

}  // namespace dbc
