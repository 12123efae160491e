#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "schema/model/DbObj.h"
#include "schema/model/TypeDirective.h"
#include "schema/objects/FldData.h"
#include "schema/objects/PrcData.h"

namespace dbc {

class TPassRegistry;
class TCompareContext;
class TDmnData;

// The options of a PostgreSQL base type, owned by every domain. Unset
// lengths are -1; Alignment is a data-type code (90, INT4, from the start).
class TPGTypeOptions {
  public:
    explicit TPGTypeOptions(TDmnData* domain) : Domain(domain) {}
    TPGTypeOptions(const TPGTypeOptions&) = delete;
    TPGTypeOptions& operator=(const TPGTypeOptions&) = delete;

    TDmnData* Domain;  // not owned
    bool IsBaseType = false;
    std::string Input, Output, Receive, Send, Analyze;
    int InternalLength = -1;
    int ExternalLength = -1;
    bool PassedByValue = false;
    int Alignment = 90;
    std::string Storage = "plain";
    std::string DefaultValue;
    std::unique_ptr<TFldData> Element;  // nullptr: no ELEMENT
    std::string Delimiter;
    std::vector<std::unique_ptr<TFldData>> CompositeAttributes;

    // What CREATE TYPE writes after the name: " AS (" and the attributes of
    // a composite type, else "(" and the options that are set.
    std::string OptionsText() const;
};

// A domain: a named column type that fields, parameters and other domains
// are based on. Its type (data type, length, character set, collation,
// default, nullability, check) is DomainType, a typed column owned by it.
class TDmnData : public TDbObj {
  public:
    explicit TDmnData(TObjs* objs);
    ~TDmnData() override;
    std::string ClassName() const override { return "TDmnData"; }

    std::unique_ptr<TFldData> DomainType;
    std::string BaseTypeName;  // MSSQL/ASE user data type
    // Oracle type kind: 2 object, 3 varray, 4 and 5 nested table (5 IS).
    std::uint8_t TypeKind = 0;
    int VarrayLimit = 0;
    std::vector<std::unique_ptr<TFldData>> Attributes;       // Oracle object attributes
    std::vector<std::unique_ptr<TMemberPrcData>> Members;    // Oracle type members
    std::vector<std::unique_ptr<TFldData>> AddedAttributes;  // by a later ALTER TYPE
    bool Cascade = false;
    std::string TypeTimestamp;
    std::string TypeOid;
    std::string SuperType;
    TTypeDirective Directive;
    std::unique_ptr<TPGTypeOptions> PGTypeOptions;
    bool IsAliasType = false;

    bool IsXmlSchemaCollection() const { return BaseTypeName == "XML SCHEMA COLLECTION"; }

    // Slot operations.
    std::string DisplayName() const override { return ObjName; }
    std::string CreateSQL() const override;
    void DropDependents() override;
    void AfterDrop() override { TDbObj::AfterDrop(); }
    void CreateDependencies() override;
    std::string DropStatement() const override;
    bool IsPGBaseType() const override { return PGTypeOptions->IsBaseType; }

    // The other servers' texts (DmnDataOtherServers.cpp): CREATE of Oracle
    // and of MSSQL/ASE, DROP of Oracle, ASE and MSSQL; empty for the others.
    std::string OracleTypeSQL() const;
    std::string MSSQLTypeSQL() const;
    std::string OtherServerDropStatement() const;

    TKindList KindList() const override { return TKindList::Domains; }
};

// PostgreSQL: a changed check of a domain is added anew or dropped.
void AlterPostgreSQLDomain(TCompareContext& comparer, TDmnData& master, TDmnData& target);

void RegisterDomainPasses(TPassRegistry& registry);

}  // namespace dbc
