#pragma once

#include <memory>
#include <string>
#include <vector>

#include "schema/model/DbObj.h"
#include "schema/objects/FldData.h"

namespace dbc {

class TCompareContext;
class TPassRegistry;

// A legacy external function: an entry point of a server-side library that
// the database declares. It cannot be altered in place; a changed one is
// dropped and declared again once what uses it is emptied or dropped.
// External engine (UDR) functions are routines, never objects of this class.
class TUdfData : public TDbObj {
  public:
    explicit TUdfData(TObjs* objs);
    ~TUdfData() override;
    std::string ClassName() const override { return "TUdfData"; }

    // Fields, in declared order.
    std::vector<std::unique_ptr<TFldData>> Params;  // arguments in position order
    std::unique_ptr<TFldData> ReturnValue;          // a type, or ReturnParamNo
    std::string EntryPoint;
    std::string ModuleName;
    bool FreeIt = false;

    // Appends an argument (unnamed, owned by this function) and returns it.
    TFldData* AddParam();

    // The virtual operations it overrides.
    std::string CreateSQL() const override;
    void DropDependents() override;
    void AfterDrop() override;

    // Kind hooks.
    TKindList KindList() const override { return TKindList::UDFs; }
};

// The compare passes, in the order the comparer calls them.
void DeclareUdfs(TCompareContext& comparer);
void AlterUdfs(TCompareContext& comparer);
void DropUdfs(TCompareContext& comparer);
void RegisterUdfPasses(TPassRegistry& registry);

}  // namespace dbc
