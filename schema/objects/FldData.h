#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "schema/model/DbObj.h"
#include "schema/objects/DataTypes.h"
#include "schema/objects/KindInterfaces.h"

namespace dbc {

class TTblData;
class TDmnData;
class TGnrData;

// One array dimension of a typed column.
struct TDimension {
    int Lower = 0;
    int Upper = 0;
    bool operator==(const TDimension&) const = default;
};

// The texts few columns have, kept apart: a large schema holds tens of
// thousands of columns, and these empty strings were a third of each.
struct TFldRareTexts {
    // Master side: the column's name in the database before the script
    // renamed it (empty when not renamed).
    std::string RenamedFrom;
    std::string DomainSchema;
    std::string CheckName;
    std::string SubTypeName;
    std::string TypeOfTable;
    std::string TypeOfColumn;
    std::vector<std::string> EnumValues;
    std::string GeneratedExpression;
    std::string SpareText;  // copied by Assign only
    std::string XmlSchemaCollection;
    std::string MySQLKeyName;  // the KEY name a MySQL column writes
    std::string JavaClassName;
    // The master script's own clauses ("default  0", "check (value > 0)"):
    // the server stores what it is given, keyword case and spacing included.
    std::string DefaultClause;
    std::string CheckClause;
};

// One typed column: a table field, a view column, a routine parameter, an
// external-function argument or result, or the type of a domain. Its type is
// a data-type code with length, precision, scale, sub type, character set,
// collation and the rest; the texts write it as the server declares it.
class TFldData : public TDbObj {
  public:
    explicit TFldData(TObjs* objs);
    ~TFldData() override;
    std::string ClassName() const override { return "TFldData"; }

    // Fields, in declared order.
    std::string DefaultValue;  // without the word DEFAULT; read through GetDefaultValue
    std::uint8_t DataType = dtUnknown;
    std::uint8_t StorageType = 0;
    int Length = 0;
    int CharLength = 0;  // -1: MAX (MSSQL)
    int FieldTypeCode = 0;
    int Precision = 0;
    int Scale = 0;  // positive number of decimals
    bool Nullable = true;
    int Ordinal = 0;
    int CounterpartOrdinal = -1;
    int StoredPosition = -1;
    bool Unsigned = false;
    bool ZeroFill = false;
    bool BinaryFlag = false;
    bool AutoIncrement = false;
    bool Matched = false;
    bool Unchanged = false;
    std::string DomainName;
    bool RenamedInTarget = false;  // the comparison renames the target's column
    std::string TableName;
    TDbObj* Owner = nullptr;  // not owned
    std::string CharSetName;
    int CharSetID = 0;
    std::string CheckSource;  // without the word CHECK
    std::string CollationName;
    int CollationID = 0;
    int SubType = 0;
    int SegmentSize = 0;
    bool TypeOf = false;
    std::vector<TDimension> Dimensions;
    std::uint8_t ParamDirection = 0;  // 0 none, 1 in, 2 out, 3 inout
    bool ByValue = false;
    bool ByDescriptor = false;
    int ReturnParamNo = 0;
    int SortOrder = 0;  // 2: descending index column
    bool Identity = false;
    int IdentitySeed = 0;
    int IdentityIncrement = 0;
    // Sequence options of a DB2 identity; made only when a field needs them
    // (a sequence object in every field would cost more than the field).
    std::unique_ptr<TGnrData> IdentityGenerator;
    TGnrData& IdentitySequence();
    char GeneratedKind = 0;
    bool SpareFlag = false;  // copied by Assign only
    bool RowGuidCol = false;
    bool Persisted = false;
    bool IsRef = false;
    bool WithTimeZone = false;
    bool WithLocalTimeZone = false;
    std::unique_ptr<TTblData> TableType;
    int Logged = -1;
    int Compact = -1;
    bool ForBitData = false;
    bool IsJavaType = false;

    // The rare texts: empty ones when the column has none; EditRare makes
    // them on the first write.
    const TFldRareTexts& Rare() const;
    TFldRareTexts& EditRare();
    // Clearing makes no record.
    void ClearDefaultClause();
    void ClearCheckClause();

    // Interfaces.
    std::string GetDefaultValue() const;
    // "DEFAULT <value>" and "CHECK <condition>" as the master wrote them.
    std::string DefaultText() const;
    std::string CheckText() const;
    std::uint8_t TypeFromIBFieldType(int fieldType) const;
    void SetCharsetCollation(int charSetId, const std::string& charSetName,
                             const std::string& collationName, int collationId);
    bool IsComputed() const { return !Source.empty(); }
    TDmnData* Domain() const;
    TFldData* DomainType() const;  // the type of Domain(), nullptr without one
    bool HasCharset() const;
    std::string EffectiveCharSet() const;
    bool DimensionsDiffer(const TFldData& other) const;
    void Assign(const TFldData& source);
    std::string TypeText() const override;
    std::string Definition() const;
    std::string IBDefinition() const;
    // The other servers' definitions (FldDataOtherServers.cpp).
    std::string ASADefinition() const;
    std::string MySQLDefinition() const;
    std::string OracleDefinition() const;
    std::string MSSQLDefinition() const;
    std::string PGDefinition() const;
    std::string DB2Definition() const;
    std::string ASEDefinition() const;
    // The type alone, as the definitions above write it: what the other
    // servers' column alterations change.
    std::string ASATypeText() const;
    std::string OracleTypeText() const;
    std::string MSSQLTypeText() const;
    std::string PGTypeText() const;
    bool HasDirectedParams() const;

    // Slot operations.
    std::string DisplayName() const override { return ObjName; }
    std::string CreateSQL() const override;
    void DropDependents() override;
    void AfterDrop() override;
    void CreateDependencies() override;
    std::string CreateStatement() override;
    std::string DropStatement() const override;

    // Kind hooks.
    std::string OwnerTableName() const override { return TableName; }
    TDbObj* OwnerObj() const override { return Owner; }

  private:
    std::unique_ptr<TFldRareTexts> rare_;

    std::string DatabaseCharSet() const;
    // A routine's or external function's parameter.
    bool IsParameter() const;
    // The domain or user type, with its schema when it has one.
    std::string DomainTypeName() const;
    // " DEFAULT " or, for a parameter, " = " and the default; empty without.
    std::string DefaultSuffix() const;
    // "TABLE", or "TABLE (" and the columns of TableType ")".
    std::string TableTypeText() const;
    // The schema (Oracle, MSSQL, PostgreSQL) or owner (ASA) of the owning
    // table and "." before its name in ALTER TABLE; empty for the others.
    std::string OwnerPrefix() const;
    // MSSQL: the DEFAULT constraints on this one NOT NULL column, each " " +
    // its clause, marked existing: a NOT NULL column is added with them.
    std::string MSSQLDefaultConstraints();
    // The DROP of MSSQL, ASA and Oracle; empty for the others.
    std::string OtherServerDropStatement() const;
};

}  // namespace dbc
