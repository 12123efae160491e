#pragma once

#include <memory>
#include <string>
#include <vector>

#include "schema/model/DbObj.h"

namespace dbc {

class TPassRegistry;
class TOpcData;

// An operator entry of a PostgreSQL operator class.
class TOpcOprData : public TObject {
  public:
    std::string ClassName() const override { return "TOpcOprData"; }

    int StrategyNumber = 0;
    std::string OperatorName;
    std::string LeftType;
    std::string RightType;

    std::string Text() const;
};

// A support-function entry of a PostgreSQL operator class.
class TOpcFncData : public TObject {
  public:
    std::string ClassName() const override { return "TOpcFncData"; }

    TOpcData* OperatorClass = nullptr;  // the owning class, for quoting; not owned
    int SupportNumber = 0;
    std::string FunctionName;
    std::vector<std::string> ArgTypes;

    std::string Text() const;
};

// A PostgreSQL operator class, keyed by its name and index method.
class TOpcData : public TDbObj {
  public:
    explicit TOpcData(TObjs* objs);
    std::string ClassName() const override { return "TOpcData"; }

    // Fields, in declared order.
    bool IsDefault = false;
    std::string ForType;
    std::string IndexMethod;
    std::vector<std::unique_ptr<TOpcOprData>> OperatorEntries;
    std::vector<std::unique_ptr<TOpcFncData>> FunctionEntries;
    std::string StorageType;

    // A new function entry that belongs to this class.
    TOpcFncData& AddFunctionEntry();

    std::string DisplayName() const override { return KeyName(); }
    std::string KeyName() const override;
    std::string CreateSQL() const override;
    std::string DropStatement() const override;
    // What the owner statement of the whole script writes after the name.
    std::string ArgumentListText() const override { return " USING " + IndexMethod; }
    TKindList KindList() const override { return TKindList::OperatorClasses; }

  private:
    std::string SchemaAndName() const;
};

// CreateOperatorClasses, AlterOperatorClasses and DropOperatorClasses.
void RegisterOperatorClassPasses(TPassRegistry& registry);

}  // namespace dbc
