#pragma once

#include <string>

#include "schema/model/DbObj.h"

namespace dbc {

class TPassRegistry;

// A PostgreSQL operator. Keyed by schema, name and argument types, as one
// name may stand for several operators.
class TOprData : public TDbObj {
  public:
    explicit TOprData(TObjs* objs);
    std::string ClassName() const override { return "TOprData"; }

    // Fields, in declared order.
    std::string OperatorProcedure;
    std::string LeftArg;
    std::string RightArg;
    std::string Commutator;
    std::string Negator;
    std::string RestrictProc;
    std::string JoinProc;
    bool Hashes = false;
    bool Merges = false;
    std::string Sort1;
    std::string Sort2;
    std::string LtCmp;
    std::string GtCmp;

    // "(left, right)", "NONE" for a missing side.
    std::string ArgumentText() const;

    std::string DisplayName() const override { return KeyName(); }
    std::string KeyName() const override;
    std::string CreateSQL() const override;
    std::string DropStatement() const override;
    // What the owner statement of the whole script writes after the name.
    std::string ArgumentListText() const override { return ArgumentText(); }
    TKindList KindList() const override { return TKindList::Operators; }

  private:
    // The quoted schema and ".", then the name (operator names are never
    // quoted); the name alone without a schema.
    std::string SchemaAndName() const;
};

// CreateOperators, AlterOperators and DropOperators.
void RegisterOperatorPasses(TPassRegistry& registry);

}  // namespace dbc
