// The compare passes over tables and fields. A changed column is changed by
// the column alteration (ColumnAlteration.cpp).
#include <algorithm>

#include "schema/model/DependObj.h"
#include "schema/model/Msg.h"
#include "schema/model/Objs.h"
#include "schema/objects/ColumnAlteration.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/IdxData.h"
#include "schema/objects/PassSection.h"
#include "schema/objects/TblData.h"

namespace dbc {

namespace {

bool Describes(TCompareContext& comparer) {
    return comparer.CompareObjects().Contains(TCmpObjType::coDescription);
}

std::vector<TTblData*> TablesOf(TObjs* objs) {
    std::vector<TTblData*> tables;
    for (TDbObj* obj : objs->Tables().Items())
        if (auto* table = dynamic_cast<TTblData*>(obj))
            tables.push_back(table);
    return tables;
}

bool FieldUnchanged(const TFldData& m, const TFldData& t) {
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
    if (!column.UseIn.empty())
        return true;
    for (const auto& link : table.UseIn)
        if (link->FieldName == name)
            return true;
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
        if (field->RenamedFrom.empty() || t.FindField(field->ObjName) ||
            m.FindField(field->RenamedFrom))
            continue;
        TFldData* old = t.FindField(field->RenamedFrom);
        if (!old)
            continue;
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
            if (ColumnIsUsed(comparer.TargetObjs(), *t, *old, field->RenamedFrom))
                old->DropDependents();
            comparer.SQLExec()->AddStatement(
                "ALTER TABLE " + comparer.QuoteName(m->ObjName) + " ALTER COLUMN " +
                    comparer.QuoteName(field->RenamedFrom) + " TO " +
                    comparer.QuoteName(field->ObjName),
                TStatType::stStatement, field->ObjName, TDbObject::dboField, TDbOperation::odbAlter,
                m->ObjName);
        }
    }
}

void MarkUnchangedTables(TCompareContext& comparer) {
    const TDatabaseType type = comparer.MasterObjs()->DatabaseType();
    for (TTblData* m : TablesOf(comparer.MasterObjs())) {
        auto* t = dynamic_cast<TTblData*>(m->Counterpart);
        if (!t)
            continue;
        CarryRenames(*m, *t);
        m->Matched = true;
        m->SetExists(true);
        m->Unchanged = m->Description == t->Description;
        if ((type == TDatabaseType::dbInterBase || type == TDatabaseType::dbSybaseASA ||
             type == TDatabaseType::dbMSSQL) &&
            (m->GlobalTemporary != t->GlobalTemporary || m->OnCommit != t->OnCommit))
            m->Unchanged = false;
        if (comparer.DatabaseType() == TDatabaseType::dbMySQL && !MySQLOptionsEqual(*m, *t))
            m->Unchanged = false;
        for (const auto& field : m->Fields()) {
            TFldData* other = t->FindField(field->ObjName);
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
        table->SetSkipComputedFields(true);
        table->CreateInTarget();
        table->SetSkipComputedFields(false);
        table->CreateInTarget();
        if (!Describes(comparer))
            continue;
        if (!table->Description.empty())
            exec->AddDescription(table);
        for (const auto& field : table->Fields())
            if (!field->Description.empty())
                exec->AddDescription(field.get());
    }
    section.End();
}

void CreateTableFields(TCompareContext& comparer, TTblData& table) {
    for (const auto& field : table.Fields()) {
        if (field->Exists())
            continue;
        if (table.SkipComputedFields && field->IsComputed())
            continue;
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

void AddTableFields(TCompareContext& comparer) {
    const std::vector<TTblData*> tables = TablesOf(comparer.MasterObjs());
    for (TTblData* table : tables) {
        if (!table->Counterpart)
            continue;
        table->SetSkipComputedFields(true);
        CreateTableFields(comparer, *table);
    }
    for (TTblData* table : tables) {
        table->SetSkipComputedFields(false);
        CreateTableFields(comparer, *table);
    }
}

void CheckFieldOrder(TTblData& m) {
    auto* t = dynamic_cast<TTblData*>(m.Counterpart);
    if (!t || t->FieldCount() != m.FieldCount())
        return;
    bool differs = false;
    for (const auto& field : m.Fields()) {
        const TFldData* other = t->FindField(field->ObjName);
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
    if (!t.GlobalTemporary) {
        AddWarning(comparer, "Table " + comparer.QuoteName(m.ObjName) +
                                 " is not made GLOBAL TEMPORARY: its rows would be lost");
        return;
    }
    t.DropDependents();
    exec->AddStatement(t.DropStatement(), TStatType::stStatement, m.ObjName, TDbObject::dboTable,
                       TDbOperation::odbDrop);
    for (const auto& field : t.Fields())
        field->SetExists(false);
    t.SetExists(false);
    m.SetSkipComputedFields(true);
    m.CreateInTarget();
    m.SetSkipComputedFields(false);
    m.CreateInTarget();
    if (Describes(comparer))
        for (const auto& field : m.Fields())
            if (!field->Description.empty())
                exec->AddDescription(field.get());
}

void AlterTables(TCompareContext& comparer) {
    TStatementSink* exec = comparer.SQLExec();
    const std::vector<TTblData*> tables = TablesOf(comparer.MasterObjs());
    RenameColumns(comparer);
    for (TTblData* m : tables) {
        auto* t = dynamic_cast<TTblData*>(m->Counterpart);
        if (!t || !m->Matched || m->Unchanged)
            continue;
        if (Describes(comparer) && m->Description != t->Description)
            exec->AddDescription(m);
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

void DropFieldsAndTables(TCompareContext& comparer) {
    TStatementSink* exec = comparer.SQLExec();
    TForeignKeyScope foreignKeys(comparer.TargetObjs());
    {
        TPassSection section(comparer, "/* Drop table-fields... */");
        for (TTblData* t : TablesOf(comparer.TargetObjs())) {
            auto* m = dynamic_cast<TTblData*>(t->Counterpart);
            if (!m)
                continue;
            for (const auto& field : t->Fields()) {
                if (m->FindField(field->ObjName) || !field->Exists())
                    continue;
                section.Begin();
                field->DropFromTarget();
                m->SetAltered(true);
            }
        }
        section.End();
    }
    TPassSection section(comparer, "/* Drop tables... */");
    for (TTblData* t : TablesOf(comparer.TargetObjs())) {
        if (t->Counterpart || !t->Exists())
            continue;
        if (!section.Started())
            exec->AddReconnect();
        section.Begin();
        t->DropFromTarget();
    }
    section.End();
}

void FieldPositionStatements(TCompareContext& comparer, TTblData& table) {
    if (!table.Altered)
        return;
    const bool old =
        comparer.IBServerOptions().SQLServerVersion < TIBSQLServerVersionType::st_InterBase_6x;
    int n = 0;
    for (const auto& field : table.Fields()) {
        ++n;
        if (table.GetDatabaseType() != TDatabaseType::dbInterBase)
            continue;
        const std::string text =
            old ? "UPDATE RDB$RELATION_FIELDS SET RDB$FIELD_POSITION = " + std::to_string(n) +
                      CRLF + " WHERE RDB$RELATION_NAME = " + SingleQuoted(table.ObjName) +
                      " AND RDB$FIELD_NAME = " + SingleQuoted(field->ObjName)
                : "ALTER TABLE " + comparer.QuoteName(table.ObjName) + " ALTER COLUMN " +
                      comparer.QuoteName(field->ObjName) + " POSITION " + std::to_string(n);
        comparer.SQLExec()->AddStatement(text, TStatType::stStatement, field->ObjName,
                                         TDbObject::dboField, TDbOperation::odbAlter,
                                         table.ObjName);
    }
    table.SetAltered(false);
}

void UpdateFieldPositions(TCompareContext& comparer) {
    if (comparer.DatabaseType() != TDatabaseType::dbInterBase ||
        !comparer.IBServerOptions().IBCompareOptions().UpdateFieldPosition)
        return;
    for (TTblData* table : TablesOf(comparer.MasterObjs()))
        FieldPositionStatements(comparer, *table);
}

}  // namespace

void RegisterTablePasses(TPassRegistry& registry) {
    registry.Add("MarkUnchangedTables", [](TCompareContext& c, int) { MarkUnchangedTables(c); });
    registry.Add("CreateTables", [](TCompareContext& c, int) { CreateTables(c); });
    registry.Add("AddTableFields", [](TCompareContext& c, int) { AddTableFields(c); });
    registry.Add("AlterTables", [](TCompareContext& c, int) { AlterTables(c); });
    registry.Add("DropFieldsAndTables", [](TCompareContext& c, int) { DropFieldsAndTables(c); });
    registry.Add("UpdateFieldPositions", [](TCompareContext& c, int) { UpdateFieldPositions(c); });
}

}  // namespace dbc
