// The index texts that differ by server: where the schema or owner goes, the
// MSSQL and Oracle clauses, and the drops of the servers that name the table.
#include "schema/model/TextHelpers.h"
#include "schema/objects/IdxData.h"
#include "schema/objects/QualifiedName.h"

namespace dbc {

// CreateSQL puts the column list or expression directly behind this text, so it has to end with
// the table name.
std::string TIdxData::IndexOnText() const {
    const std::string name = QuoteName(ObjName);
    switch (GetDatabaseType()) {
        case TDatabaseType::dbMSSQL:
        case TDatabaseType::dbPostgreSQL:
            return "INDEX " + name + " ON " + QuotedQualified(*this, GetSchemaName(), TableName);
        case TDatabaseType::dbSybaseASA:
            return "INDEX " + name + " ON " + QuotedQualified(*this, GetOwnerName(), TableName);
        // Oracle lets an index have a schema of its own, so the index name is qualified too. The
        // cases above qualify only the table.
        case TDatabaseType::dbOracle:
            return "INDEX " + QuotedQualified(*this, GetSchemaName(), ObjName) + " ON " +
                   QuotedQualified(*this, GetSchemaName(), TableName);
        case TDatabaseType::dbMySQL:
            return "INDEX " + name +
                   (UsingOptions.IndexMethod.empty() ? "" : " USING " + UsingOptions.IndexMethod) +
                   " ON " + QuoteName(TableName);
        default:
            return "INDEX " + name + " ON " + QuoteName(TableName);
    }
}

std::string TIdxData::ServerClauses() const {
    std::string text;
    // Each clause brings its own leading line break, so the result stays empty when no option is
    // set and CreateSQL can append it unchecked.
    auto line = [&text](const std::string& clause) { text += CRLF + clause; };
    switch (GetDatabaseType()) {
        // T-SQL fixes this order: the filter, then the options, then the filegroup. CreateSQL has
        // already written INCLUDE, which must precede all three. The filter and options go in
        // verbatim; only the filegroup is quoted.
        case TDatabaseType::dbMSSQL:
            if (!FilterCondition.empty())
                line("WHERE " + FilterCondition);
            if (!WithOptions.empty())
                line("   " + WithOptions);
            if (!FileGroup.empty())
                line("ON " + QuoteName(FileGroup));
            break;
        case TDatabaseType::dbOracle:
            if (!IndexTypeName.empty())
                line("   INDEXTYPE IS " + IndexTypeName);
            if (!Parameters.empty())
                line("   PARAMETERS " + Parameters);
            if (Compress)
                line("COMPRESS");
            if (NoCompress)
                line("NOCOMPRESS");
            if (NoLogging)
                line("NOLOGGING");
            if (!TablespaceName.empty())
                line("TABLESPACE " + TablespaceName);
            break;
        default:
            break;
    }
    return text;
}

std::string TIdxData::OtherServerDropStatement() const {
    const std::string name = QuoteName(ObjName);
    switch (GetDatabaseType()) {
        // The index is named through its table here, since MSSQL index names are unique only per
        // table.
        case TDatabaseType::dbMSSQL:
            return "DROP INDEX " + QuotedQualified(*this, GetSchemaName(), TableName) + "." + name;
        case TDatabaseType::dbSybaseASE:
            return "DROP INDEX " + QuoteName(TableName) + "." + name;
        case TDatabaseType::dbSybaseASA:
            return "DROP INDEX " + QuotedQualified(*this, GetOwnerName(), TableName) + "." + name;
        case TDatabaseType::dbMySQL:
            return "DROP INDEX " + name + " ON " + QuoteName(TableName);
        // A PostgreSQL index is dropped by its own name within the schema, so the table is not
        // mentioned.
        case TDatabaseType::dbPostgreSQL:
            return "DROP INDEX " + QuotedQualified(*this, GetSchemaName(), ObjName);
        // Empty tells DropStatement to fall back to the base class; Oracle, InterBase and DB2 take
        // this way.
        default:
            return {};
    }
}

}  // namespace dbc
