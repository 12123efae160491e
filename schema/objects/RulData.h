#pragma once

#include <cstdint>
#include <string>

#include "schema/model/DbObj.h"

namespace dbc {

class TPassRegistry;

// A rule: an MSSQL or ASE check rule, or a PostgreSQL query-rewrite rule.
// Never built for InterBase/Firebird; its passes then find empty lists.
class TRulData : public TDbObj {
  public:
    explicit TRulData(TObjs* objs);
    std::string ClassName() const override { return "TRulData"; }

    // Fields, in declared order.
    std::string RuleText;        // MSSQL/ASE: the condition; PostgreSQL: the command after DO
    std::uint8_t RuleEvent = 0;  // PostgreSQL: 1 INSERT, 2 UPDATE, 3 DELETE, 5 SELECT
    std::string RuleTable;
    std::string RuleTableSchema;
    std::string DoKind;  // PostgreSQL: ALSO or INSTEAD
    bool DoNothing = false;

    std::string CreateSQL() const override;
    std::string CreateStatement() override { return CreateSQL(); }
    std::string DropStatement() const override;
    TKindList KindList() const override { return TKindList::Rules; }
};

// CreateRules, AlterRules and DropRules.
void RegisterRulePasses(TPassRegistry& registry);

}  // namespace dbc
