#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "schema/model/DbObj.h"
#include "schema/model/MySQLOptions.h"
#include "schema/model/TableSpace.h"
#include "schema/objects/FldData.h"

namespace dbc {

class TPassRegistry;
class TCompareContext;

// A table with its fields in table order. Its texts create it whole; its
// part of the create and drop recursion brings its fields, computed fields,
// triggers, indices and constraints along.
class TTblData : public TDbObj {
  public:
    explicit TTblData(TObjs* objs);
    ~TTblData() override;
    std::string ClassName() const override { return "TTblData"; }

    // Fields, in declared order.
    bool SkipComputedFields = false;
    bool Altered = false;
    TTableSpace TableSpace;
    TMySQLTableOptions TableOptions;
    bool Matched = false;
    bool Unchanged = false;
    std::string ExternalFile;
    bool GlobalTemporary = false;
    std::uint8_t OnCommit = 0;  // 0 none, 1 DELETE ROWS, 2 PRESERVE ROWS
    // Oracle and PostgreSQL clauses.
    std::string OfType;
    std::string NestedTable;
    std::string AsQuery;
    std::string TablespaceName;
    std::string StorageClause;
    std::string ClusterName;
    std::string ClusterColumns;
    std::string LobClause;
    std::string StoreAs;
    std::string ExtraClause;
    std::string PartitionColumns;
    std::string PartitionRanges;
    bool Compress = false;
    bool NoLogging = false;
    bool WithOids = false;
    // Columns this comparison added to the existing table, in the order the
    // server appends them.
    std::vector<std::string> AddedFields;

    // The fields, in table order; the table owns them.
    const std::vector<std::unique_ptr<TFldData>>& Fields() const { return fields_; }
    std::size_t FieldCount() const { return fields_.size(); }
    TFldData* Field(std::size_t i) const { return fields_[i].get(); }
    // By name (case-sensitive; MSSQL without case); nullptr when absent.
    TFldData* FindField(const std::string& name) const;
    // Appends a field named `name` owned by the table; nullptr when a field of
    // that name is already listed.
    TFldData* AddField(const std::string& name);
    // Takes a field built elsewhere; false (the field stays with the caller)
    // when its name is already listed.
    bool AddField(std::unique_ptr<TFldData>& field);
    // Unlists the field and hands it back; the others keep their order.
    std::unique_ptr<TFldData> TakeField(const TFldData* field);
    // Moves the field to the 0-based place (the last one when beyond).
    void MoveField(const TFldData* field, std::size_t place);

    std::string TableBody() const;
    // MySQL's CREATE TABLE with its keys, unique constraints and indices
    // inside; with markListed those count as created.
    std::string MySQLCreateTable(bool markListed = false) const;
    void SetSkipComputedFields(bool value) override { SkipComputedFields = value; }
    bool GetSkipComputedFields() const override { return SkipComputedFields; }
    void SetAltered(bool value) { Altered = value; }
    void MarkDependentViews();
    bool HasIdentityField() const;

    // Slot operations.
    std::string CreateSQL() const override;
    void CreateInTarget() override;
    void DropDependents() override;
    void CreateDependencies() override;
    std::string CreateStatement() override;
    std::string DropStatement() const override;

    // Kind hooks.
    TKindList KindList() const override { return TKindList::Tables; }
    std::vector<TDbObj*> Parts() const override;
    TDbObj* FindPart(const std::string& name) const override { return FindField(name); }

  private:
    // The other servers' pieces of TableBody (TblDataOtherServers.cpp): the
    // Oracle head after the name, MySQL's KEY lines, and the clauses after
    // the field list.
    std::string OracleHeadText() const;
    std::string MySQLKeyLines() const;
    std::string TrailingClausesText() const;

    // Whether the CREATE text leaves the computed fields out: only while
    // SkipComputedFields is set and some stored field is left to write.
    bool SkipsComputed() const;

    std::vector<std::unique_ptr<TFldData>> fields_;
};

// MySQL: the engines and default character sets of two tables are equal.
bool MySQLOptionsEqual(const TTblData& master, const TTblData& target);
// MySQL: ALTER TABLE ... ENGINE= and DEFAULT CHARSET= where the master's
// differ from the target's.
void AlterMySQLTableOptions(TCompareContext& comparer, TTblData& master, const TTblData& target);

void RegisterTablePasses(TPassRegistry& registry);

}  // namespace dbc
