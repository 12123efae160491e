#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "schema/model/DbObj.h"
#include "schema/model/IndexOptions.h"
#include "schema/model/TableSpace.h"

namespace dbc {

class TPassRegistry;
class TForeignKeyIndex;

// A table constraint: primary key (0), unique (1), foreign key (2), check
// (3), and the other servers' default (5), not null (6) and column
// reference (7). Unnamed constraints (server names "INTEG_...") are keyed and
// matched by their text.
class TCtrData : public TDbObj {
  public:
    explicit TCtrData(TObjs* objs);
    std::string ClassName() const override { return "TCtrData"; }

    // Fields, in declared order.
    std::uint8_t ConstraintType = 2;
    TTableSpace TableSpace;
    std::string TableName;
    std::string RefTableName;
    std::string RefSchemaName;
    std::vector<std::string> Fields;
    std::string RefOwnerName;
    std::string RoleName;
    std::vector<std::string> RefFields;
    std::uint8_t UpdateRule = 0;  // 0 none, 1 RESTRICT, 2 CASCADE, 3 SET DEFAULT, 4 SET NULL
    std::uint8_t DeleteRule = 0;
    bool IndexDescending = false;
    std::string IndexName;
    bool CheckOnCommit = false;
    bool Clustered = false;
    bool NotForReplication = false;
    bool Deferrable = false;
    TIndexOptions IndexOptions;
    // A check's clause as the master script wrote it ("CHECK (A > 0)"): the
    // server keeps the text it is given. The compare text stays the plain one.
    std::string CheckClause;

    void SetConstraintType(std::uint8_t value);
    void SetTableName(const std::string& value);
    void SetRefTableName(const std::string& value);
    void SetRefSchemaName(const std::string& value);
    std::string FieldListText() const;
    std::string RefFieldListText() const;
    std::string ClauseText(bool inlineClause) const;
    // Neither a name nor a server name to drop it by.
    bool Nameless() const { return ObjName.empty() && GetFallbackName().empty(); }
    // Nameless, and the server has no drop without a name either.
    bool Undroppable() const { return Nameless() && !HasNamelessDrop(); }

    // Slot operations.
    std::string DisplayName() const override;
    std::string KeyName() const override;
    std::string CreateSQL() const override;
    std::string CreateStatement() override;
    void DropFromTarget() override;
    void DropDependents() override;
    void CreateDependencies() override;
    std::string DropStatement() const override;

    // Kind hooks.
    TKindList KindList() const override { return TKindList::Constraints; }
    std::string OwnerTableName() const override { return TableName; }

  private:
    std::string IndexClause() const;
    // The texts that differ by server: the constrained and the referenced
    // table with their schema or owner, and the drops without a name.
    std::string TableText() const;
    std::string RefTableText() const;
    std::string MySQLDropStatement() const;
    bool HasNamelessDrop() const;
    std::string NamelessDropText() const;
};

// While a scope lives, the drops of keys find the foreign keys that reference
// them in the target container through one index by table and columns,
// built once. Without a scope each key drop builds its own.
class TForeignKeyScope {
  public:
    explicit TForeignKeyScope(TObjs* target);
    ~TForeignKeyScope();
    TForeignKeyScope(const TForeignKeyScope&) = delete;
    TForeignKeyScope& operator=(const TForeignKeyScope&) = delete;

  private:
    std::unique_ptr<TForeignKeyIndex> index_;
    const TForeignKeyIndex* previous_;
};

void RegisterConstraintPasses(TPassRegistry& registry);

}  // namespace dbc
