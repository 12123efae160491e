#pragma once

#include <memory>
#include <string>
#include <vector>

#include "schema/model/DbObj.h"
#include "schema/model/IndexOptions.h"
#include "schema/model/TableSpace.h"
#include "schema/objects/FldData.h"

namespace dbc {

class TPassRegistry;

// An index of its own (the indices behind keys belong to their constraints).
// Its Source is the expression of an expression index.
class TIdxData : public TDbObj {
  public:
    explicit TIdxData(TObjs* objs);
    ~TIdxData() override;
    std::string ClassName() const override { return "TIdxData"; }

    // Fields, in declared order.
    TTableSpace TableSpace;
    bool Unique = false;
    bool Bitmap = false;
    bool Descending = false;
    std::string TableName;
    // The segments in order; each carries its SortOrder (2: descending) and,
    // for MySQL, its prefix Length.
    std::vector<std::unique_ptr<TFldData>> Segments;
    bool Active = true;
    int SegmentCount = 0;
    bool Clustered = false;
    bool PrimaryXml = false;
    bool Xml = false;
    std::string FileGroup;
    std::vector<std::unique_ptr<TFldData>> IncludedColumns;
    std::string WithOptions;
    TIndexOptions IndexOptions;
    std::string FilterCondition;
    std::string IndexTypeName;
    std::string Parameters;
    std::string TablespaceName;
    bool NoLogging = false;
    bool Compress = false;
    bool NoCompress = false;
    TIndexOptions UsingOptions;
    bool FullText = false;
    bool Spatial = false;
    bool AllowReverseScans = false;

    // Appends a segment column and returns it.
    TFldData* AddSegment(const std::string& name, int sortOrder = 0);
    std::string SegmentListText() const;
    std::string IncludedColumnsText() const;
    void ClearSegments();

    // Slot operations.
    std::string KeyName() const override;
    std::string CreateSQL() const override;
    std::string InactiveStatement() const override;
    void DropDependents() override;
    std::string DropStatement() const override;

    // Kind hooks.
    TKindList KindList() const override { return TKindList::Indices; }
    std::string OwnerTableName() const override { return TableName; }

  private:
    // The texts that differ by server: "INDEX name ON table", the clauses
    // after the columns, and the drop (empty where the base drop serves).
    std::string IndexOnText() const;
    std::string ServerClauses() const;
    std::string OtherServerDropStatement() const;
};

void RegisterIndexPasses(TPassRegistry& registry);

}  // namespace dbc
