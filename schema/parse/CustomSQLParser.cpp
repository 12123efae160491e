/*
 * Puts comments, the changeable terminator and "||" ahead of the base tokenizer, and turns the
 * names stored in grants, indices, constraints and database users into dependencies between
 * objects of Objs. Column references met inside a body go through SelectContexts, a stack with the
 * innermost SELECT last, which LinkColumn searches outwards for the relation that has the column.
 * Links are found by looking names up in Objs, so an object has to be in the model before
 * something can be linked to it. Without an Objs the linking methods return early.
 */
#include "schema/parse/CustomSQLParser.h"

#include <algorithm>

#include "schema/model/GrantFields.h"
#include "schema/model/Objs.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/IdxData.h"
#include "schema/objects/RolData.h"

namespace dbc {

namespace {

// The key under which a table an index or constraint names is found: the
// servers with schemas key their tables by schema, ASA by owner.
std::string TableKey(TDatabaseType type, const std::string& schema, const std::string& owner,
                     const std::string& table) {
    // The result must equal the key under which Objs files the table, or FindTable misses it. For
    // schema S, owner O and table T, Oracle looks up S with T, ASA looks up O with T, and the
    // default, which includes ASE, looks up plain T.
    switch (type) {
        case TDatabaseType::dbOracle:
        case TDatabaseType::dbMSSQL:
        case TDatabaseType::dbPostgreSQL:
            return QualifyName(schema, table);
        case TDatabaseType::dbSybaseASA:
            return QualifyName(owner, table);
        default:
            return table;
    }
}

}  // namespace

TCustomSQLParser::TCustomSQLParser(TParserExtractor* extractor) : TCustomParser(extractor) {}

void TCustomSQLParser::ParseScript(const std::vector<std::string>& Lines, TObjs* aObjs) {
    TCustomParser::ParseScript(Lines, aObjs);
    // The copy follows the base parse because the options are filled while the script is read;
    // taken earlier it would hold the values from before this script.
    if (Objs)
        Objs->ConnectionOptions.Assign(ConnectionOptions);
}

void TCustomSQLParser::LinkDependencies() {
    TCustomParser::LinkDependencies();
    if (!Objs)
        return;
    // Rekeying comes before the loop walks the grants, so the collection is not rearranged while
    // it is being iterated.
    Objs->RekeyGrants();
    LinkKeysAndIndices();
    // A grant depends on its object and on a grantee that is an object.
    for (TDbObj* grant : Objs->Grants().Items()) {
        const TGrantFields* g = grant->GrantFields();
        if (!g)
            continue;
        // Maps a kind and a name to the object in the model. It serves both ends of a grant, so
        // tables and procedures are looked up the same way as object and as grantee. A kind
        // without a case gives null, as does a name that is not found.
        auto find = [this](TDbObject kind, const std::string& name) -> TDbObj* {
            switch (kind) {
                case TDbObject::dboTable:
                    return Objs->FindTable(name);
                case TDbObject::dboProcedure:
                    return Objs->FindProcedure(name);
                case TDbObject::dboFunction:
                    // Stored functions are found through the procedure lookup, and one found there
                    // wins over an external function of the same name.
                    if (TDbObj* function = Objs->FindProcedure(name))
                        return function;
                    return Objs->FindUdf(name);
                case TDbObject::dboPackage:
                    return Objs->FindPackage(name);
                case TDbObject::dboGenerator:
                    return Objs->FindGenerator(name);
                case TDbObject::dboException:
                    return Objs->FindException(name);
                case TDbObject::dboTrigger:
                    return Objs->FindTrigger(name);
                case TDbObject::dboView:
                    return Objs->FindView(name);
                case TDbObject::dboRole:
                    return Objs->FindRole(name);
                case TDbObject::dboUser:
                    return Objs->FindUser(name);
                default:
                    return nullptr;
            }
        };
        AddDependency(grant, find(g->ObjectKind, g->ObjectName), {});
        AddDependency(grant, find(g->GranteeKind, g->Grantee), {});
    }
    // A database user (MSSQL, ASE) depends on the login it belongs to.
    const TDatabaseType type = Objs->DatabaseType();
    // Users are kept in the Roles collection, so the cast and RoleKind 2 pick out the entries that
    // have a login to link.
    if (type == TDatabaseType::dbMSSQL || type == TDatabaseType::dbSybaseASE)
        for (TDbObj* obj : Objs->Roles().Items())
            if (auto* user = dynamic_cast<TRolData*>(obj); user && user->RoleKind == 2)
                AddDependency(user, Objs->FindLogin(user->LoginName), {});
}

// Works in three passes: indices, then constraints with their tables and columns, then foreign
// keys against the keys they reference.
void TCustomSQLParser::LinkKeysAndIndices() {
    // An index depends on its table and on each of its columns.
    for (TDbObj* obj : Objs->Indices().Items()) {
        // The unchecked cast relies on Indices holding nothing but TIdxData; the same goes for
        // Constraints and TCtrData below.
        auto* index = static_cast<TIdxData*>(obj);
        TDbObj* table = Objs->FindTable(TableKey(Objs->DatabaseType(), index->GetSchemaName(),
                                                 index->GetOwnerName(), index->TableName));
        AddDependency(index, table, {});
        // An index on T (A, B) gives three calls: T itself, then T with A and T with B. Without a
        // table there is nothing for a column to belong to.
        if (table)
            for (const auto& segment : index->Segments)
                AddDependency(index, table, segment->ObjName);
    }
    // A constraint depends on its table and columns; a foreign key also on
    // the referenced table and columns.
    const std::vector<TDbObj*> constraints = Objs->Constraints().Items();
    // The list is fetched once into a local vector, since the last pass walks it again with a
    // second walk nested inside.
    for (TDbObj* obj : constraints) {
        auto* constraint = static_cast<TCtrData*>(obj);
        const std::string& schema = constraint->GetSchemaName();
        const std::string& owner = constraint->GetOwnerName();
        TDbObj* table =
            Objs->FindTable(TableKey(Objs->DatabaseType(), schema, owner, constraint->TableName));
        AddDependency(constraint, table, {});
        if (table)
            for (const std::string& field : constraint->Fields)
                AddDependency(constraint, table, field);
        // Kinds 2 and 7 go on to the referenced table and columns; of these, kind 2 alone is
        // matched against keys further down.
        if (constraint->ConstraintType != 2 && constraint->ConstraintType != 7)
            continue;
        // An empty referenced schema means the schema of the constraint itself.
        const std::string& refSchema =
            constraint->RefSchemaName.empty() ? schema : constraint->RefSchemaName;
        TDbObj* refTable = Objs->FindTable(
            TableKey(Objs->DatabaseType(), refSchema, owner, constraint->RefTableName));
        AddDependency(constraint, refTable, {});
        if (refTable)
            for (const std::string& field : constraint->RefFields)
                AddDependency(constraint, refTable, field);
    }
    // A foreign key depends on the key it references.
    for (TDbObj* obj : constraints) {
        auto* foreignKey = static_cast<TCtrData*>(obj);
        if (foreignKey->ConstraintType != 2)
            continue;
        const std::string refFields = foreignKey->RefFieldListText();
        // Compares every foreign key with every constraint, and links each key of kind 0 or 1 that
        // matches. Field lists are compared as whole text, so a key on (A, B) does not match a
        // reference to (A).
        for (TDbObj* other : constraints) {
            auto* key = static_cast<TCtrData*>(other);
            if ((key->ConstraintType == 0 || key->ConstraintType == 1) &&
                key->TableName == foreignKey->RefTableName && key->FieldListText() == refFields)
                AddDependency(foreignKey, key, {});
        }
    }
}

// Procedures are included because a selectable procedure can stand in a FROM list. Objs is used
// without a test, so the caller checks it first, as LinkColumn does.
TDbObj* TCustomSQLParser::FindRelation(const std::string& Name) {
    if (TDbObj* table = Objs->FindTable(Name))
        return table;
    if (TDbObj* view = Objs->FindView(Name))
        return view;
    return Objs->FindProcedure(Name);
}

// With Tables {ORDERS} and Aliases {O}, both "O" and "ORDERS" give "ORDERS". The comparison is
// exact, including case, and the size test allows Aliases to be shorter than Tables.
std::string TCustomSQLParser::ResolveQualifier(const std::string& Qualifier) const {
    for (auto ctx = SelectContexts.rbegin(); ctx != SelectContexts.rend(); ++ctx) {
        const auto& tables = (*ctx)->Tables;
        const auto& aliases = (*ctx)->Aliases;
        for (std::size_t i = 0; i < tables.size(); ++i)
            if ((i < aliases.size() && aliases[i] == Qualifier) || tables[i] == Qualifier)
                return tables[i];
    }
    return {};
}

void TCustomSQLParser::LinkColumn(TDbObj* Obj, const std::string& Qualifier,
                                  const std::string& Column) {
    if (!Objs)
        return;
    const TSelectContext* ctx = SelectContexts.empty() ? nullptr : SelectContexts.back().get();
    // Outside a SELECT a bare name can only be a generator.
    if (!ctx || (ctx->RelationsKnown && ctx->Tables.empty())) {
        // A name declared in the body hides a generator of the same name.
        if (std::find(LocalNames.begin(), LocalNames.end(), Column) == LocalNames.end())
            LinkDepend(Obj, Column, TEnumSet<TDbObject>{TDbObject::dboGenerator});
        return;
    }
    // While the FROM list is unread the reference is dropped, as no queue is kept at this level.
    if (!ctx->RelationsKnown || Column.empty())
        return;
    if (!Qualifier.empty()) {
        const std::string relation = ResolveQualifier(Qualifier);
        if (relation.empty())
            return;
        AddDependency(Obj, FindRelation(relation), Column == "*" ? std::string() : Column);
        return;
    }
    if (Column == "*") {
        for (const std::string& table : ctx->Tables)
            AddDependency(Obj, FindRelation(table), {});
        return;
    }
    // Searching outwards lets a correlated subquery reach a column of the enclosing SELECT. The
    // first relation that has the column takes the link, so an inner one hides an outer one.
    for (auto c = SelectContexts.rbegin(); c != SelectContexts.rend(); ++c)
        for (const std::string& table : (*c)->Tables)
            if (TDbObj* relation = FindRelation(table); relation && relation->FindPart(Column)) {
                AddDependency(Obj, relation, Column);
                return;
            }
}

// Advances before it tests, so the token current at the call is passed over even when its kind is
// in Kinds. On return the matching token is current and not yet consumed.
void TCustomSQLParser::SkipUntil(std::initializer_list<std::uint8_t> Kinds) {
    for (;;) {
        NextToken();
        if (TokenKind == tk::EndOfSource ||
            std::find(Kinds.begin(), Kinds.end(), TokenKind) != Kinds.end())
            return;
    }
}

void TCustomSQLParser::ScanToken() {
    // The terminator comes first: after SET TERM ^ a ";" is an ordinary
    // token. TokenStart stays at the end of the previous token.
    if (IsTerminator())
        return;
    // A single "|" is left to the base scanner.
    if (CurrentChar == '|' && PeekChar() == '|') {
        TokenKind = tk::Concat;
        NextChar();
        NextChar();
        return;
    }
    TCustomParser::ScanToken();
}

bool TCustomSQLParser::SkipWhitespace() {
    if (ReadComment())
        return true;
    return TCustomParser::SkipWhitespace();
}

bool TCustomSQLParser::ReadComment() {
    // Both characters are saved first, because skipping the comment moves CurrentChar and the kind
    // of comment is needed again afterwards.
    const char c = CurrentChar;
    const char n = PeekChar();
    if (!((c == '-' && n == '-') || (c == '/' && n == '*')))
        return false;
    // The scanner moves over the whole comment; its text without the
    // comment marks is kept.
    LastCommentText.clear();
    SkipLiteralOrComment(&LastCommentText);
    if (c == '/') {
        LastCommentText.erase(0, 2);
        // A block comment cut off by the end of the source has no closing mark to remove. The size
        // test keeps the subtraction from wrapping when fewer than two characters are left.
        if (LastCommentText.size() >= 2 &&
            LastCommentText.compare(LastCommentText.size() - 2, 2, "*/") == 0)
            LastCommentText.resize(LastCommentText.size() - 2);
    } else {
        LastCommentText.erase(0, 2);
    }
    return true;
}

}  // namespace dbc
