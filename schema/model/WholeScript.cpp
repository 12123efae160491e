// The whole-structure script: a DDL script that creates every object of one
// structure in a fixed order, with a header for the database. The password
// of the connection is never written.
#include <unordered_set>

#include "schema/model/CommentPayload.h"
#include "schema/model/DependObj.h"
#include "schema/model/Objs.h"
#include "schema/model/ScriptOrder.h"
#include "schema/model/TextHelpers.h"

namespace dbc {

namespace {

// Decides in BuildScript whether statements end with "go" on its own line or with ";".
bool IsMSSQLLike(TDatabaseType type) {
    return type == TDatabaseType::dbSybaseASA || type == TDatabaseType::dbMSSQL ||
           type == TDatabaseType::dbSybaseASE;
}

// Puts the description mode and the MSSQL SET state back when the build
// ends, also when a text raises.
class TScriptStateRestore {
  public:
    // Takes the mode as it is at construction, so the object must exist before BuildScript changes
    // the mode.
    explicit TScriptStateRestore(TObjs& objs)
        : objs_(objs), mode_(objs.IBServerOptions.IBCompareOptions().UpdateDescriptionMode) {}
    // The two SET flags go to false, not to the values they had before the build.
    ~TScriptStateRestore() {
        objs_.QuotedIdentifierState = false;
        objs_.AnsiNullsState = false;
        objs_.IBServerOptions.IBCompareOptions().UpdateDescriptionMode = mode_;
    }

  private:
    TObjs& objs_;
    TUpdateDescriptionType mode_;
};

// The ALTER word of a PostgreSQL object that can change its owner.
std::string PgOwnerWord(const TDbObj& obj) {
    // An empty result tells ScriptExtras to write no owner statement. That covers the public
    // schema and the kinds not listed here.
    switch (obj.ObjType) {
        case TDbObject::dboSchema:
            return obj.ObjName == "public" ? "" : "ALTER SCHEMA";
        case TDbObject::dboTable:
            return "ALTER TABLE";
        case TDbObject::dboDomain:
            return obj.IsPGBaseType() ? "ALTER TYPE" : "ALTER DOMAIN";
        case TDbObject::dboProcedure:
            return "ALTER FUNCTION";
        case TDbObject::dboOperator:
            return "ALTER OPERATOR";
        case TDbObject::dboOperatorClass:
            return "ALTER OPERATOR CLASS";
        case TDbObject::dboView:
            return "ALTER VIEW";
        default:
            return "";
    }
}

}  // namespace

// The Script methods collect their output in the member ScriptLines, which is copied to the caller
// at the end. If building raises, `lines` is left untouched.
void TObjs::WriteScript(std::vector<std::string>& lines) {
    ScriptLines.clear();
    BuildScript();
    lines.insert(lines.end(), ScriptLines.begin(), ScriptLines.end());
    ScriptLines.clear();
}

void TObjs::ScriptObject(const std::string& text, bool blankAfter) {
    // Uses the Terminator in force at the moment, so whoever switches it around a block also
    // decides how the statements inside end.
    ScriptLines.push_back(text + Terminator);
    if (blankAfter)
        ScriptLines.emplace_back();
}

// Writes a SET statement only where the object differs from the state tracked so far. After one
// object with quoted identifiers on, further ones like it add nothing until an object with the
// setting off comes. The tracked flags must match what the script has really set, which the header
// establishes.
void TObjs::ScriptSetState(TDbObj* obj) {
    if (DatabaseType() != TDatabaseType::dbMSSQL)
        return;
    if (obj->QuotedIdentifierOn != QuotedIdentifierState) {
        ScriptLines.push_back(std::string("SET QUOTED_IDENTIFIER ") +
                              (obj->QuotedIdentifierOn ? "ON" : "OFF") + Terminator + CRLF);
        QuotedIdentifierState = obj->QuotedIdentifierOn;
    }
    if (obj->AnsiNullsOn != AnsiNullsState) {
        ScriptLines.push_back(std::string("SET ANSI_NULLS ") + (obj->AnsiNullsOn ? "ON" : "OFF") +
                              Terminator + CRLF);
        AnsiNullsState = obj->AnsiNullsOn;
    }
}

// Writes what follows an object's creation: its PostgreSQL owner, its description, then the same
// for its described parts. It uses the current Terminator, so it also fits inside a SET TERM
// block.
void TObjs::ScriptExtras(TDbObj* obj) {
    if (DatabaseType() == TDatabaseType::dbPostgreSQL && !obj->GetOwnerName().empty()) {
        const std::string word = PgOwnerWord(*obj);
        if (!word.empty()) {
            // PostgreSQL tells overloaded functions apart by their arguments, so the argument list
            // is part of the name here.
            ScriptLines.push_back(word + " " + obj->QuotedFullName() + obj->ArgumentListText() +
                                  " OWNER TO " + obj->GetOwnerName() + Terminator);
            ScriptLines.emplace_back();
        }
    }
    if (!obj->GetDescription().empty()) {
        // An empty statement means there is nothing to write for the description, and then no lone
        // terminator may appear.
        const std::string statement = obj->DescriptionStatement();
        if (!statement.empty()) {
            ScriptLines.push_back(statement + Terminator);
            ScriptLines.emplace_back();
        }
    }
    if (obj->ObjType == TDbObject::dboTable || obj->ObjType == TDbObject::dboProcedure)
        for (TDbObj* part : obj->Parts())
            if (!part->GetDescription().empty())
                ScriptExtras(part);
}

void TObjs::ScriptHeader() {
    const TDatabaseType type = DatabaseType();
    const TConnectionOptions& conn = ConnectionOptions;
    // Appends the Terminator, so BuildScript must set that before it calls ScriptHeader. The extra
    // line break leaves a blank line after each statement.
    auto line = [this](const std::string& text) {
        ScriptLines.push_back(text + Terminator + CRLF);
    };
    switch (type) {
        case TDatabaseType::dbInterBase: {
            // SET NAMES and SET SQL DIALECT act on the connection that is made next, so both have
            // to stand before CREATE DATABASE.
            const std::string setNames = IBServerOptions.SetNamesStatement();
            if (ScriptOptions.DBCharSet && !setNames.empty())
                line(setNames);
            // A dialect 1 or 2 database must not be told it is dialect 3.
            const std::string dialect = IBServerOptions.DialectStatement();
            if (ScriptOptions.SQLDialect && !dialect.empty())
                line(dialect);
            const TIBDatabaseOptions& facts = IBServerOptions.DatabaseOptions();
            if (ScriptOptions.Connect && !conn.DatabaseName.empty()) {
                // One statement made of optional clauses, ended once at the bottom. With user U,
                // page size 8192 and set UTF8, the lines after the name read USER 'U' and then
                // PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8.
                std::string text = "CREATE DATABASE " + SingleQuoted(conn.DatabaseName);
                if (!conn.UserName.empty())
                    text += std::string(CRLF) + " USER " + SingleQuoted(conn.UserName);
                if (facts.PageSize > 0)
                    text += std::string(CRLF) + "PAGE_SIZE " + std::to_string(facts.PageSize);
                if (!IBServerOptions.DBCharSet().empty())
                    text += "  DEFAULT CHARACTER SET " + IBServerOptions.DBCharSet();
                line(text);
            }
            // A major version of 0 counts as not known and suppresses the comment.
            if (facts.ODSMajorVersion > 0)
                ScriptLines.push_back(
                    "/* Server Version: " + CommentPayload(facts.ServerVersionText) +
                    ".  ODS Version: " + std::to_string(facts.ODSMajorVersion) + "." +
                    std::to_string(facts.ODSMinorVersion) + ". */" + CRLF);
            break;
        }
        case TDatabaseType::dbMySQL:
            if (ScriptOptions.Connect && !conn.DatabaseName.empty())
                line("USE " + conn.DatabaseName);
            break;
        case TDatabaseType::dbOracle:
            // The password is only tested for being present; five asterisks stand in its place.
            // The line is itself a comment, so running the script does not connect.
            if (ScriptOptions.Connect && !conn.UserName.empty() && !conn.Password.empty())
                line("-- CONNECT " + conn.UserName + "/*****" + "@" + conn.DatabaseName);
            break;
        case TDatabaseType::dbMSSQL:
            if (ScriptOptions.Connect && !conn.DatabaseName.empty())
                line("USE " + conn.DatabaseName);
            // Written whatever the Connect option says, because ScriptSetState relies on the
            // session starting with both settings off.
            line(std::string("SET QUOTED_IDENTIFIER ") + "OFF");
            line(std::string("SET ANSI_NULLS ") + "OFF");
            QuotedIdentifierState = false;
            AnsiNullsState = false;
            break;
        case TDatabaseType::dbPostgreSQL:
            // Only a comment, so it does not depend on the Connect option.
            if (!conn.DatabaseName.empty())
                ScriptLines.push_back("/* Database: " + CommentPayload(conn.DatabaseName) + " */" +
                                      CRLF);
            break;
        case TDatabaseType::dbSybaseASE: {
            const TASEDatabaseOptions& facts = ASEServerOptions.DatabaseOptions;
            // Holds pointers to the strings, which must outlive the loop below; `facts` and `conn`
            // refer to members, so they do. Empty values are left out.
            const std::pair<const char*, const std::string*> comments[] = {
                {"-- ", &facts.VersionText},       {"-- Database: ", &conn.DatabaseName},
                {"-- Size    : ", &facts.Size},    {"-- Owner   : ", &facts.Owner},
                {"-- Created : ", &facts.Created}, {"-- Options : ", &facts.OptionsText}};
            for (const auto& [head, value] : comments)
                if (!value->empty())
                    line(head + *value);
            if (!facts.VersionText.empty())
                ScriptLines.emplace_back();
            if (ScriptOptions.Connect && !conn.DatabaseName.empty()) {
                const std::string& db = conn.DatabaseName;
                line("use " + db);
                // A database in use cannot be dropped, so the session moves to master first.
                // Running the script drops an existing database of this name together with its
                // data.
                line("use master");
                line("if exists( select 1 from master.dbo.sysdatabases where name = " +
                     SingleQuoted(db) + ")" + CRLF + "  drop database " + db);
                line("create database " + db);
                // Makes the new database current, so that the checkpoint at the end applies to it
                // and puts the options into effect.
                line("use " + db);
                for (int n = 0; n < TASEDatabaseOptions::OptionCount; ++n)
                    if (facts.Option(n))
                        line("exec master.dbo.sp_dboption " + db + ", " +
                             SingleQuoted(TASEDatabaseOptions::OptionName(n)) + ", True");
                line("checkpoint");
            }
            break;
        }
        default:
            break;
    }
}

// Fills ScriptLines with the whole script. The order of the sections is the contract: what an
// object needs at creation must have been written before it. The restore object has to come before
// the changes to the description mode, and Terminator has to be set before the header.
void TObjs::BuildScript() {
    const TDatabaseType type = DatabaseType();
    TScriptStateRestore restore(*this);
    TIBCompareOptions& compare = IBServerOptions.IBCompareOptions();
    if (type == TDatabaseType::dbInterBase) {
        // Firebird 3's system tables are read-only and its isql rejects
        // DESCRIBE, so from 3.0 on descriptions are always COMMENT ON.
        const auto v = IBServerOptions.SQLServerVersion;
        // Below 3.0 only the system-table mode is replaced: Firebird 2.5 gets COMMENT ON, while
        // Firebird 1.5 and InterBase 7.5, which sort before 2.0, get DESCRIBE. Another mode chosen
        // by the user stays.
        if (v >= TIBSQLServerVersionType::st_Firebird_30)
            compare.UpdateDescriptionMode = TUpdateDescriptionType::udComment;
        else if (compare.UpdateDescriptionMode == TUpdateDescriptionType::udSysTables)
            compare.UpdateDescriptionMode = v >= TIBSQLServerVersionType::st_Firebird_20
                                                ? TUpdateDescriptionType::udComment
                                                : TUpdateDescriptionType::udDescribe;
    }
    exportedNames_.clear();
    ScriptLines.clear();
    // With "go" the line break belongs to the terminator, since the word must stand alone on its
    // line.
    Terminator = IsMSSQLLike(type) ? std::string(CRLF) + "go" : std::string(";");
    ScriptHeader();
    ScriptLines.emplace_back();

    // Writes one section: per object its export, SET state, text and extras.
    auto section = [this](TObjList& list, bool setState, bool blankAfterEach,
                          std::string (*text)(TDbObj*)) {
        for (TDbObj* obj : list.Items()) {
            ExportObjectFiles(obj);
            // MSSQL stores these settings with some objects when they are created, so the SET
            // lines must come before the text.
            if (setState)
                ScriptSetState(obj);
            ScriptObject(text(obj), blankAfterEach);
            // The object is created first and then switched off by a statement of its own; an
            // empty text means there is nothing to switch.
            if (const std::string inactive = obj->InactiveStatement(); !inactive.empty())
                ScriptObject(inactive, blankAfterEach);
            ScriptExtras(obj);
        }
    };
    // These lambdas must not capture anything, because `section` takes a plain function pointer.
    auto createSQL = [](TDbObj* obj) { return obj->CreateSQL(); };
    auto createStatement = [](TDbObj* obj) { return obj->CreateStatement(); };

    for (TDbObj* schema : Schemas().Items()) {
        // A new PostgreSQL database normally has its public schema already, so creating it would
        // fail. Skipping a schema leaves out its export and extras too.
        if ((type == TDatabaseType::dbPostgreSQL && schema->ObjName == "public") ||
            (type == TDatabaseType::dbMSSQL && schema->ObjName == schema->GetFallbackName()))
            continue;
        ExportObjectFiles(schema);
        ScriptObject(schema->CreateSQL(), true);
        ScriptExtras(schema);
    }
    ScriptLines.emplace_back();
    // Functions come early because computed columns and checks can call them.
    section(UDFs(), false, true, createSQL);
    ScriptLines.emplace_back();
    // Domains and columns name their collations.
    section(Collations(), true, true, createSQL);
    section(Domains(), true, true, createSQL);
    section(Tables(), true, true, createSQL);
    section(Indices(), true, false, createSQL);
    // Package texts contain inner ";", and Terminator is ";" at this point, so the lines are
    // pushed directly with "/" on its own line instead of going through ScriptObject. For Oracle
    // the `packages` list further down is empty, so nothing is written twice.
    if (type == TDatabaseType::dbOracle)
        for (TDbObj* package : Packages().Items()) {
            ExportObjectFiles(package);
            ScriptLines.push_back(package->PackageHeadSQL() + CRLF + "/");
            ScriptLines.emplace_back();
            ScriptLines.push_back(package->PackageBodySQL() + CRLF + "/");
            ScriptLines.emplace_back();
            ScriptExtras(package);
        }

    // Constraints: MSSQL defaults first, then primary keys, unique
    // constraints, foreign keys and checks, each group in list order.
    std::vector<TDbObject> groups;
    if (type == TDatabaseType::dbMSSQL)
        groups.push_back(TDbObject::dboCtrDefault);
    // Foreign keys refer to primary or unique keys, so those must exist first, across all tables.
    groups.insert(groups.end(), {TDbObject::dboPKey, TDbObject::dboUnique, TDbObject::dboFKey,
                                 TDbObject::dboCheck});
    // The full list is walked once per group: four times, or five for MSSQL. A constraint whose
    // type is in no group is not written.
    for (TDbObject group : groups)
        for (TDbObj* ctr : Constraints().Items()) {
            if (ctr->ObjType != group)
                continue;
            ExportObjectFiles(ctr);
            // The names appear as comments above the statement; a constraint can have both, one or
            // none.
            if (!ctr->ObjName.empty())
                ScriptLines.push_back("/* " + CommentPayload(ctr->ObjName) + " */");
            if (!ctr->GetFallbackName().empty())
                ScriptLines.push_back("/* " + CommentPayload(ctr->GetFallbackName()) + " */");
            ScriptSetState(ctr);
            ScriptObject(ctr->CreateSQL(), true);
        }

    // Exceptions and generators precede the routines and triggers, whose bodies may name them.
    section(Exceptions(), true, true, createSQL);
    ScriptLines.emplace_back();
    section(Generators(), true, false, createSQL);
    ScriptLines.emplace_back();
    // Firebird creates a view or a routine only once what it uses exists:
    // views and routines follow their uses; a routine that a view uses, or
    // that closes a cycle of calls, is created empty before the views and
    // gets its body with the others. Package headers come before the views
    // and routines that call into them, package bodies after the routines.
    const bool interBase = type == TDatabaseType::dbInterBase;
    std::unordered_set<TDbObj*> emptyFirst;
    // Views are sorted for every server type. No set is passed, so a cycle among views is not
    // recorded, and each view is still placed once.
    const std::vector<TDbObj*> views = UsedFirst(Views().Items());
    // For other servers the routines keep their list order and `emptyFirst` stays empty, so their
    // bodies are written with CreateSQL.
    const std::vector<TDbObj*> routines =
        interBase ? UsedFirst(Procedures().Items(), &emptyFirst) : Procedures().Items();
    const std::vector<TDbObj*> packages = interBase ? Packages().Items() : std::vector<TDbObj*>{};
    // If view V selects from procedure P, P is created empty, then V, and P gets its body
    // afterwards. UsedObject turns a link to a parameter into its procedure. Procedures of another
    // structure are left out, since this script does not create them.
    if (interBase)
        for (TDbObj* view : views)
            for (const auto& link : view->UseOf)
                if (TDbObj* used = UsedObject(link.get());
                    used && used->ObjType == TDbObject::dboProcedure && used->Objs == this)
                    emptyFirst.insert(used);
    if (!emptyFirst.empty() || !packages.empty()) {
        // Bodies contain ";", so isql needs another terminator around them. The switching lines
        // are pushed directly because each carries the terminator that is in force when it is
        // read: ";" on the way in and "^" on the way back.
        ScriptLines.push_back(std::string("SET TERM ^ ;") + CRLF);
        Terminator = std::string(CRLF) + "^";
        // Walks the sorted list and not the set, whose order is arbitrary, so the script comes out
        // in the same order as the routines.
        for (TDbObj* routine : routines)
            if (emptyFirst.contains(routine))
                ScriptObject(routine->EmptyCreateSQL(), true);
        for (TDbObj* package : packages)
            ScriptObject(package->PackageHeadSQL(), true);
        ScriptLines.push_back(std::string("SET TERM ; ^") + CRLF);
        // Must change back together with the SET TERM line above, or the views would end with a
        // terminator that isql no longer recognises.
        Terminator = ";";
    }
    for (TDbObj* view : views) {
        ExportObjectFiles(view);
        ScriptSetState(view);
        ScriptObject(view->CreateSQL(), true);
        ScriptExtras(view);
    }

    // Routines and triggers carry bodies with inner ";": InterBase switches
    // the terminator around them, Oracle ends each with "/".
    auto bodySection = [&](const std::vector<TDbObj*>& list,
                           const std::vector<TDbObj*>& packageBodies) {
        // Avoids an empty pair of SET TERM lines when there is neither a routine nor a package
        // body.
        const bool termBlock = interBase && (!list.empty() || !packageBodies.empty());
        if (termBlock) {
            ScriptLines.push_back(std::string("SET TERM ^ ;") + CRLF);
            Terminator = std::string(CRLF) + "^";
        }
        // SQL*Plus runs a block at a "/" on its own line, so the inner ";" do not end it.
        if (type == TDatabaseType::dbOracle)
            Terminator = std::string(CRLF) + "/";
        for (TDbObj* obj : list) {
            ExportObjectFiles(obj);
            ScriptSetState(obj);
            if (type == TDatabaseType::dbMySQL)
                ScriptLines.push_back("DELIMITER //");
            // A routine that already exists as an empty shell is altered to receive its body;
            // creating it a second time would fail. For MySQL the blank line comes after the
            // closing DELIMITER line instead.
            ScriptObject(emptyFirst.contains(obj) ? obj->AlterStatement() : obj->CreateSQL(),
                         type != TDatabaseType::dbMySQL);
            if (type == TDatabaseType::dbMySQL) {
                ScriptLines.push_back("DELIMITER ;");
                ScriptLines.emplace_back();
            }
            ScriptExtras(obj);
        }
        for (TDbObj* package : packageBodies) {
            ExportObjectFiles(package);
            // The package header was written before the views, so a package without a body needs
            // only its extras here.
            if (!package->Source.empty())
                ScriptObject(package->PackageBodySQL(), true);
            ScriptExtras(package);
        }
        // Comes after the extras, because those were written with "^" too.
        if (termBlock) {
            ScriptLines.push_back(std::string("SET TERM ; ^") + CRLF);
            Terminator = ";";
        }
        if (type == TDatabaseType::dbOracle)
            Terminator = ";";
    };
    // Routines come before triggers, since trigger bodies can call them. Each call opens and
    // closes its own SET TERM block.
    bodySection(routines, packages);
    bodySection(Triggers().Items(), {});
    ScriptLines.emplace_back();

    section(Events(), true, false, createStatement);
    // Roles have to exist before the grants below can name them.
    section(Roles(), true, false, createStatement);
    ScriptLines.emplace_back();
    // Grants come last, when the objects and roles they name have been created.
    for (TDbObj* grant : Grants().Items()) {
        ExportObjectFiles(grant);
        ScriptObject(grant->CreateStatement(), false);
        ScriptExtras(grant);
    }
    ScriptLines.emplace_back();
}

}  // namespace dbc
