#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "schema/connect/DBCCustomConnection.h"
#include "schema/connect/DBCQuery.h"
#include "schema/extract/CustomExtract.h"

namespace dbc {

class TFldData;
class TObjs;
class TCtrData;
class TPrcData;
class TTblData;

// Reads the structure of a live InterBase/Firebird database from its system
// tables into a structure, through a connection. A probe at the start of
// every run tells which system columns and tables the server has; every
// later query is built from its flags.
class TIBDBExtract : public TCustomExtract {
  public:
    TIBDBExtract();
    ~TIBDBExtract() override;
    std::string ClassName() const override { return "TIBDBExtract"; }

    TDBCCustomConnection* DBCConnection() const { return dbcConnection_; }
    void SetDBCConnection(TDBCCustomConnection* value);
    // The run's main query: only during ExtractDatabase.
    TDBCQuery* Query() const { return query_.get(); }

    // Capability flags, in declared order; set by CapabilityProbe.
    bool HasRolesTable = false;
    bool HasFieldPrecision = false;
    bool HasArgPrecision = false;
    bool HasGeneratorDescription = false;
    bool HasRoleDescription = false;
    bool HasRoleSystemFlag = false;
    bool HasRelationType = false;
    bool HasUpdateRule = false;
    bool HasDeleteRule = false;
    bool HasParamMechanism = false;
    bool HasParamDefaultSource = false;
    bool HasParamCollation = false;
    bool HasParamNullFlag = false;
    bool HasIdentityGenerator = false;
    bool HasIdentityType = false;
    bool HasParamRelationName = false;
    bool HasGeneratorIncrement = false;
    bool HasFunctionSource = false;
    bool HasArgumentName = false;
    bool HasArgDescription = false;
    bool HasPackagesTable = false;
    bool HasPackageName = false;

    // True when the steps ran to their end: false after a failed check, a
    // failed connect, a database error or a stop.
    bool ExtractDatabase() override;
    void CapabilityProbe();
    void LogLine(const std::string& Text);

    // Shared readers of the steps.
    static std::string CleanDefaultSource(const std::string& Text);
    // Numeric attributes of a typed column whose type code and data type are
    // set; a precision or scale the server did not give is none.
    void ResolveNumericType(int FieldType, int SubType, std::optional<int> Precision,
                            std::optional<int> Scale, TFldData& Field, bool HasPrecision) const;
    static TDbObject IBObjectKind(int Code);

    // The probe: one row per existing system column or table.
    static std::vector<std::string> ProbeQueryLines();

    // Query texts of the steps, built from the flags and the container's
    // IgnoreIBEObjects. Names of objects are parameters, never text.
    std::vector<std::string> FunctionsQueryLines() const;
    std::string ArgumentQueryText() const;
    std::string DomainsQueryText() const;
    std::vector<std::string> TablesQueryLines() const;
    std::vector<std::string> FieldsQueryLines() const;
    static std::vector<std::string> DimensionsQueryLines();
    std::vector<std::string> ViewsQueryLines() const;
    static std::vector<std::string> ViewColumnsQueryLines();
    static std::vector<std::string> FieldSourceQueryLines();
    std::vector<std::string> GeneratorsQueryLines() const;
    std::vector<std::string> ProceduresQueryLines() const;
    // One routine's parameters, the name a parameter; or, with
    // `allRoutines`, every routine's, its name the first column.
    std::vector<std::string> ParametersQueryLines(bool allRoutines = false) const;
    static std::vector<std::string> PackagesQueryLines();
    std::vector<std::string> TriggersQueryLines() const;
    std::vector<std::string> IndicesQueryLines() const;
    static std::vector<std::string> IndexSegmentsQueryLines();
    static std::vector<std::string> ExceptionsQueryLines();
    static std::vector<std::string> CollationsQueryLines();
    std::vector<std::string> UniquesQueryLines() const;
    static std::vector<std::string> UniqueSegmentsQueryLines();
    std::vector<std::string> PrimaryKeysQueryLines() const;
    static std::vector<std::string> PrimaryKeySegmentsQueryLines();
    std::string ForeignKeyQueryText() const;
    static std::vector<std::string> ForeignKeyColumnsQueryLines();
    static std::vector<std::string> ForeignKeyRefColumnsQueryLines();
    std::vector<std::string> ChecksQueryLines() const;
    static std::vector<std::string> AllIndexSegmentsQueryLines();
    std::vector<std::string> RolesQueryLines() const;
    std::vector<std::string> GrantsQueryLines() const;
    // The count(*) queries run for a step listener: the same tables and
    // conditions as the step's own query.
    std::vector<std::string> TablesCountQueryLines() const;
    std::vector<std::string> GeneratorsCountQueryLines() const;
    std::vector<std::string> TriggersCountQueryLines() const;
    std::vector<std::string> PrimaryKeysCountQueryLines() const;
    std::string ForeignKeyCountQueryText() const;

    // The steps, in the order ExtractSteps runs them.
    void ExtractFunctions();
    void ExtractDomains();
    void ExtractTables();
    void ExtractViews();
    void ExtractGenerators();
    void ExtractProcedures();
    bool ReadProcedures();  // the procedures alone; true when stopped
    void ExtractPackages();
    void ExtractTriggers();
    void ExtractIndices();
    void ExtractExceptions();
    void ExtractCollations();
    void ExtractUniques();
    void ExtractPrimaryKeys();
    void ExtractForeignKeys();
    void ExtractChecks();
    void ExtractRoles();
    void ExtractGrants();
    void ParseBodies();

    // One step of a run: its name, the kind that gates it (none: always)
    // and its reader.
    struct TExtractStep {
        const char* Name;
        std::optional<TCmpObjType> Kind;
        void (TIBDBExtract::*Reader)();
    };
    static const std::vector<TExtractStep>& Steps();

  protected:
    void ExtractSteps();
    // Between objects: lets the window breathe; true when the step must
    // end because a stop was asked for.
    bool StopAfterObject();
    // Logs the object's line (with ShowFullLog), asks the name filter and
    // hands an accepted object to the container; a rejected one is freed.
    bool AddReadObject(std::unique_ptr<TDbObj>& obj, TDbObject kind, const std::string& logLine);
    // The same, the filter asked with `acceptName` and `kind`.
    bool AddReadObject(std::unique_ptr<TDbObj>& obj, const std::string& acceptName, TDbObject kind,
                       const std::string& logLine);
    TObjs* Objs() const;
    bool IgnoreIBEObjects() const;
    // Runs `lines` on the main query.
    void OpenQuery(const std::vector<std::string>& lines);
    void CloseQuery();
    // With a step listener: counts the rows the step will read and announces
    // (1, count, 0, step name); without one no count query runs and the
    // result is 0.
    int AnnounceStepCount(const char* stepName, const std::vector<std::string>& countLines);
    // With a step listener: the object's name as the `row`th (from 1) of
    // `count`.
    void AnnounceObject(int count, int row, const std::string& name);
    // "select count(*)" over a query's FROM and WHERE lines.
    static std::vector<std::string> CountQueryOver(const std::vector<std::string>& from);
    static void AppendLines(std::vector<std::string>& lines, const std::vector<std::string>& more);
    // Sets a query's lines without opening it.
    static void SetQueryLines(TDBCQuery& q, const std::vector<std::string>& lines);

    // Fields of a query's current row; a field the query does not have is a
    // database error.
    static TDBCField& FieldOf(TDBCQuery& q, const char* name);
    static std::string FieldText(TDBCQuery& q, const char* name);
    static std::string FieldName(TDBCQuery& q, const char* name);  // trailing blanks trimmed
    static bool FieldIsNull(TDBCQuery& q, const char* name);
    static int FieldInt(TDBCQuery& q, const char* name);
    static std::optional<int> FieldOptInt(TDBCQuery& q, const char* name);
    // A column with the blob's text when it is short (else null), and the
    // reading of it: the column where the query has it and it is not null,
    // else the blob.
    static std::string ShortTextColumn(const std::string& blob, const std::string& alias,
                                       int maxLength = 4000);
    static std::string ShortOrWholeText(TDBCQuery& q, const char* blob, const char* alias);
    // A body, view select or package text: line breaks made CR LF, trimmed.
    static std::string SourceText(const std::string& text);

  private:
    // The FROM and WHERE parts the step queries share with their counts.
    std::vector<std::string> TablesFromLines() const;
    std::vector<std::string> GeneratorsFromLines() const;
    std::vector<std::string> TriggersFromLines() const;
    std::vector<std::string> PrimaryKeysFromLines() const;
    std::string ForeignKeyFromText() const;
    // Constraints: the server's INTEG_ names are no names; the index behind
    // a key is named only where the USING INDEX clause says something.
    static void SetConstraintName(TCtrData& ctr, const std::string& name);
    static void SetConstraintIndex(TCtrData& ctr, const std::string& indexName, int indexType);
    // The filter of a constraint: by its name, or by its table's without one.
    bool AddConstraint(std::unique_ptr<TDbObj>& obj, TDbObject kind, const std::string& logLine);
    // Links a listed constraint to its table and to the table's fields.
    void LinkToTable(TDbObj* user, const std::string& table,
                     const std::vector<std::string>& fields);
    // The columns of an index in position order, from one read per run.
    const std::vector<std::string>& IndexSegments(const std::string& indexName);
    void ReadTableFields(TTblData& table, TDBCQuery& fields, TDBCQuery& dimensions);
    void ReadParameter(TPrcData& routine, TDBCQuery& parameters);
    std::vector<std::string> FunctionParametersQueryLines() const;
    // One row of the argument query into an argument or a return value.
    void ReadArgument(TFldData& field, TDBCQuery& arguments);
    void ReadExternalFunction(TDBCQuery& function, TDBCQuery& arguments);
    void ReadPsqlFunction(TDBCQuery& function, TDBCQuery& parameters);
    void Connect();
    void Disconnect(bool& result);

    TDBCCustomConnection* dbcConnection_ = nullptr;  // not owned
    std::unique_ptr<TDBCQuery> query_;
    bool connectFailed_ = false;
    bool runStopped_ = false;
    bool readOnlyBefore_ = false;  // the connection's, restored after the run
    // Index name -> columns; read at the first need in a run.
    std::optional<std::map<std::string, std::vector<std::string>>> indexSegments_;
};

}  // namespace dbc
