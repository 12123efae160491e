// The table texts of the servers other than InterBase: Oracle's and
// PostgreSQL's clauses and MySQL's CREATE TABLE with its keys inside.
#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CompareContext.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/IdxData.h"
#include "schema/objects/TblData.h"

namespace dbc {

std::string TTblData::OracleHeadText() const {
    if (GetDatabaseType() != TDatabaseType::dbOracle)
        return {};
    std::string text;
    if (!OfType.empty())
        text += " OF " + OfType;
    if (!NestedTable.empty())
        text += CRLF + std::string("NESTED TABLE ") + NestedTable;
    return text;
}

// Each line ends in the same comma and line break as a column, so callers can append it to their
// list and cut once. Key name K on field A gives KEY K(A), with both names quoted.
std::string TTblData::MySQLKeyLines() const {
    if (GetDatabaseType() != TDatabaseType::dbMySQL)
        return {};
    std::string text;
    for (const auto& field : fields_)
        if (!field->Rare().MySQLKeyName.empty())
            text += "KEY " + QuoteName(field->Rare().MySQLKeyName) + "(" +
                    QuoteName(field->ObjName) + ")" + "," + CRLF;
    return text;
}

std::string TTblData::TrailingClausesText() const {
    const TDatabaseType type = GetDatabaseType();
    std::string text;
    if (!AsQuery.empty())
        text += CRLF + std::string("AS ") + AsQuery;
    if (WithOids)
        text += " WITH OIDS";
    // For Sybase ASA the value 1 writes nothing, since the second branch only takes 2.
    if (OnCommit == 1 && type != TDatabaseType::dbSybaseASA)
        text += CRLF + std::string(" ON COMMIT DELETE ROWS");
    else if (OnCommit == 2)
        text += CRLF + std::string(" ON COMMIT PRESERVE ROWS");
    // Everything below is Oracle storage syntax, one clause to a line, in the order of these
    // tests.
    if (type != TDatabaseType::dbOracle)
        return text;
    auto line = [&text](const std::string& clause) { text += CRLF + clause; };
    if (const std::string storage = TableSpaceText(TableSpace); !storage.empty())
        line(storage);
    if (!TablespaceName.empty())
        line("TABLESPACE " + TablespaceName);
    if (Compress)
        line("COMPRESS");
    if (NoLogging)
        line("NOLOGGING");
    // No blank or parenthesis is added, so StorageClause has to bring its own, as do
    // ClusterColumns and LobClause below.
    if (!StorageClause.empty())
        line("STORAGE" + StorageClause);
    if (!ClusterName.empty())
        line("CLUSTER " + ClusterName + ClusterColumns);
    if (!LobClause.empty())
        line("LOB" + LobClause);
    if (!StoreAs.empty())
        line("STORE AS " + StoreAs);
    if (!ExtraClause.empty())
        line(ExtraClause);
    if (!PartitionColumns.empty() || !PartitionRanges.empty())
        line("PARTITION BY RANGE " + PartitionColumns + " " + PartitionRanges);
    return text;
}

// Builds the whole statement, so its callers add no CREATE. It is const, yet with markListed it
// changes the constraints and indices it lists, which it reaches through Objs.
std::string TTblData::MySQLCreateTable(bool markListed) const {
    std::string text = "CREATE TABLE " + QuoteName(ObjName) + "(";
    for (const auto& field : fields_)
        text += field->CreateSQL() + "," + CRLF;
    // The columns' own KEY lines too, or their keys would be lost.
    text += MySQLKeyLines();
    // Keeps writing and marking in one place, so an object can't be marked as existing without its
    // clause being in the text.
    auto listed = [&](TDbObj* obj, const std::string& clause) {
        text += clause + "," + CRLF;
        if (markListed)
            obj->SetExists(true);
    };
    if (Objs) {
        for (TDbObj* obj : Objs->Constraints().Items()) {
            auto* key = dynamic_cast<TCtrData*>(obj);
            // Type 0 is a primary key and 1 a unique constraint; higher types are not written in
            // this text and stay unmarked.
            if (!key || key->TableName != ObjName || key->ConstraintType > 1)
                continue;
            const std::string word = key->ConstraintType == 0 ? "PRIMARY KEY" : "UNIQUE";
            // An unnamed key on column ID becomes PRIMARY KEY(ID); with the name PK1 it is
            // CONSTRAINT PK1 PRIMARY KEY(ID), names quoted.
            const std::string head =
                key->ObjName.empty() ? word : "CONSTRAINT " + QuoteName(key->ObjName) + " " + word;
            listed(key, head + "(" + key->FieldListText() + ")");
        }
        for (TDbObj* obj : Objs->Indices().Items()) {
            auto* index = dynamic_cast<TIdxData*>(obj);
            if (!index || index->TableName != ObjName)
                continue;
            std::string clause =
                std::string(index->Unique ? "UNIQUE " : "") + "KEY " + QuoteName(index->ObjName);
            if (!index->IndexTypeName.empty())
                clause += " USING " + index->IndexTypeName;
            listed(index, clause + " (" + index->SegmentListText() + ")");
        }
    }
    // Tested first, unlike in TableBody, because a table with no fields and no keys leaves just
    // the opening parenthesis, and cutting would eat into the name.
    if (text.ends_with(std::string(",") + CRLF))
        text.resize(text.size() - 3);
    return text + ")" + TableOptions.TableOptionsText();
}

// Compares the strings as they are, so InnoDB and INNODB count as different.
bool MySQLOptionsEqual(const TTblData& master, const TTblData& target) {
    return master.TableOptions.Engine == target.TableOptions.Engine &&
           master.TableOptions.DefaultCharset == target.TableOptions.DefaultCharset;
}

void AlterMySQLTableOptions(TCompareContext& comparer, TTblData& master, const TTblData& target) {
    const TMySQLTableOptions& m = master.TableOptions;
    const TMySQLTableOptions& t = target.TableOptions;
    auto alter = [&](const std::string& clause) {
        comparer.SQLExec()->AddStatement("ALTER TABLE " + master.QuoteName(master.ObjName) + clause,
                                         TStatType::stStatement, master.ObjName,
                                         TDbObject::dboTable, TDbOperation::odbAlter);
    };
    // An engine is changed only when both sides name one, while a charset needs a value only in
    // the master: if the target's is empty, that statement is still written. When both options
    // differ, two statements result.
    if (!m.Engine.empty() && !t.Engine.empty() && m.Engine != t.Engine)
        alter(" ENGINE=" + m.Engine);
    if (!m.DefaultCharset.empty() && m.DefaultCharset != t.DefaultCharset)
        alter(" DEFAULT CHARSET=" + m.DefaultCharset);
}

}  // namespace dbc
