/*
 * Builds the CREATE, DROP and ALTER INDEX texts for several database servers and holds the three
 * passes that bring a target's indexes in line with a master's. CreateSQL assembles one statement
 * from the option flags, the segments or expression and the server-specific pieces, and
 * AlterIndexes compares that text on both sides to decide whether an index is rebuilt. What
 * CreateSQL leaves out, such as Active and the description, therefore has to be compared
 * separately. The passes pair the two sides through Counterpart.
 */
#include "schema/objects/IdxData.h"

#include <cctype>

#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/PassSection.h"

namespace dbc {

TIdxData::TIdxData(TObjs* objs) : TDbObj(objs) {
    ObjType = TDbObject::dboIndex;
}

TIdxData::~TIdxData() = default;

// TableName is copied at the time of the call, so it has to be set before segments are added. The
// returned pointer stays owned by Segments; it survives later additions, since only the unique_ptr
// moves, but not ClearSegments.
TFldData* TIdxData::AddSegment(const std::string& name, int sortOrder) {
    auto segment = std::make_unique<TFldData>(Objs);
    segment->ObjName = name;
    segment->SortOrder = sortOrder;
    segment->TableName = TableName;
    Segments.push_back(std::move(segment));
    return Segments.back().get();
}

std::string TIdxData::SegmentListText() const {
    std::string text;
    for (const auto& segment : Segments) {
        if (!text.empty())
            text += ", ";
        text += QuoteName(segment->ObjName);
        // Only the value 2 is written out: segments A (0) and B (2) give "A, B DESC" with each
        // name quoted, and any other value leaves the server's default order.
        if (segment->SortOrder == 2)
            text += " DESC";
        if (GetDatabaseType() == TDatabaseType::dbMySQL && segment->Length > 0)
            text += "(" + std::to_string(segment->Length) + ")";
    }
    return text;
}

std::string TIdxData::IncludedColumnsText() const {
    std::string text;
    for (const auto& column : IncludedColumns)
        text += (text.empty() ? "" : ", ") + QuoteName(column->ObjName);
    return text;
}

void TIdxData::ClearSegments() {
    Segments.clear();
    IncludedColumns.clear();
}

std::string TIdxData::KeyName() const {
    // MySQL index names are unique only within their table, so the table name becomes part of the
    // key: index I1 on T1 is "T1.I1" and does not collide with "T2.I1".
    if (GetDatabaseType() == TDatabaseType::dbMySQL)
        return TableName + "." + ObjName;
    return TDbObj::KeyName();
}

std::string TIdxData::InactiveStatement() const {
    if (Active || GetDatabaseType() != TDatabaseType::dbInterBase)
        return {};
    return "ALTER INDEX " + QuoteName(ObjName) + " INACTIVE";
}

std::string TIdxData::CreateSQL() const {
    const TDatabaseType type = GetDatabaseType();
    std::string text = "CREATE ";
    if (Unique)
        text += "UNIQUE ";
    if (Bitmap)
        text += "BITMAP ";
    if (type == TDatabaseType::dbMSSQL) {
        if (Clustered)
            text += "CLUSTERED ";
        if (PrimaryXml)
            text += "PRIMARY ";
        if (Xml)
            text += "XML ";
    }
    if (FullText)
        text += "FULLTEXT ";
    if (Spatial)
        text += "SPATIAL ";
    if (Descending)
        text += "DESC ";
    text += IndexOnText();
    // An expression index takes its text from Source instead of the segments. Neither Source
    // branch adds parentheses, so Source has to bring its own.
    if (Source.empty())
        text += "(" + SegmentListText() + ")";
    else if (type == TDatabaseType::dbOracle)
        text += Source;
    else
        text += " COMPUTED BY" + Source;
    if (!IncludedColumns.empty())
        text += CRLF + std::string("  INCLUDE (") + IncludedColumnsText() + ")";
    text += ServerClauses();
    const std::string storage = TableSpaceText(TableSpace);
    if (!storage.empty())
        text += CRLF + storage;
    if (type == TDatabaseType::dbDB2 && AllowReverseScans)
        text += CRLF + std::string("  ALLOW REVERSE SCANS");
    return text;
}

std::string TIdxData::DropStatement() const {
    // An empty text means that the server has no special form, and the base class drop is used.
    const std::string text = OtherServerDropStatement();
    return text.empty() ? TDbObj::DropStatement() : text;
}

void TIdxData::DropDependents() {
    // The base class drops the dependents first; the reconnect is then queued behind whatever that
    // wrote. Without an executor nothing is queued.
    TDbObj::DropDependents();
    if (GetDatabaseType() == TDatabaseType::dbInterBase)
        if (TStatementSink* exec = GetExecutor())
            exec->AddReconnect();
}

namespace {

bool SameText(TCompareContext& comparer, const std::string& a, const std::string& b) {
    // Case is ignored only when the target is MSSQL, so there "[IX_A]" and "[ix_a]" do not cause a
    // rebuild.
    if (comparer.TargetObjs()->DatabaseType() != TDatabaseType::dbMSSQL)
        return a == b;
    if (a.size() != b.size())
        return false;
    // The equal sizes checked above keep b[i] in range. The cast is needed because std::tolower is
    // undefined for negative char values.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A created index is active: the master's inactive one is made so again.
void AddInactive(TStatementSink* exec, const TIdxData& index) {
    // The text is empty for an active index and for servers other than InterBase, and then no
    // statement is added.
    const std::string text = index.InactiveStatement();
    if (!text.empty())
        exec->AddStatement(text, TStatType::stStatement, index.ObjName, TDbObject::dboIndex,
                           TDbOperation::odbAlter);
}

void CreateIndexes(TCompareContext& comparer) {
    TPassSection section(comparer, "/* Create index... */");
    TStatementSink* exec = comparer.SQLExec();
    for (TDbObj* obj : comparer.MasterObjs()->Indices().Items()) {
        // Only a master index that is both matched and existing is skipped; lacking either one is
        // enough to have it created.
        if (obj->Counterpart && obj->Exists())
            continue;
        section.Begin();
        obj->CreateInTarget();
        if (auto* index = dynamic_cast<TIdxData*>(obj))
            AddInactive(exec, *index);
        if (Describes(comparer) && !obj->GetDescription().empty())
            exec->AddDescription(obj);
    }
    section.End();
}

void AlterIndexes(TCompareContext& comparer) {
    TPassSection section(comparer, "/* Alter index (Drop, Create)... */");
    TStatementSink* exec = comparer.SQLExec();
    for (TDbObj* obj : comparer.MasterObjs()->Indices().Items()) {
        auto* m = dynamic_cast<TIdxData*>(obj);
        auto* d = dynamic_cast<TIdxData*>(obj->Counterpart);
        if (!m || !d)
            continue;
        bool recreated = false;
        // The dropping comes first because both sides may carry the same name. The CREATE text
        // does not contain Active, so a rebuilt index gets its state from AddInactive, and an
        // unchanged one from the branch below.
        if (!SameText(comparer, m->CreateSQL(), d->CreateSQL())) {
            section.Begin();
            d->DropFromTarget();
            m->CreateInTarget();
            AddInactive(exec, *m);
            recreated = true;
        } else if (m->Active != d->Active) {
            section.Begin();
            exec->AddStatement(
                "ALTER INDEX " + m->QuotedFullName() + (m->Active ? " ACTIVE" : " INACTIVE"),
                TStatType::stStatement, m->ObjName, TDbObject::dboIndex, TDbOperation::odbAlter);
            // Keeps the target's model in step with the statement just added.
            d->Active = m->Active;
        }
        // A created index has no description yet.
        if (Describes(comparer) &&
            (recreated ? !m->GetDescription().empty() : m->GetDescription() != d->GetDescription()))
            exec->AddDescription(m);
    }
    section.End();
}

void DropIndexes(TCompareContext& comparer) {
    TPassSection section(comparer, "/* Drop Index... */");
    for (TDbObj* index : comparer.TargetObjs()->Indices().Items()) {
        if (index->Counterpart || !index->Exists())
            continue;
        section.Begin();
        index->DropFromTarget();
    }
    section.End();
}

}  // namespace

void RegisterIndexPasses(TPassRegistry& registry) {
    registry.Add("CreateIndexes", [](TCompareContext& c, int) { CreateIndexes(c); });
    registry.Add("AlterIndexes", [](TCompareContext& c, int) { AlterIndexes(c); });
    registry.Add("DropIndexes", [](TCompareContext& c, int) { DropIndexes(c); });
}

}  // namespace dbc
