// The compare passes over tables and fields. A changed column is changed by
// the column alteration (ColumnAlteration.cpp).
#include <algorithm>

#include "schema/model/DependObj.h"
#include "schema/model/Msg.h"
#include "schema/model/Objs.h"
#include "schema/objects/ColumnAlteration.h"
#include "schema/objects/ColumnAlterationOtherServers.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/IdxData.h"
#include "schema/objects/PassSection.h"
#include "schema/objects/TblData.h"

namespace dbc {

namespace {

// Takes the tables in list order; `objs` must not be null, unlike in the role passes.
std::vector<TTblData*> TablesOf(TObjs* objs) {
    std::vector<TTblData*> tables;
    for (TDbObj* obj : objs->Tables().Items())
        if (auto* table = dynamic_cast<TTblData*>(obj))
            tables.push_back(table);
    return tables;
}

// Compares by the kind of column: computed columns by their expression, two domain columns by the
// domain's name, and the rest by type, length, nullability, domain and default. VARCHAR(20)
// against VARCHAR(30) therefore counts as changed.
bool FieldUnchanged(const TFldData& m, const TFldData& t) {
    // One computed side is enough to come here, so a stored column turned into a computed one
    // shows up through its differing Source.
    if (m.IsComputed() || t.IsComputed())
        return m.Source == t.Source;
    if (m.DataType == dtDomain && t.DataType == dtDomain)
        return m.DomainName == t.DomainName;
    return m.TypeText() == t.TypeText() && m.Length == t.Length && m.Nullable == t.Nullable &&
           m.DomainName == t.DomainName && m.GetDefaultValue() == t.GetDefaultValue();
}

// Whether the target's column is named by a key, an index or another object:
// the server refuses to rename such a column.
bool ColumnIsUsed(TObjs* target, const TTblData& table, const TFldData& column,
                  const std::string& name) {
    auto names = [&](const std::vector<std::string>& list) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    // The links recorded on the column and its table are asked first; the lists of constraints and
    // indices are searched only when those give nothing.
    if (!column.UseIn.empty())
        return true;
    for (const auto& link : table.UseIn)
        if (link->FieldName == name)
            return true;
    // A foreign key counts from both ends: the column may be among its own fields or among the
    // fields it refers to in another table.
    for (TDbObj* obj : target->Constraints().Items()) {
        const auto* c = dynamic_cast<const TCtrData*>(obj);
        if (c && ((c->TableName == table.ObjName && names(c->Fields)) ||
                  (c->RefTableName == table.ObjName && names(c->RefFields))))
            return true;
    }
    for (TDbObj* obj : target->Indices().Items())
        if (const auto* index = dynamic_cast<const TIdxData*>(obj);
            index && index->TableName == table.ObjName)
            for (const auto& segment : index->Segments)
                if (segment->ObjName == name)
                    return true;
    return false;
}

// A column the master script renamed: the target's column of the old name
// takes the new one and is renamed in place, keeping its rows; never a drop
// and an add, which would lose them.
void CarryRenames(TTblData& m, TTblData& t) {
    for (const auto& field : m.Fields()) {
        // A rename is carried only if the target lacks the new name and the master no longer has
        // the old one. With A renamed to B, a target that already has B, or a master that still
        // has a separate A, is handled as ordinary columns.
        if (field->Rare().RenamedFrom.empty() || t.FindField(field->ObjName) ||
            m.FindField(field->Rare().RenamedFrom))
            continue;
        TFldData* old = t.FindField(field->Rare().RenamedFrom);
        if (!old)
            continue;
        // From here on the target's column answers to the new name, so MarkUnchangedTables pairs
        // it and DropFieldsAndTables does not take it for a dropped one. Nothing is written yet:
        // RenamedInTarget tells RenameColumns to write the statement.
        old->ObjName = field->ObjName;
        old->SetCounterpart(field.get());
        field->SetCounterpart(old);
        field->RenamedInTarget = true;
    }
}

// The server refuses to rename a column that other objects use: they go
// first and come back with the master's texts.
void RenameColumns(TCompareContext& comparer) {
    for (TTblData* m : TablesOf(comparer.MasterObjs())) {
        auto* t = dynamic_cast<TTblData*>(m->Counterpart);
        if (!t)
            continue;
        for (const auto& field : m->Fields()) {
            auto* old = dynamic_cast<TFldData*>(field->Counterpart);
            if (!field->RenamedInTarget || !old)
                continue;
            // The old name is passed separately because CarryRenames has already put the new one
            // in old->ObjName, while constraints and indices still name the column as before.
            if (ColumnIsUsed(comparer.TargetObjs(), *t, *old, field->Rare().RenamedFrom))
                old->DropDependents();
            comparer.SQLExec()->AddStatement(
                "ALTER TABLE " + comparer.QuoteName(m->ObjName) + " ALTER COLUMN " +
                    comparer.QuoteName(field->Rare().RenamedFrom) + " TO " +
                    comparer.QuoteName(field->ObjName),
                TStatType::stStatement, field->ObjName, TDbObject::dboField, TDbOperation::odbAlter,
                m->ObjName);
        }
    }
}

// Sets the state the later passes work from: Matched, Exists and Unchanged on tables and fields,
// and the ordinals of the other side. It has to run before them, since CreateTables would
// otherwise take a matched table for a missing one.
void MarkUnchangedTables(TCompareContext& comparer) {
    const TDatabaseType type = comparer.MasterObjs()->DatabaseType();
    for (TTblData* m : TablesOf(comparer.MasterObjs())) {
        auto* t = dynamic_cast<TTblData*>(m->Counterpart);
        if (!t)
            continue;
        // Must come before the fields are paired by name, or a renamed column would look like one
        // missing and one left over.
        CarryRenames(*m, *t);
        m->Matched = true;
        m->SetExists(true);
        // ColumnsAfterRun later reads this list as the columns appended during the run, so names
        // from an earlier comparison must not stay in it.
        m->AddedFields.clear();
        // The table starts from its description alone, and the checks below can only turn
        // Unchanged off.
        m->Unchanged = m->GetDescription() == t->GetDescription();
        if ((type == TDatabaseType::dbInterBase || type == TDatabaseType::dbSybaseASA ||
             type == TDatabaseType::dbMSSQL) &&
            (m->GlobalTemporary != t->GlobalTemporary || m->OnCommit != t->OnCommit))
            m->Unchanged = false;
        if (comparer.DatabaseType() == TDatabaseType::dbMySQL && !MySQLOptionsEqual(*m, *t))
            m->Unchanged = false;
        for (const auto& field : m->Fields()) {
            TFldData* other = t->FindField(field->ObjName);
            // The field's Exists flag is left as it is, which is how AddTableFields recognises a
            // column still to be added.
            if (!other) {
                m->Unchanged = false;
                continue;
            }
            field->Matched = true;
            field->SetExists(true);
            other->SetExists(true);
            field->CounterpartOrdinal = other->Ordinal;
            other->CounterpartOrdinal = field->Ordinal;
            field->Unchanged = FieldUnchanged(*field, *other);
            if (!field->Unchanged)
                m->Unchanged = false;
        }
    }
}

void CreateTables(TCompareContext& comparer) {
    TPassSection section(comparer, "/* Create Table... */");
    TStatementSink* exec = comparer.SQLExec();
    for (TTblData* table : TablesOf(comparer.MasterObjs())) {
        if (table->Exists())
            continue;
        section.Begin();
        // The first call leaves the computed columns out and the second runs with them allowed, so
        // a computed column comes after the stored columns it may refer to. CreatedColumns counts
        // on this order.
        table->SetSkipComputedFields(true);
        table->CreateInTarget();
        table->SetSkipComputedFields(false);
        table->CreateInTarget();
        if (!Describes(comparer))
            continue;
        if (!table->GetDescription().empty())
            exec->AddDescription(table);
        for (const auto& field : table->Fields())
            if (!field->GetDescription().empty())
                exec->AddDescription(field.get());
    }
    section.End();
}

// Adds the columns of one table not yet marked as existing. SkipComputedFields, set by the caller,
// decides whether computed ones wait for a later call.
void CreateTableFields(TCompareContext& comparer, TTblData& table) {
    for (const auto& field : table.Fields()) {
        if (field->Exists())
            continue;
        if (table.SkipComputedFields && field->IsComputed())
            continue;
        // A column that fails is reported with its table and name, and the loop goes on with the
        // next. Altered is set after the creation, so a failed column does not by itself mark the
        // table for reordering.
        try {
            if (table.Counterpart)
                CreateFieldInExistingTable(comparer, table, *field);
            else
                field->CreateInTarget();
            table.SetAltered(true);
        } catch (const std::exception& e) {
            ShowErrorText("Create field: " + field->TableName + "/" + field->ObjName + ": " +
                          e.what());
        }
    }
}

// Goes over the tables twice, stored columns first and computed ones second, so that a computed
// column finds the new stored columns of other tables too. If the master adds PRICE and a computed
// TOTAL, PRICE is written in the first round and TOTAL in the second.
void AddTableFields(TCompareContext& comparer) {
    const std::vector<TTblData*> tables = TablesOf(comparer.MasterObjs());
    for (TTblData* table : tables) {
        if (!table->Counterpart)
            continue;
        table->SetSkipComputedFields(true);
        CreateTableFields(comparer, *table);
    }
    // Tables without a counterpart take part in this round as well; their columns already marked
    // as existing are skipped.
    for (TTblData* table : tables) {
        table->SetSkipComputedFields(false);
        CreateTableFields(comparer, *table);
    }
}

// Marks a table whose columns have the same names in another order: master A, B against target B,
// A. Differing counts need no mark here, as adding or dropping a column sets Altered itself.
void CheckFieldOrder(TTblData& m) {
    auto* t = dynamic_cast<TTblData*>(m.Counterpart);
    if (!t || t->FieldCount() != m.FieldCount())
        return;
    bool differs = false;
    for (const auto& field : m.Fields()) {
        const TFldData* other = t->FindField(field->ObjName);
        // One name without a partner ends the check, even when a difference was already seen.
        if (!other)
            return;
        if (other->Ordinal != field->Ordinal)
            differs = true;
    }
    if (differs)
        m.SetAltered(true);
}

// A temporary table becomes regular (or changes its ON COMMIT) through the
// drop and create recursion, so that its dependents go and come back; a
// regular table is never made temporary, since its rows would be lost.
void ReplaceTable(TCompareContext& comparer, TTblData& m, TTblData& t) {
    TStatementSink* exec = comparer.SQLExec();
    // The target's table is regular, so the difference can only be that the master's is temporary.
    // The warning takes the place of the change.
    if (!t.GlobalTemporary) {
        AddWarning(comparer, "Table " + comparer.QuoteName(m.ObjName) +
                                 " is not made GLOBAL TEMPORARY: its rows would be lost");
        return;
    }
    t.DropDependents();
    exec->AddStatement(t.DropStatement(), TStatType::stStatement, m.ObjName, TDbObject::dboTable,
                       TDbOperation::odbDrop);
    // The columns went with the table. Left marked as existing, those the master lacks would get a
    // drop of their own in DropFieldsAndTables.
    for (const auto& field : t.Fields())
        field->SetExists(false);
    t.SetExists(false);
    m.SetSkipComputedFields(true);
    m.CreateInTarget();
    m.SetSkipComputedFields(false);
    m.CreateInTarget();
    if (Describes(comparer))
        for (const auto& field : m.Fields())
            if (!field->GetDescription().empty())
                exec->AddDescription(field.get());
}

void AlterTables(TCompareContext& comparer) {
    TStatementSink* exec = comparer.SQLExec();
    const std::vector<TTblData*> tables = TablesOf(comparer.MasterObjs());
    // Runs ahead of the other alterations so that they can use the new names. It goes over the
    // tables itself, because a table whose only change is a rename is still marked Unchanged and
    // is skipped by the loop below.
    RenameColumns(comparer);
    for (TTblData* m : tables) {
        auto* t = dynamic_cast<TTblData*>(m->Counterpart);
        if (!t || !m->Matched || m->Unchanged)
            continue;
        if (Describes(comparer) && m->GetDescription() != t->GetDescription())
            exec->AddDescription(m);
        // ON COMMIT counts only when the master's table is temporary.
        if (m->GlobalTemporary != t->GlobalTemporary ||
            (m->GlobalTemporary && m->OnCommit != t->OnCommit))
            ReplaceTable(comparer, *m, *t);
        if (comparer.DatabaseType() == TDatabaseType::dbMySQL)
            AlterMySQLTableOptions(comparer, *m, *t);
    }
    AlterColumns(comparer);
    for (TTblData* m : tables)
        CheckFieldOrder(*m);
}

// Columns are dropped before whole tables. The foreign key scope is declared outside the inner
// block so that it lasts through both parts, while the block ends the first section before the
// second one opens.
void DropFieldsAndTables(TCompareContext& comparer) {
    TStatementSink* exec = comparer.SQLExec();
    TForeignKeyScope foreignKeys(comparer.TargetObjs());
    {
        TPassSection section(comparer, "/* Drop table-fields... */");
        for (TTblData* t : TablesOf(comparer.TargetObjs())) {
            auto* m = dynamic_cast<TTblData*>(t->Counterpart);
            // A table the master lacks is dropped whole further down, so its columns need no
            // statements.
            if (!m)
                continue;
            for (const auto& field : t->Fields()) {
                if (m->FindField(field->ObjName) || !field->Exists())
                    continue;
                section.Begin();
                field->DropFromTarget();
                // Altered goes on the master's table, since UpdateFieldPositions walks the
                // master's list.
                m->SetAltered(true);
            }
        }
        section.End();
    }
    TPassSection section(comparer, "/* Drop tables... */");
    for (TTblData* t : TablesOf(comparer.TargetObjs())) {
        if (t->Counterpart || !t->Exists())
            continue;
        // Written once, ahead of the heading and the first table drop; a run that drops no table
        // gets no reconnect.
        if (!section.Started())
            exec->AddReconnect();
        section.Begin();
        t->DropFromTarget();
    }
    section.End();
}

// The order a table created by this comparison has: its CREATE holds the
// stored columns, the computed ones come after it.
std::vector<std::string> CreatedColumns(const TTblData& m) {
    std::vector<std::string> order;
    // Two rounds over the fields, stored then computed: A, computed B, C comes out as A, C, B.
    for (const bool computed : {false, true})
        for (const auto& field : m.Fields())
            if (field->IsComputed() == computed && field->Exists())
                order.push_back(field->ObjName);
    return order;
}

// The order the target's columns have after this comparison: the kept ones
// as they stand, then the added ones as the server appended them.
std::vector<std::string> ColumnsAfterRun(const TTblData& m, const TTblData& t) {
    std::vector<const TFldData*> kept;
    for (const auto& field : t.Fields())
        if (field->Exists() && m.FindField(field->ObjName))
            kept.push_back(field.get());
    // The order of the field list is not relied on; the ordinals give the order in the target.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const TFldData* a, const TFldData* b) { return a->Ordinal < b->Ordinal; });
    std::vector<std::string> order;
    for (const TFldData* field : kept) {
        // The master's spelling of the name, as the moves use it.
        const std::string& name = m.FindField(field->ObjName)->ObjName;
        // A kept column that is also in AddedFields was appended again and belongs at the end:
        // target A, B, C with B in AddedFields gives A, C, B.
        if (std::find(m.AddedFields.begin(), m.AddedFields.end(), name) == m.AddedFields.end())
            order.push_back(name);
    }
    for (const std::string& name : m.AddedFields)
        if (std::find(order.begin(), order.end(), name) == order.end())
            order.push_back(name);
    return order;
}

// The fewest moves from `current` to the master's order: the columns off a
// longest increasing run (of master positions) move, each right behind its
// master predecessor, in master order.
std::vector<std::pair<std::string, int>> PositionMoves(std::vector<std::string> current,
                                                       const std::vector<std::string>& wanted) {
    // Names outside `wanted` would shift the positions counted below. In turn, each wanted name
    // must be in `current`, which FieldPositionStatements ensures by building `wanted` from it.
    std::erase_if(current, [&](const std::string& name) {
        return std::find(wanted.begin(), wanted.end(), name) == wanted.end();
    });
    // Turns the current order into master positions, counted from 0. Current A, D, B, C with
    // wanted A, B, C, D gives 0, 3, 1, 2.
    std::vector<int> rank;
    for (const std::string& name : current)
        rank.push_back(
            static_cast<int>(std::find(wanted.begin(), wanted.end(), name) - wanted.begin()));
    const std::size_t n = rank.size();
    // length[i] is the longest rising run that ends at i, and previous[i] the step before it, with
    // -1 at the start of a run. For 0, 3, 1, 2 the lengths are 1, 2, 2, 3, so A, B, C stay and D
    // alone moves.
    std::vector<int> length(n, 1), previous(n, -1);
    int best = -1;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < i; ++j)
            if (rank[j] < rank[i] && length[j] + 1 > length[i]) {
                length[i] = length[j] + 1;
                previous[i] = static_cast<int>(j);
            }
        // Of runs with equal length the first one found is kept.
        if (best < 0 || length[i] > length[static_cast<std::size_t>(best)])
            best = static_cast<int>(i);
    }
    std::vector<bool> stays(wanted.size(), false);
    for (int i = best; i >= 0; i = previous[static_cast<std::size_t>(i)])
        stays[static_cast<std::size_t>(rank[static_cast<std::size_t>(i)])] = true;
    std::vector<std::pair<std::string, int>> moves;
    for (std::size_t r = 0; r < wanted.size(); ++r) {
        if (stays[r])
            continue;
        const auto at = std::find(current.begin(), current.end(), wanted[r]);
        if (at == current.end())
            continue;
        // Taken out before the predecessor is looked up, so that the new position is counted
        // without the column itself. In the example A, B, C remain, C is at index 2, and D goes to
        // index 3, written as position 4.
        current.erase(at);
        std::size_t to = 0;
        if (r > 0) {
            const auto before = std::find(current.begin(), current.end(), wanted[r - 1]);
            to = static_cast<std::size_t>(before - current.begin()) + 1;
        }
        // `current` follows the moves already made, because the position in a later statement
        // depends on the earlier ones having run.
        current.insert(current.begin() + static_cast<std::ptrdiff_t>(to), wanted[r]);
        moves.emplace_back(wanted[r], static_cast<int>(to) + 1);
    }
    return moves;
}

// `position` counts from 1. Servers before InterBase 6 get an update of the system table, later
// ones ALTER COLUMN ... POSITION.
void AddPositionStatement(TCompareContext& comparer, const TTblData& table, const std::string& name,
                          int position) {
    const std::string n = std::to_string(position);
    const bool old =
        comparer.IBServerOptions().SQLServerVersion < TIBSQLServerVersionType::st_InterBase_6x;
    const std::string text =
        old ? "UPDATE RDB$RELATION_FIELDS SET RDB$FIELD_POSITION = " + n + CRLF +
                  " WHERE RDB$RELATION_NAME = " + SingleQuoted(table.ObjName) +
                  " AND RDB$FIELD_NAME = " + SingleQuoted(name)
            : "ALTER TABLE " + comparer.QuoteName(table.ObjName) + " ALTER COLUMN " +
                  comparer.QuoteName(name) + " POSITION " + n;
    comparer.SQLExec()->AddStatement(text, TStatType::stStatement, name, TDbObject::dboField,
                                     TDbOperation::odbAlter, table.ObjName);
}

// Altered is used up here: it is cleared on both paths, so a second call writes nothing unless the
// table is marked again.
void FieldPositionStatements(TCompareContext& comparer, TTblData& table) {
    auto* t = dynamic_cast<TTblData*>(table.Counterpart);
    if (!table.Altered || table.GetDatabaseType() != TDatabaseType::dbInterBase) {
        table.SetAltered(false);
        return;
    }
    table.SetAltered(false);
    // Without a counterpart the table was created in this comparison, and its order comes from how
    // CreateTables writes it.
    const std::vector<std::string> current = t ? ColumnsAfterRun(table, *t) : CreatedColumns(table);
    // Only the columns the target holds take part: one never added stays
    // out of every statement.
    std::vector<std::string> wanted;
    for (const auto& field : table.Fields())
        if (std::find(current.begin(), current.end(), field->ObjName) != current.end())
            wanted.push_back(field->ObjName);
    // The oldest servers number the columns without moving the others.
    if (comparer.IBServerOptions().SQLServerVersion < TIBSQLServerVersionType::st_InterBase_6x) {
        // Without shifting, a single move could leave two columns with one number, so the whole
        // run from 1 to n is written.
        for (std::size_t i = 0; i < wanted.size(); ++i)
            AddPositionStatement(comparer, table, wanted[i], static_cast<int>(i) + 1);
        return;
    }
    // The statements must keep the order PositionMoves returns, since each position assumes the
    // moves before it.
    for (const auto& [name, position] : PositionMoves(current, wanted))
        AddPositionStatement(comparer, table, name, position);
}

// Belongs after the passes that add, alter and drop columns, because it reads the Altered marks
// and AddedFields they leave. MSSQL and InterBase each have their own option, and other servers
// get nothing.
void UpdateFieldPositions(TCompareContext& comparer) {
    if (comparer.DatabaseType() == TDatabaseType::dbMSSQL &&
        comparer.MSSQLServerOptions().MSSQLCompareOptions.UpdateColumnPosition)
        RecreateForColumnPositions(comparer);
    if (comparer.DatabaseType() != TDatabaseType::dbInterBase ||
        !comparer.IBServerOptions().IBCompareOptions().UpdateFieldPosition)
        return;
    for (TTblData* table : TablesOf(comparer.MasterObjs()))
        FieldPositionStatements(comparer, *table);
}

}  // namespace

// The passes are found by these names, and the integer they are handed is ignored.
// MarkUnchangedTables has to run first and UpdateFieldPositions last, as the others set or read
// the flags between them.
void RegisterTablePasses(TPassRegistry& registry) {
    registry.Add("MarkUnchangedTables", [](TCompareContext& c, int) { MarkUnchangedTables(c); });
    registry.Add("CreateTables", [](TCompareContext& c, int) { CreateTables(c); });
    registry.Add("AddTableFields", [](TCompareContext& c, int) { AddTableFields(c); });
    registry.Add("AlterTables", [](TCompareContext& c, int) { AlterTables(c); });
    registry.Add("DropFieldsAndTables", [](TCompareContext& c, int) { DropFieldsAndTables(c); });
    registry.Add("UpdateFieldPositions", [](TCompareContext& c, int) { UpdateFieldPositions(c); });
}

}  // namespace dbc
