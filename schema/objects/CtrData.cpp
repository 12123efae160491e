/*
 * Turns one constraint into the SQL that creates, drops and identifies it, with the differences
 * between servers settled by the database type and the numeric constraint type. ClauseText builds
 * the clause, CreateSQL wraps it into an ALTER TABLE, and that text also serves as the key and
 * display name of a constraint without a name. Dropping a primary or unique key first drops the
 * foreign keys that reference it, found through recorded dependencies and an index by table and
 * columns. A scope object shares that index across many drops through a file-level pointer.
 */
#include "schema/objects/CtrData.h"

#include <unordered_map>

#include "platform/text/AsciiCase.h"
#include "schema/model/CommentPayload.h"
#include "schema/model/DependObj.h"
#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/SourceClause.h"

namespace dbc {

namespace {

using text::UpperAscii;

// Rule 0 means no rule: ClauseText tests for it first and leaves out the whole ON UPDATE or ON
// DELETE part.
const char* RuleWord(std::uint8_t rule) {
    switch (rule) {
        case 1:
            return "RESTRICT";
        case 2:
            return "CASCADE";
        case 3:
            return "SET DEFAULT";
        case 4:
            return "SET NULL";
        default:
            return "";
    }
}

// The zero character keeps the columns apart: without it, columns AB, C and A, BC of one table
// would give the same key. Column order and case count too.
std::string ColumnsKey(const std::string& table, const std::vector<std::string>& fields) {
    std::string key = table;
    for (const auto& field : fields)
        key += '\0' + field;
    return key;
}

}  // namespace

// The foreign keys of a container by referenced table and columns.
class TForeignKeyIndex {
  public:
    // The index is a snapshot of the container: foreign keys added afterwards are not found, and
    // the pointers in it are not owned.
    explicit TForeignKeyIndex(TObjs* objs) : objs_(objs) {
        for (TDbObj* obj : objs->Constraints().Items())
            if (auto* ctr = dynamic_cast<TCtrData*>(obj); ctr && ctr->ConstraintType == 2)
                byKey_[ColumnsKey(ctr->RefTableName, ctr->RefFields)].push_back(ctr);
    }
    TObjs* Objs() const { return objs_; }
    // Matches the table and columns of the given key against what the foreign keys reference. The
    // list is returned by value, so the caller can drop keys while walking it.
    std::vector<TCtrData*> Referencing(const TCtrData& key) const {
        auto it = byKey_.find(ColumnsKey(key.TableName, key.Fields));
        return it == byKey_.end() ? std::vector<TCtrData*>() : it->second;
    }

  private:
    TObjs* objs_;
    std::unordered_map<std::string, std::vector<TCtrData*>> byKey_;
};

namespace {
// The index of the innermost live scope, not owned; null outside any scope, and DropDependents
// then builds its own.
const TForeignKeyIndex* gForeignKeys = nullptr;
}  // namespace

// The outer scope's index is remembered before it is replaced. A null target hides it as well,
// leaving no shared index until this scope ends.
TForeignKeyScope::TForeignKeyScope(TObjs* target) : previous_(gForeignKeys) {
    if (target)
        index_ = std::make_unique<TForeignKeyIndex>(target);
    gForeignKeys = index_.get();
}

// Scopes must end in the reverse order of their start. The pointer is put back before index_ is
// destroyed, so it does not outlast the index it names.
TForeignKeyScope::~TForeignKeyScope() {
    gForeignKeys = previous_;
}

TCtrData::TCtrData(TObjs* objs) : TDbObj(objs) {
    ObjType = TDbObject::dboConstraint;
}

// Types without a case, such as 4 and 6, keep the object type set before, which is dboConstraint
// after construction.
void TCtrData::SetConstraintType(std::uint8_t value) {
    ConstraintType = value;
    switch (value) {
        case 0:
            ObjType = TDbObject::dboPKey;
            break;
        case 1:
            ObjType = TDbObject::dboUnique;
            break;
        case 2:
            ObjType = TDbObject::dboFKey;
            break;
        case 3:
            ObjType = TDbObject::dboCheck;
            break;
        case 5:
            ObjType = TDbObject::dboCtrDefault;
            break;
        case 7:
            ObjType = TDbObject::dboReferences;
            break;
        default:
            break;
    }
}

// Names are folded only for MSSQL with case-insensitive identifiers. Objs is read without a test
// there, so an MSSQL constraint needs its container.
static bool UpperNames(const TCtrData& ctr) {
    return ctr.GetDatabaseType() == TDatabaseType::dbMSSQL &&
           !ctr.Objs->MSSQLServerOptions.MSSQLCompareOptions.CaseSensitiveIdentifiers;
}

// Table names are compared and looked up by plain equality, so they must be folded on the way in;
// writing the field directly would bypass that.
void TCtrData::SetTableName(const std::string& value) {
    TableName = UpperNames(*this) ? UpperAscii(value) : value;
}

void TCtrData::SetRefTableName(const std::string& value) {
    RefTableName = UpperNames(*this) ? UpperAscii(value) : value;
}

void TCtrData::SetRefSchemaName(const std::string& value) {
    RefSchemaName = UpperNames(*this) ? UpperAscii(value) : value;
}

std::string TCtrData::FieldListText() const {
    std::string text;
    for (const auto& field : Fields)
        text += (text.empty() ? "" : ", ") + QuoteName(field);
    return text;
}

std::string TCtrData::RefFieldListText() const {
    std::string text;
    for (const auto& field : RefFields)
        text += (text.empty() ? "" : ", ") + QuoteName(field);
    return text;
}

// MySQL gets nothing here because ClauseText writes the index name of a UNIQUE ahead of its column
// list.
std::string TCtrData::IndexClause() const {
    if (IndexName.empty())
        return {};
    switch (GetDatabaseType()) {
        case TDatabaseType::dbInterBase:
            return CRLF + std::string(IndexDescending ? "USING DESC INDEX " : "USING INDEX ") +
                   QuoteName(IndexName);
        case TDatabaseType::dbMySQL:
            return {};
        default:
            return " " + QuoteName(IndexName);
    }
}

// The inline flag changes only a DEFAULT.
std::string TCtrData::ClauseText(bool inlineClause) const {
    const TDatabaseType type = GetDatabaseType();
    std::string text = ObjName.empty() ? "" : "CONSTRAINT " + QuoteName(ObjName) + " ";
    switch (ConstraintType) {
        case 2: {
            text += "FOREIGN KEY ";
            if (type == TDatabaseType::dbSybaseASA && !RoleName.empty())
                text += QuoteName(RoleName) + " ";
            text += "(" + FieldListText() + ") REFERENCES " + RefTableText();
            if (!RefFields.empty())
                text += " (" + RefFieldListText() + ")";
            // InterBase targets with a known ODS up to 8 get no referential rules: with DeleteRule
            // 2, ODS 8 writes none and ODS 10 writes ON DELETE CASCADE. Zero stands for unknown,
            // and the rules are then written.
            const int ods = Objs ? Objs->TargetODSMajorVersion() : 0;
            const bool noRules = type == TDatabaseType::dbInterBase && ods > 0 && ods <= 8;
            if (!noRules) {
                if (UpdateRule != 0)
                    text += std::string(" ON UPDATE ") + RuleWord(UpdateRule);
                if (DeleteRule != 0)
                    text += std::string(" ON DELETE ") + RuleWord(DeleteRule);
            }
            if (NotForReplication)
                text += " NOT FOR REPLICATION";
            text += IndexClause();
            if (CheckOnCommit)
                text += " CHECK ON COMMIT";
            break;
        }
        // Source follows CHECK with no space added, so it has to bring its own. CreateStatement
        // searches for exactly this joined form.
        case 3:
            text +=
                std::string("CHECK") + (NotForReplication ? " NOT FOR REPLICATION" : "") + Source;
            break;
        case 0:
            text += "PRIMARY KEY ";
            if (type == TDatabaseType::dbSybaseASA && Clustered)
                text += "CLUSTERED ";
            // MSSQL clusters a primary key by default and a unique key not, so each case spells
            // out only the departure from its default.
            if (type == TDatabaseType::dbMSSQL && !Clustered)
                text += "NONCLUSTERED ";
            text += "(" + FieldListText() + ")" + IndexClause();
            break;
        case 1:
            text += "UNIQUE ";
            if (type == TDatabaseType::dbMSSQL && Clustered)
                text += "CLUSTERED ";
            if (type == TDatabaseType::dbMySQL && !IndexName.empty())
                text += QuoteName(IndexName) + " ";
            text += "(" + FieldListText() + ")" + IndexClause();
            break;
        case 5:
            if (type == TDatabaseType::dbMSSQL || type == TDatabaseType::dbSybaseASE) {
                text += "DEFAULT " + Source;
                // An ALTER TABLE has to name the column a default is for; inside a column
                // definition a single field is already given by its place.
                if (!Fields.empty() && (!inlineClause || Fields.size() > 1))
                    text += " FOR " + FieldListText();
            }
            break;
        case 7:
            text += "REFERENCES " + QuoteName(RefTableName);
            if (!RefFields.empty())
                text += "(" + RefFieldListText() + ")";
            break;
        default:
            break;
    }
    if (Deferrable)
        text += CRLF + std::string("DEFERRABLE INITIALLY DEFERRED");
    const std::string storage = TableSpaceText(TableSpace);
    if (!storage.empty())
        text += CRLF + storage;
    return text;
}

// DropConstraints compares this text to decide whether a constraint changed, and KeyName uses it
// for nameless ones, so any change in wording affects matching too.
std::string TCtrData::CreateSQL() const {
    const std::string table = "ALTER TABLE " + TableText();
    if (GetDatabaseType() != TDatabaseType::dbOracle || ConstraintType != 6)
        return table + " ADD " + ClauseText(false);
    // Oracle's NOT NULL is a change of its column.
    return table + " MODIFY (" + QuoteName(Fields.empty() ? std::string() : Fields.front()) +
           (ObjName.empty() ? "" : " CONSTRAINT " + QuoteName(ObjName)) + " NOT NULL)";
}

// Puts the check back as it was written, in place of the form built from Source. NOT FOR
// REPLICATION is excluded because it would stand between CHECK and Source, and the search would
// miss. CreateSQL stays as it is, so comparisons do not see the written form.
std::string TCtrData::CreateStatement() {
    std::string text = TDbObj::CreateStatement();
    if (ConstraintType != 3 || NotForReplication || CheckClause.empty())
        return text;
    const std::string plain = "CHECK" + Source;
    const std::string own = WrittenClause(CheckClause, "CHECK", TrimText(Source));
    const auto at = text.find(plain);
    // Only a clause that is the check's own text replaces the plain form.
    if (at != std::string::npos && own == TrimText(CheckClause))
        text.replace(at, plain.size(), own);
    return text;
}

std::string TCtrData::DisplayName() const {
    if (!ObjName.empty())
        return ObjName;
    return GetFallbackName().empty() ? CreateSQL() : GetFallbackName();
}

std::string TCtrData::KeyName() const {
    if (!ObjName.empty())
        return TDbObj::KeyName();
    if (GetDatabaseType() != TDatabaseType::dbInterBase || !Objs)
        return CreateSQL();
    // Dialect 1 quotes nothing, so master and target texts compare alike.
    auto& options = Objs->IBServerOptions;
    // The dialect belongs to the shared options, not to this constraint, so it must be put back
    // before anything else quotes a name.
    const TIBSQLDialectType dialect = options.SQLDialect;
    options.SQLDialect = 1;
    std::string key = CreateSQL();
    options.SQLDialect = dialect;
    return key;
}

std::string TCtrData::DropStatement() const {
    if (GetDatabaseType() == TDatabaseType::dbMySQL && !Undroppable())
        return MySQLDropStatement();
    // A nameless constraint leaves its SQL as a comment, followed by a real drop where one exists.
    // A fallback name stands in when ObjName is empty but the constraint is not nameless.
    const std::string prefix = "ALTER TABLE " + TableText();
    if (!Nameless())
        return prefix + " DROP CONSTRAINT " +
               QuoteName(ObjName.empty() ? GetFallbackName() : ObjName);
    std::string text = "/* drop constraint: " + CommentPayload(CreateSQL()) + " */";
    if (HasNamelessDrop())
        text += CRLF + NamelessDropText();
    else if (GetDatabaseType() == TDatabaseType::dbInterBase && ConstraintType == 0)
        text += CRLF + std::string("/* WARNING: an unnamed primary key of ") +
                CommentPayload(TableName) + " is not dropped */";
    return text;
}

// A constraint that no DDL can drop: its drop is a comment and it stays.
void TCtrData::DropFromTarget() {
    // The inherited drop is skipped only for an undroppable constraint that still exists. Without
    // an executor even the comment is left out.
    if (!Undroppable() || !Exists()) {
        TDbObj::DropFromTarget();
        return;
    }
    if (TStatementSink* exec = GetExecutor())
        exec->AddComment(DropStatement());
}

// Only tables and the fields of tables are created ahead. A referenced key is not, so foreign keys
// rely on CreateConstraints writing keys first.
void TCtrData::CreateDependencies() {
    for (std::size_t i = 0; i < UseOf.size(); ++i) {
        TDbObj* used = UseOf[i]->DependObj;
        if (!used)
            continue;
        const TDbObj* owner = used->OwnerObj();
        if (used->ObjType == TDbObject::dboTable ||
            (used->ObjType == TDbObject::dboField && owner &&
             owner->ObjType == TDbObject::dboTable))
            used->CreateInTarget();
    }
}

void TCtrData::DropDependents() {
    // Only primary keys (0) and uniques (1) can be referenced by a foreign key.
    if (ConstraintType > 1)
        return;
    if (GetDatabaseType() == TDatabaseType::dbInterBase)
        if (TStatementSink* exec = GetExecutor())
            exec->AddReconnect();
    for (std::size_t i = 0; i < UseIn.size(); ++i) {
        TDbObj* user = UseIn[i]->DependObj;
        if (user && user->ObjType == TDbObject::dboFKey)
            user->DropFromTarget();
    }
    // The foreign keys that reference this key by its table and columns.
    TObjs* target = Objs ? Objs->TargetObjs() : nullptr;
    if (!target)
        return;
    std::unique_ptr<TForeignKeyIndex> own;
    const TForeignKeyIndex* index = gForeignKeys;
    // The shared index serves only the container it was built from. For another one, or outside a
    // scope, a private index is built and kept in own until the loop ends.
    if (!index || index->Objs() != target) {
        own = std::make_unique<TForeignKeyIndex>(target);
        index = own.get();
    }
    for (TCtrData* foreignKey : index->Referencing(*this))
        foreignKey->DropFromTarget();
}

}  // namespace dbc
