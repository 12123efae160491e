// MSSQL cannot move a column: a table whose columns were added, dropped or
// reordered is made again in the master's order, its rows kept in a copy
// table "dbc$" + name meanwhile.
#include <vector>

#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/ColumnAlterationOtherServers.h"
#include "schema/objects/CompareContext.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/GntData.h"
#include "schema/objects/TblData.h"

namespace dbc {

namespace {

class TTableRecreation {
  public:
    TTableRecreation(TCompareContext& comparer, TTblData& table)
        : comparer_(comparer), table_(table), name_(table.QuotedFullName()) {
        const std::string copy = table.QuoteName("dbc$" + table.ObjName);
        copy_ = table.GetSchemaName().empty() ? copy
                                              : table.QuoteName(table.GetSchemaName()) + "." + copy;
        // Computed and row version columns take no value of their own.
        for (const auto& field : table.Fields())
            if (!field->IsComputed() && field->DataType != dtTimestamp)
                columns_ += (columns_.empty() ? "" : ", ") + table.QuoteName(field->ObjName);
    }

    // What the table's drop would take along that the server refuses to
    // drop it with: the other tables' foreign keys on it.
    void DropDependents();
    void Recreate();

  private:
    void Add(const std::string& sql, TStatType type, TDbOperation operation,
             const std::string& name) {
        comparer_.SQLExec()->AddStatement(sql, type, name, TDbObject::dboTable, operation);
    }
    void CreateCopyTable();
    void CopyTableData(const std::string& from, const std::string& to);
    void ReplaceTable();
    void DropCopyTable();
    // The keys, indices, triggers and grants went with the old table.
    void RestoreDependents();

    TCompareContext& comparer_;
    TTblData& table_;
    std::string name_;     // the table, quoted with its schema
    std::string copy_;     // the copy table, likewise
    std::string columns_;  // the columns the rows are copied by
};

void TTableRecreation::DropDependents() {
    table_.DropDependents();
    for (TDbObj* obj : comparer_.TargetObjs()->Constraints().Items())
        if (auto* key = dynamic_cast<TCtrData*>(obj);
            key && key->RefTableName == table_.ObjName && key->TableName != table_.ObjName)
            key->DropFromTarget();
}

void TTableRecreation::Recreate() {
    comparer_.DoLog("ReCreate table (upd. column position): " +
                    comparer_.QuoteName(table_.ObjName));
    CreateCopyTable();
    CopyTableData(name_, copy_);
    ReplaceTable();
    CopyTableData(copy_, name_);
    DropCopyTable();
    RestoreDependents();
    table_.SetAltered(false);
}

void TTableRecreation::CreateCopyTable() {
    const std::string create = table_.CreateSQL();
    const std::string head = "CREATE TABLE " + name_;
    Add("CREATE TABLE " + copy_ + create.substr(create.starts_with(head) ? head.size() : 0),
        TStatType::stStatement, TDbOperation::odbCreate, "dbc$" + table_.ObjName);
}

void TTableRecreation::CopyTableData(const std::string& from, const std::string& to) {
    const bool identity = table_.HasIdentityField();
    if (identity)
        Add("SET IDENTITY_INSERT " + to + " ON", TStatType::stStatement, TDbOperation::odbInsert,
            table_.ObjName);
    Add("insert into " + to + "(" + columns_ + ")" + CRLF + "select " + columns_ + " from " + from,
        TStatType::stInsert, TDbOperation::odbInsert, table_.ObjName);
    if (identity)
        Add("SET IDENTITY_INSERT " + to + " OFF", TStatType::stStatement, TDbOperation::odbInsert,
            table_.ObjName);
}

void TTableRecreation::ReplaceTable() {
    const auto* target = dynamic_cast<const TTblData*>(table_.Counterpart);
    Add(target ? target->DropStatement() : table_.DropStatement(), TStatType::stStatement,
        TDbOperation::odbDrop, table_.ObjName);
    Add(table_.CreateSQL(), TStatType::stStatement, TDbOperation::odbCreate, table_.ObjName);
}

void TTableRecreation::DropCopyTable() {
    Add("DROP TABLE " + copy_, TStatType::stStatement, TDbOperation::odbDrop,
        "dbc$" + table_.ObjName);
}

void TTableRecreation::RestoreDependents() {
    TObjs* master = comparer_.MasterObjs();
    const std::string& name = table_.ObjName;
    auto again = [](TDbObj* obj) {
        obj->SetExists(false);
        obj->CreateInTarget();
    };
    for (TDbObj* obj : master->Indices().Items())
        if (obj->OwnerTableName() == name)
            again(obj);
    for (TDbObj* obj : master->Constraints().Items())
        if (auto* key = dynamic_cast<TCtrData*>(obj); key && key->TableName == name)
            again(key);
    // Foreign keys of the other tables were dropped before the table.
    for (TDbObj* obj : master->Constraints().Items())
        if (auto* key = dynamic_cast<TCtrData*>(obj);
            key && key->RefTableName == name && key->TableName != name && !key->Exists())
            key->CreateInTarget();
    for (TDbObj* obj : master->Triggers().Items())
        if (obj->OwnerTableName() == name)
            again(obj);
    // The grant pass, later, writes them again.
    for (TDbObj* obj : master->Grants().Items())
        if (auto* grant = dynamic_cast<TGntData*>(obj);
            grant && grant->ObjectKind == TDbObject::dboTable && grant->ObjectName == name)
            grant->SetExists(false);
}

}  // namespace

void RecreateForColumnPositions(TCompareContext& comparer) {
    std::vector<TTableRecreation> recreations;
    for (TDbObj* obj : comparer.MasterObjs()->Tables().Items())
        if (auto* table = dynamic_cast<TTblData*>(obj); table && table->Altered)
            recreations.emplace_back(comparer, *table);
    for (TTableRecreation& recreation : recreations)
        recreation.DropDependents();
    for (TTableRecreation& recreation : recreations)
        recreation.Recreate();
}

}  // namespace dbc
