// The statement that stores an object's description, by server type and, for
// InterBase/Firebird, by description mode.
#include <array>

#include "schema/model/DbObj.h"
#include "schema/model/MSSQLOptions.h"
#include "schema/model/Objs.h"
#include "schema/model/ServerVersions.h"
#include "schema/model/TextHelpers.h"

namespace dbc {

namespace {

// What it takes to describe one kind in the three modes: DescribeWord for DESCRIBE, CommentWord
// for COMMENT ON, SysTable and NameColumn for an UPDATE of the system tables. The two words differ
// for external functions: FUNCTION against EXTERNAL FUNCTION.
struct TIBDescribeRow {
    TDbObject Kind;
    const char* DescribeWord;
    const char* CommentWord;
    const char* SysTable;
    const char* NameColumn;
};

// Fields and parameters have no row: they also need their parent's name and are handled before
// this table is searched. Tables and views share RDB$RELATIONS.
constexpr std::array<TIBDescribeRow, 12> kIBRows{{
    {TDbObject::dboDomain, "DOMAIN", "DOMAIN", "RDB$FIELDS", "RDB$FIELD_NAME"},
    {TDbObject::dboTable, "TABLE", "TABLE", "RDB$RELATIONS", "RDB$RELATION_NAME"},
    {TDbObject::dboView, "VIEW", "VIEW", "RDB$RELATIONS", "RDB$RELATION_NAME"},
    {TDbObject::dboProcedure, "PROCEDURE", "PROCEDURE", "RDB$PROCEDURES", "RDB$PROCEDURE_NAME"},
    {TDbObject::dboTrigger, "TRIGGER", "TRIGGER", "RDB$TRIGGERS", "RDB$TRIGGER_NAME"},
    {TDbObject::dboException, "EXCEPTION", "EXCEPTION", "RDB$EXCEPTIONS", "RDB$EXCEPTION_NAME"},
    {TDbObject::dboIndex, "INDEX", "INDEX", "RDB$INDICES", "RDB$INDEX_NAME"},
    {TDbObject::dboFunction, "FUNCTION", "EXTERNAL FUNCTION", "RDB$FUNCTIONS", "RDB$FUNCTION_NAME"},
    {TDbObject::dboGenerator, "GENERATOR", "GENERATOR", "RDB$GENERATORS", "RDB$GENERATOR_NAME"},
    {TDbObject::dboRole, "ROLE", "ROLE", "RDB$ROLES", "RDB$ROLE_NAME"},
    {TDbObject::dboPackage, "PACKAGE", "PACKAGE", "RDB$PACKAGES", "RDB$PACKAGE_NAME"},
    {TDbObject::dboCollation, "COLLATION", "COLLATION", "RDB$COLLATIONS", "RDB$COLLATION_NAME"},
}};

// The table, view or routine a field or parameter belongs to.
std::string ParentName(const TDbObj& obj) {
    // The owner object's name wins over the stored table name, so the result follows a rename of
    // the owner. It can be empty when neither is set.
    const TDbObj* owner = obj.OwnerObj();
    return owner ? owner->ObjName : obj.OwnerTableName();
}

// A routine's parameter can also be stored as a field, so a field counts as one when its owner is
// a procedure. Without an owner object it is treated as a column.
bool IsParameter(const TDbObj& obj) {
    const TDbObj* owner = obj.OwnerObj();
    return obj.ObjType == TDbObject::dboParam || (obj.ObjType == TDbObject::dboField && owner &&
                                                  owner->ObjType == TDbObject::dboProcedure);
}

// Tries parameter, field and table row in that order; the parameter test must come first, because
// a routine's field would pass the field test too. Names are quoted as identifiers in DESCRIBE and
// COMMENT ON, but written as string literals in the UPDATE form, where they are values compared
// with a name column.
std::string InterBaseStatement(const TDbObj& obj, TUpdateDescriptionType mode) {
    const std::string literal = QuotedLiteral(obj.GetDescription(), TDatabaseType::dbInterBase);
    const std::string name = obj.QuoteName(obj.ObjName);
    // Middle part of the UPDATE forms, between the system table and the condition. For table
    // CUSTOMERS described as "Buyers" the whole reads UPDATE RDB$RELATIONS SET RDB$DESCRIPTION =
    // 'Buyers' WHERE RDB$RELATION_NAME = 'CUSTOMERS'.
    const std::string sysHead = "SET RDB$DESCRIPTION = " + std::string(CRLF) + literal + CRLF;
    if (IsParameter(obj)) {
        const std::string proc = ParentName(obj);
        switch (mode) {
            case TUpdateDescriptionType::udDescribe:
                return "DESCRIBE PARAMETER " + name + " PROCEDURE " + obj.QuoteName(proc) + CRLF +
                       literal;
            case TUpdateDescriptionType::udComment:
                return "COMMENT ON PARAMETER " + obj.QuoteName(proc) + "." + name + " IS" + CRLF +
                       literal;
            case TUpdateDescriptionType::udSysTables:
                return "UPDATE RDB$PROCEDURE_PARAMETERS " + sysHead +
                       "WHERE RDB$PROCEDURE_NAME = " + SingleQuoted(proc) +
                       " AND RDB$PARAMETER_NAME = " + SingleQuoted(obj.ObjName);
        }
    }
    if (obj.ObjType == TDbObject::dboField) {
        const std::string table = ParentName(obj);
        const TDbObj* owner = obj.OwnerObj();
        // DESCRIBE FIELD has to tell tables and views apart; a field without an owner object
        // counts as one of a table.
        const bool ofView = owner && owner->ObjType == TDbObject::dboView;
        switch (mode) {
            case TUpdateDescriptionType::udDescribe:
                return "DESCRIBE FIELD " + name + (ofView ? " VIEW " : " TABLE ") +
                       obj.QuoteName(table) + CRLF + literal;
            case TUpdateDescriptionType::udComment:
                return "COMMENT ON COLUMN " + obj.QuoteName(table) + "." + name + " IS" + CRLF +
                       literal;
            case TUpdateDescriptionType::udSysTables:
                return "UPDATE RDB$RELATION_FIELDS " + sysHead +
                       "WHERE RDB$RELATION_NAME = " + SingleQuoted(table) +
                       " AND RDB$FIELD_NAME = " + SingleQuoted(obj.ObjName);
        }
    }
    for (const TIBDescribeRow& row : kIBRows) {
        if (row.Kind != obj.ObjType)
            continue;
        switch (mode) {
            case TUpdateDescriptionType::udDescribe:
                return "DESCRIBE " + std::string(row.DescribeWord) + " " + name + CRLF + literal;
            case TUpdateDescriptionType::udComment:
                return "COMMENT ON " + std::string(row.CommentWord) + " " + name + " IS" + CRLF +
                       literal;
            case TUpdateDescriptionType::udSysTables:
                return "UPDATE " + std::string(row.SysTable) + " " + sysHead + "WHERE " +
                       row.NameColumn + " = " + SingleQuoted(obj.ObjName);
        }
    }
    // A kind without a row has no statement. In system table mode its description is kept in the
    // script as a comment; the other modes return empty text.
    return mode == TUpdateDescriptionType::udSysTables ? obj.CommentText(obj.GetDescription())
                                                       : std::string();
}

// "COMMENT ON" words of SQL Anywhere and Oracle; Oracle calls a domain a TYPE.
const char* CommentWord(TDbObject kind, bool oracle) {
    switch (kind) {
        case TDbObject::dboTable:
            return "TABLE";
        case TDbObject::dboProcedure:
            return "PROCEDURE";
        case TDbObject::dboTrigger:
            return "TRIGGER";
        case TDbObject::dboIndex:
            return "INDEX";
        case TDbObject::dboDomain:
            return oracle ? "TYPE" : "DOMAIN";
        case TDbObject::dboView:
            return "VIEW";
        case TDbObject::dboGenerator:
            return "SEQUENCE";
        case TDbObject::dboRole:
            return "ROLE";
        case TDbObject::dboPackage:
            return "PACKAGE";
        default:
            // Null means there is no word for this kind; CommentOnStatement then returns a
            // placeholder comment for Oracle and empty text for SQL Anywhere.
            return nullptr;
    }
}

std::string CommentOnStatement(const TDbObj& obj, TDatabaseType type) {
    const bool oracle = type == TDatabaseType::dbOracle;
    const std::string literal = QuotedLiteral(obj.GetDescription(), type);
    if (obj.ObjType == TDbObject::dboField) {
        const TDbObj* owner = obj.OwnerObj();
        std::string table = obj.QuoteName(ParentName(obj));
        // The schema is the owner's, as the column is reached through its table: schema HR, table
        // EMP and column NAME give HR.EMP.NAME, with the parts quoted one by one.
        if (oracle && owner && !owner->GetSchemaName().empty())
            table = obj.QuoteName(owner->GetSchemaName()) + "." + table;
        return "COMMENT ON COLUMN " + table + "." + obj.QuoteName(obj.ObjName) + " IS" + CRLF +
               literal;
    }
    if (oracle && obj.ObjType == TDbObject::dboTrigger && !obj.OwnerTableName().empty())
        return "COMMENT ON TRIGGER " + obj.QuoteName(obj.OwnerTableName()) + "." +
               obj.QuoteName(obj.ObjName) + " IS" + CRLF + literal;
    // Functions can be stored under the procedure kind, so the routine itself is asked which word
    // applies.
    const char* word = obj.ObjType == TDbObject::dboProcedure && obj.IsFunctionRoutine()
                           ? "FUNCTION"
                           : CommentWord(obj.ObjType, oracle);
    if (!word)
        return oracle ? "/* COMMENT ON... */" : std::string();
    const std::string target = oracle ? obj.QuotedFullName() : obj.QuoteName(obj.ObjName);
    return "COMMENT ON " + std::string(word) + " " + target + " IS" + CRLF + literal;
}

// MySQL keeps these comments in the table or column definition and has no COMMENT ON. MODIFY
// COLUMN takes the definition anew, so the type text must stand between name and comment, as in
// MODIFY COLUMN note varchar(20) COMMENT 'text'. Other kinds give empty text.
std::string MySQLStatement(const TDbObj& obj) {
    const std::string literal = QuotedLiteral(obj.GetDescription(), TDatabaseType::dbMySQL);
    if (obj.ObjType == TDbObject::dboTable)
        return "ALTER TABLE " + obj.QuoteName(obj.ObjName) + " COMMENT = " + literal;
    if (obj.ObjType == TDbObject::dboField)
        return "ALTER TABLE " + obj.QuoteName(ParentName(obj)) + " MODIFY COLUMN " +
               obj.QuoteName(obj.ObjName) + " " + obj.TypeText() + " COMMENT " + literal;
    return {};
}

std::string PostgreSQLStatement(const TDbObj& obj) {
    auto schemaTable = [&obj](const std::string& schema, const std::string& table) {
        return obj.QuoteName(schema) + "." + obj.QuoteName(table);
    };
    // The cases set the word and, where the qualified name alone does not identify the object, the
    // target too; a target left empty is filled with QuotedFullName after the switch.
    std::string word, target;
    switch (obj.ObjType) {
        case TDbObject::dboDomain:
            word = "DOMAIN";
            break;
        case TDbObject::dboTable:
            word = "TABLE";
            break;
        case TDbObject::dboView:
            word = "VIEW";
            break;
        case TDbObject::dboIndex:
            word = "INDEX";
            break;
        case TDbObject::dboGenerator:
            word = "SEQUENCE";
            break;
        case TDbObject::dboSchema:
            word = "SCHEMA";
            break;
        case TDbObject::dboProcedure:
            word = "FUNCTION";
            // PostgreSQL allows functions of one name with different arguments, so the argument
            // list is part of the target.
            target = obj.QuotedFullName() + obj.ArgumentListText();
            break;
        case TDbObject::dboTrigger:
            word = "TRIGGER";
            // Trigger names are unique just within a table, so the table has to be named as well:
            // audit ON public.orders.
            target = obj.QuoteName(obj.ObjName) + " ON " +
                     schemaTable(obj.GetSchemaName(), obj.OwnerTableName());
            break;
        case TDbObject::dboField: {
            const TDbObj* owner = obj.OwnerObj();
            // A column needs a table as its owner object; view columns and routine parameters
            // stored as fields get no statement.
            if (!owner || owner->ObjType != TDbObject::dboTable)
                return {};
            word = "COLUMN";
            target = schemaTable(owner->GetSchemaName(), owner->ObjName) + "." +
                     obj.QuoteName(obj.ObjName);
            break;
        }
        default:
            // Constraint kinds form a range and are tested here rather than by case; a kind
            // outside it has no statement.
            if (!IsConstraintKind(obj.ObjType))
                return {};
            word = "CONSTRAINT";
            target = obj.QuoteName(obj.ObjName) + " ON " +
                     schemaTable(obj.GetSchemaName(), obj.OwnerTableName());
    }
    if (target.empty())
        target = obj.QuotedFullName();
    return "COMMENT ON " + word + " " + target + " IS " +
           QuotedLiteral(obj.GetDescription(), TDatabaseType::dbPostgreSQL);
}

std::string MSSQLStatement(const TDbObj& obj, const TMSSQLServerOptions& options) {
    // The call below names a SCHEMA level, which SQL Server 2000 does not know, so nothing is
    // written for it.
    if (options.SQLServerVersion == TMSSQLServerVersionType::st_MSSQL2000)
        return {};
    auto lit = [](const std::string& text) { return QuotedLiteral(text, TDatabaseType::dbMSSQL); };
    auto levelWord = [](TDbObject kind) -> const char* {
        switch (kind) {
            case TDbObject::dboTable:
                return "TABLE";
            case TDbObject::dboView:
                return "VIEW";
            case TDbObject::dboProcedure:
                return "PROCEDURE";
            case TDbObject::dboFunction:
                return "FUNCTION";
            case TDbObject::dboDomain:
                return "TYPE";
            case TDbObject::dboField:
                return "COLUMN";
            case TDbObject::dboParam:
                return "PARAMETER";
            case TDbObject::dboTrigger:
                return "TRIGGER";
            case TDbObject::dboIndex:
                return "INDEX";
            default:
                return nullptr;
        }
    };
    const int level = options.DatabaseOptions.CompatibilityLevel;
    // Levels 1 to 90 call the procedure through dbo, others through sys: 90 gives dbo, 100 gives
    // sys, and so does 0.
    std::string text = level >= 1 && level <= 90 ? "exec dbo.sp_addextendedproperty "
                                                 : "exec sys.sp_addextendedproperty ";
    const TDbObj* owner = obj.OwnerObj();
    // A schema is described at its own level.
    const std::string schema = obj.ObjType == TDbObject::dboSchema        ? obj.ObjName
                               : !obj.GetSchemaName().empty()             ? obj.GetSchemaName()
                               : owner && !owner->GetSchemaName().empty() ? owner->GetSchemaName()
                                                                          : std::string("dbo");
    text += "@name=N'MS_Description', @value=N" + lit(obj.GetDescription()) +
            ", @level0type=N'SCHEMA', @level0name=N" + lit(schema);
    // These kinds lie inside another object, which takes level 1 while they take level 2. Column
    // Price of dbo.Orders gives SCHEMA dbo, TABLE Orders, COLUMN Price; a table itself ends at
    // level 1.
    const bool part = obj.ObjType == TDbObject::dboField || obj.ObjType == TDbObject::dboParam ||
                      obj.ObjType == TDbObject::dboTrigger || obj.ObjType == TDbObject::dboIndex;
    if (part) {
        // Without an owner object the parent is taken to be a table.
        const char* ownerWord = owner ? levelWord(owner->ObjType) : "TABLE";
        if (ownerWord && !ParentName(obj).empty())
            text += ", @level1type=N'" + std::string(ownerWord) + "', @level1name=N" +
                    lit(ParentName(obj));
        if (const char* word = levelWord(obj.ObjType))
            text += ", @level2type=N'" + std::string(word) + "', @level2name=N" + lit(obj.ObjName);
    } else if (const char* word = levelWord(obj.ObjType)) {
        text += ", @level1type=N'" + std::string(word) + "', @level1name=N" + lit(obj.ObjName);
    }
    // A schema gets no further level from the branches above, so its call ends at level 0 and
    // describes the schema itself.
    return text;
}

}  // namespace

// Chooses the mode for InterBase and Firebird; other servers get udDescribe, which
// DescriptionStatement does not use for them.
TUpdateDescriptionType TDbObj::DescriptionMode() const {
    if (Objs && Objs->DatabaseType() == TDatabaseType::dbInterBase) {
        // Firebird 3's system tables are read-only: COMMENT ON whatever the
        // chosen mode, so a change script never updates RDB$ tables there.
        if (AtLeast(Objs->IBServerOptions.SQLServerVersion,
                    TIBSQLServerVersionType::st_Firebird_30))
            return TUpdateDescriptionType::udComment;
        return Objs->IBServerOptions.IBCompareOptions().UpdateDescriptionMode;
    }
    return TUpdateDescriptionType::udDescribe;
}

// Returns empty text when descriptions are not part of the comparison, when there is no container,
// or when the server or kind has no statement, so callers must allow for that. The description
// itself is not tested here: for a kind that has a statement, an empty one still produces it.
std::string TDbObj::DescriptionStatement() const {
    if (!Objs || !Objs->CompareObjects.Contains(TCmpObjType::coDescription))
        return {};
    switch (Objs->DatabaseType()) {
        case TDatabaseType::dbInterBase:
            return InterBaseStatement(*this, DescriptionMode());
        case TDatabaseType::dbSybaseASA:
        case TDatabaseType::dbOracle:
            return CommentOnStatement(*this, Objs->DatabaseType());
        case TDatabaseType::dbMySQL:
            return MySQLStatement(*this);
        case TDatabaseType::dbPostgreSQL:
            return PostgreSQLStatement(*this);
        case TDatabaseType::dbMSSQL:
            return MSSQLStatement(*this, Objs->MSSQLServerOptions);
        default:
            return {};
    }
}

}  // namespace dbc
