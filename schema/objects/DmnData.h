#pragma once

#include <memory>
#include <string>

#include "schema/model/DbObj.h"
#include "schema/objects/FldData.h"

namespace dbc {

class TPassRegistry;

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
    bool IsAliasType = false;

    bool IsXmlSchemaCollection() const { return BaseTypeName == "XML SCHEMA COLLECTION"; }

    // Slot operations.
    std::string DisplayName() const override { return ObjName; }
    std::string CreateSQL() const override;
    void DropDependents() override;
    void AfterDrop() override { TDbObj::AfterDrop(); }
    void CreateDependencies() override;
    std::string DropStatement() const override;

    TKindList KindList() const override { return TKindList::Domains; }
};

void RegisterDomainPasses(TPassRegistry& registry);

}  // namespace dbc
