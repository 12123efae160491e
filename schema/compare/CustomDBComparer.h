#pragma once

#include <memory>
#include <string>
#include <vector>

#include "schema/execute/SQLExec.h"
#include "schema/extract/Component.h"
#include "schema/extract/CustomExtract.h"
#include "schema/model/ASAOptions.h"
#include "schema/model/ASEOptions.h"
#include "schema/model/ConnectionOptions.h"
#include "schema/model/Events.h"
#include "schema/model/OtherServerOptions.h"
#include "schema/objects/CompareContext.h"

namespace dbc {

class TCustomDBStructure;

// The comparer's properties and plumbing: the two structures, their
// extractors, the executor the passes write to, and the option objects.
class TCustomDBComparer : public TObject, public TComponent, public TCompareContext {
  public:
    TCustomDBComparer();
    ~TCustomDBComparer() override;
    std::string ClassName() const override { return "TCustomDBComparer"; }

    // Properties.
    TDatabaseType DatabaseType() const override { return databaseType_; }
    void SetDatabaseType(TDatabaseType value) { databaseType_ = value; }
    TCmpObjSetType CompareObjects() const override { return compareObjects_; }
    void SetCompareObjects(const TCmpObjSetType& value) { compareObjects_ = value; }
    TCustomDBStructure* DBStructureMaster() const { return dbStructureMaster_; }
    void SetDBStructureMaster(TCustomDBStructure* value);
    TCustomDBStructure* DBStructureTarget() const { return dbStructureTarget_; }
    void SetDBStructureTarget(TCustomDBStructure* value);
    bool ShowFullLog() const { return showFullLog_; }
    void SetShowFullLog(bool value);
    std::vector<TConversionNote>& ConversionNotes() override { return conversionNotes_; }
    TConnectionOptions ConnectionOptions;
    TIBComparerOptions& IBServerOptions() override { return ibServerOptions_; }
    TMSSQLServerOptions& MSSQLServerOptions() override { return mssqlServerOptions_; }
    TMySQLServerOptions& MySQLServerOptions() override { return mysqlServerOptions_; }
    TASAServerOptions& ASAServerOptions() { return asaServerOptions_; }
    TASEServerOptions& ASEServerOptions() { return aseServerOptions_; }
    TOracleServerOptions& OracleServerOptions() { return oracleServerOptions_; }
    TPGSQLServerOptions& PGSQLServerOptions() { return pgsqlServerOptions_; }
    TDB2ServerOptions& DB2ServerOptions() { return db2ServerOptions_; }
    // Writing an option property copies the values into the own object.
    void SetIBServerOptions(const TIBServerOptions& value) { ibServerOptions_.Assign(value); }
    void SetMSSQLServerOptions(const TMSSQLServerOptions& value) {
        mssqlServerOptions_.Assign(value);
    }
    void SetMySQLServerOptions(const TMySQLServerOptions& value) {
        mysqlServerOptions_.Assign(value);
    }
    TCustomExtract* ExtractorMaster() const { return extractorMaster_; }
    void SetExtractorMaster(TCustomExtract* value);
    TCustomExtract* ExtractorTarget() const { return extractorTarget_; }
    void SetExtractorTarget(TCustomExtract* value);
    // The assigned executor, else the own one (none before Compare made it).
    TCustomSQLExec* SQLExec() override;
    // Takes a free notification on the executor: one freed first is forgotten.
    void SetSQLExec(TCustomSQLExec* value);
    TSQLExec* InternalSQLExec() const { return internalSQLExec_.get(); }

    TProgressUpdateEvent OnProgressUpdate;
    TLogNextLineEvent OnLogNextLine;
    TErrorMessageEvent OnErrorMessage;
    TNotifyEvent OnBeforeExtract;
    TNotifyEvent OnAfterExtract;
    TNotifyEvent OnBeforeExtractTarget;
    TNotifyEvent OnAfterExtractTarget;
    TNotifyEvent OnBeforeExtractMaster;
    TNotifyEvent OnAfterExtractMaster;
    TNotifyEvent OnBeforeCompare;
    TNotifyEvent OnAfterCompare;

    // Virtual operations.
    virtual bool Extract() { return false; }
    // True when the change script is complete; the base does nothing.
    virtual bool Compare() { return false; }
    virtual bool ExtractAndCompare();

    void LinkStructures();
    TObjs* MasterObjs() override;
    TObjs* TargetObjs() override;
    std::string QuoteName(const std::string& name) const override;
    void DoLog(const std::string& text) override;
    void DoError(const std::string& text) override;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Structures and executors are no components: their owner calls this
    // before freeing one that the comparer may refer to.
    void Notification(TObject* AComponent, TOperation Operation);

  protected:
    // "TDBComparer(Name): property X not assigned."
    std::string PropertyMissing(const std::string& property) const;
    std::unique_ptr<TSQLExec> internalSQLExec_;

  private:
    void SetStructure(TCustomDBStructure*& field, TCustomDBStructure* value, std::uint8_t role);
    void SetExtractor(TCustomExtract*& field, TCustomExtract* value);

    TDatabaseType databaseType_ = TDatabaseType::dbAbstract;
    TCmpObjSetType compareObjects_ = AllCmpObjTypes();
    TCustomDBStructure* dbStructureMaster_ = nullptr;  // not owned
    TCustomDBStructure* dbStructureTarget_ = nullptr;  // not owned
    bool showFullLog_ = true;
    std::vector<TConversionNote> conversionNotes_;
    TIBComparerOptions ibServerOptions_;
    TMSSQLServerOptions mssqlServerOptions_;
    TMySQLServerOptions mysqlServerOptions_;
    TASAServerOptions asaServerOptions_;
    TASEServerOptions aseServerOptions_;
    TOracleServerOptions oracleServerOptions_;
    TPGSQLServerOptions pgsqlServerOptions_;
    TDB2ServerOptions db2ServerOptions_;
    TCustomExtract* extractorMaster_ = nullptr;  // not owned
    TCustomExtract* extractorTarget_ = nullptr;  // not owned
    TCustomSQLExec* sqlExec_ = nullptr;          // not owned
};

}  // namespace dbc
