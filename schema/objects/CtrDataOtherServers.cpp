// The constraint texts that differ by server: where the schema or owner of
// the tables goes, and the drops of MySQL and of ASA's unnamed constraints.
#include "schema/objects/CtrData.h"
#include "schema/objects/QualifiedName.h"

namespace dbc {

std::string TCtrData::TableText() const {
    switch (GetDatabaseType()) {
        case TDatabaseType::dbSybaseASA:
            return QuotedQualified(*this, GetOwnerName(), TableName);
        case TDatabaseType::dbOracle:
        case TDatabaseType::dbMSSQL:
        case TDatabaseType::dbPostgreSQL:
            return QuotedQualified(*this, GetSchemaName(), TableName);
        default:
            return QuoteName(TableName);
    }
}

std::string TCtrData::RefTableText() const {
    switch (GetDatabaseType()) {
        case TDatabaseType::dbSybaseASA:
            return QuotedQualified(*this, RefOwnerName, RefTableName);
        case TDatabaseType::dbMSSQL:
            return QuotedQualified(*this, RefSchemaName, RefTableName);
        case TDatabaseType::dbOracle:
        case TDatabaseType::dbPostgreSQL:
            return QuotedQualified(*this, GetSchemaName(), RefTableName);
        default:
            return QuoteName(RefTableName);
    }
}

std::string TCtrData::MySQLDropStatement() const {
    const std::string name = QuoteName(ObjName.empty() ? GetFallbackName() : ObjName);
    std::string what;
    switch (ConstraintType) {
        case 0:
            what = "PRIMARY KEY";
            break;
        case 1:
            what = Nameless() ? "KEY " + QuoteName(IndexName) : "CONSTRAINT " + name;
            break;
        case 2:
            what = "FOREIGN KEY " + name;
            break;
        default:
            what = "CONSTRAINT " + name;
    }
    return "ALTER TABLE " + TableText() + " DROP " + what;
}

// ASA drops an unnamed key or check by its kind; MySQL a primary key, and a
// unique constraint by its index (it has no drop of a unique by its columns).
bool TCtrData::HasNamelessDrop() const {
    switch (GetDatabaseType()) {
        case TDatabaseType::dbSybaseASA:
            return ConstraintType <= 3;
        case TDatabaseType::dbMySQL:
            return ConstraintType == 0 || (ConstraintType == 1 && !IndexName.empty());
        default:
            return false;
    }
}

std::string TCtrData::NamelessDropText() const {
    const std::string prefix = "ALTER TABLE " + TableText();
    switch (ConstraintType) {
        case 0:
            return prefix + " DROP PRIMARY KEY";
        case 1:
            return prefix + " DROP UNIQUE(" + FieldListText() + ")";
        case 2:
            return prefix + " DROP FOREIGN KEY " +
                   QuoteName(RoleName.empty() ? RefTableName : RoleName);
        default:
            return prefix + " DROP CHECK";
    }
}

}  // namespace dbc
