// The first statements of a change script (where and how it runs) and the
// change of the database's default character set.
#include <cctype>

#include "schema/compare/DBComparer.h"
#include "schema/model/Objs.h"
#include "schema/model/TextHelpers.h"

namespace dbc {

namespace {

// The empty object name and the unknown kind and operation mark the statement as belonging to no
// schema object; statements that do alter the database call AddStatement directly with
// dboDatabase.
void AddPlain(TCustomSQLExec& exec, const std::string& sql, TStatType type,
              const std::string& objName = {}) {
    exec.AddStatement(sql, type, objName, TDbObject::dboUnknown, TDbOperation::odbUnknown);
}

// A character set name goes into DDL as a bare word: anything but letters,
// digits, "_" and "$" could change what the statement does.
bool PlainCharSetName(const std::string& name) {
    // Without this test an empty name would pass, as the loop below finds no bad character in it.
    if (name.empty())
        return false;
    // The unsigned type matters: isalnum is undefined for negative values, which a plain char may
    // hold for bytes above 127.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '$')
            return false;
    return true;
}

}  // namespace

// Without an executor or a target container nothing is written. The InterBase branch takes its
// values mostly from the target container, the other one largely from the comparer's own
// connection and server options.
void TDBComparer::ScriptHeader() {
    TCustomSQLExec* exec = SQLExec();
    TObjs* target = TargetObjs();
    if (!exec || !target)
        return;
    if (DatabaseType() == TDatabaseType::dbInterBase)
        ScriptHeaderInterBase(*exec, *target);
    else
        ScriptHeaderOther(*exec);
}

// The order is part of the result: SET NAMES and the dialect apply to the connection made after
// them, so both have to precede CONNECT.
void TDBComparer::ScriptHeaderInterBase(TCustomSQLExec& exec, TObjs& target) {
    const TIBServerOptions& options = target.IBServerOptions;
    const std::string info = options.DatabaseInfoComment();
    if (!TrimText(info).empty())
        exec.AddComment(info + CRLF);
    // SetNamesStatement only decides whether the line is written; its text is built from
    // DBCharSet, which is also passed on as the object name.
    if (!TrimText(options.SetNamesStatement()).empty())
        AddPlain(exec, "SET NAMES " + options.DBCharSet(), TStatType::stSetNames,
                 options.DBCharSet());
    // Dialects 1 and 2 get no dialect line: DialectStatement is empty then.
    if (options.SQLDialect == 3)
        AddPlain(exec, options.DialectStatement(), TStatType::stSqlDialect, "3");
    const std::string connect = IBServerOptions().ConnectStatement(target.ConnectionOptions);
    if (!connect.empty())
        AddPlain(exec, connect, TStatType::stConnect);
    // With AUTODDL on, isql commits each DDL statement by itself, which stands in for the COMMIT
    // lines when the script is generated without them.
    if (!IBServerOptions().IBCompareOptions().GenerateCOMMIT)
        AddPlain(exec, "SET AUTODDL ON", TStatType::stSet);
}

void TDBComparer::ScriptHeaderOther(TCustomSQLExec& exec) {
    const std::string& database = ConnectionOptions.DatabaseName;
    switch (DatabaseType()) {
        case TDatabaseType::dbMySQL:
            if (!MySQLServerOptions().CharSet.empty())
                AddPlain(exec, "SET CHARACTER SET " + MySQLServerOptions().CharSet,
                         TStatType::stCharSet);
            // SET NAMES comes second, so where both are configured its character set is the one
            // that stays in force for the client, the results and the connection.
            if (!MySQLServerOptions().Names.empty())
                AddPlain(exec, "SET NAMES " + MySQLServerOptions().Names, TStatType::stSetNames);
            if (!database.empty())
                AddPlain(exec, "USE " + database, TStatType::stConnect);
            break;
        case TDatabaseType::dbOracle:
            // The login is written as a comment with a fixed mask in place of the password, so the
            // script itself opens no Oracle connection.
            if (!ConnectionOptions.UserName.empty())
                exec.AddComment("-- CONNECT " + ConnectionOptions.UserName + "/*****@" + database +
                                ";");
            // A database name equal to the host name is not taken as a schema. With host "db1" and
            // database "SALES" the session is switched to SALES; with "db1" in both, no line
            // appears.
            if (!database.empty() && database != ConnectionOptions.HostName)
                AddPlain(exec, "ALTER SESSION SET CURRENT_SCHEMA = " + database, TStatType::stSet);
            break;
        case TDatabaseType::dbMSSQL: {
            const TMSSQLServerOptions& target = TargetObjs()->MSSQLServerOptions;
            if (!target.DBCharSet.empty())
                exec.AddComment("-- Default character set: " + target.DBCharSet + CRLF);
            if (!target.Collation.empty())
                exec.AddComment("-- Default collation: " + target.Collation + CRLF);
            if (!database.empty())
                AddPlain(exec, "USE " + database, TStatType::stConnect);
            // Written only when the master has the option on and the target has it off. It is
            // recorded as a change of the database, unlike the USE line before it.
            if (MasterObjs()->MSSQLServerOptions.DatabaseOptions.RecursiveTriggers &&
                !target.DatabaseOptions.RecursiveTriggers)
                exec.AddStatement(
                    "ALTER DATABASE " + QuoteName(database) + " SET RECURSIVE_TRIGGERS ON",
                    TStatType::stStatement, database, TDbObject::dboDatabase,
                    TDbOperation::odbAlter);
            break;
        }
        case TDatabaseType::dbSybaseASE: {
            const TASEDatabaseOptions& target = TargetObjs()->ASEServerOptions.DatabaseOptions;
            const TASEDatabaseOptions& master = MasterObjs()->ASEServerOptions.DatabaseOptions;
            // The table holds pointers, so the texts are not copied, and an empty value leaves out
            // its whole line, label included.
            const std::pair<const char*, const std::string*> lines[] = {
                {"-- ", &target.VersionText},       {"-- Database: ", &database},
                {"-- Size    : ", &target.Size},    {"-- Owner   : ", &target.Owner},
                {"-- Created : ", &target.Created}, {"-- Options : ", &target.OptionsText},
            };
            for (const auto& [label, value] : lines)
                if (!value->empty())
                    exec.AddComment(label + *value);
            if (!target.VersionText.empty())
                exec.AddComment({});
            if (!database.empty())
                AddPlain(exec, "use " + database, TStatType::stConnect);
            // The cheap comparison of the whole option sets comes first, so equal sets produce
            // neither option calls nor a checkpoint.
            if (ASEServerOptions().ASECompareOptions.CompareDBOptions && !database.empty() &&
                master.Options != target.Options) {
                // Each differing option takes the master's value: on in the master and off in the
                // target gives "True", the reverse gives "False". The procedure is qualified with
                // master.dbo because the current database is by now the target.
                for (int n = 0; n < TASEDatabaseOptions::OptionCount; ++n)
                    if (master.Option(n) != target.Option(n))
                        exec.AddStatement("exec master.dbo.sp_dboption " + database + ", " +
                                              SingleQuoted(TASEDatabaseOptions::OptionName(n)) +
                                              ", " + (master.Option(n) ? "True" : "False"),
                                          TStatType::stStatement, database, TDbObject::dboDatabase,
                                          TDbOperation::odbAlter);
                // One checkpoint after all the calls makes the new options take effect; it acts on
                // the current database, so it relies on the "use" line above.
                exec.AddStatement("checkpoint", TStatType::stStatement, database,
                                  TDbObject::dboDatabase, TDbOperation::odbUnknown);
            }
            break;
        }
        default:
            break;
    }
}

// Brings the target's default character set to the master's, then changes the script's own
// connection character set and asks for a reconnect.
void TDBComparer::CompareDatabaseCharset() {
    if (DatabaseType() != TDatabaseType::dbInterBase ||
        !IBServerOptions().IBCompareOptions().DbCharsetCompare)
        return;
    TCustomSQLExec* exec = SQLExec();
    if (!exec || !MasterObjs() || !TargetObjs())
        return;
    const std::string masterCharSet = MasterObjs()->IBServerOptions.DBCharSet();
    // The names are compared as written, so "utf8" and "UTF8" count as different. Two empty names
    // are equal and change nothing.
    if (masterCharSet == TargetObjs()->IBServerOptions.DBCharSet())
        return;
    // Firebird 3 refuses direct updates of system tables, so it needs ALTER DATABASE; older
    // servers get an update of RDB$DATABASE instead.
    const bool firebird3 =
        AtLeast(IBServerOptions().SQLServerVersion, TIBSQLServerVersionType::st_Firebird_30);
    std::string newCharSet = masterCharSet;
    if (!masterCharSet.empty()) {
        // Checked ahead of both version branches because SET NAMES below uses the bare name in
        // either case. A refused name leaves the script untouched, with no reconnect.
        if (!PlainCharSetName(masterCharSet)) {
            DoError("Database character set " + SingleQuoted(masterCharSet) +
                    " of the master is not a plain name; it is not changed.");
            return;
        }
        if (firebird3) {
            AddPlain(*exec, "ALTER DATABASE SET DEFAULT CHARACTER SET " + masterCharSet,
                     TStatType::stStatement);
            exec->AddComment("/* Database charset: " + masterCharSet + " */" + CRLF);
        } else {
            AddPlain(
                *exec,
                "UPDATE RDB$DATABASE SET RDB$CHARACTER_SET_NAME = " + SingleQuoted(masterCharSet),
                TStatType::stStatement);
        }
    } else {
        if (firebird3) {
            AddPlain(*exec, "ALTER DATABASE SET DEFAULT CHARACTER SET NONE",
                     TStatType::stStatement);
            exec->AddComment(std::string("/* Database charset: <none> */") + CRLF);
        } else {
            AddPlain(*exec, "UPDATE RDB$DATABASE SET RDB$CHARACTER_SET_NAME = Null",
                     TStatType::stStatement);
        }
        // SET NAMES needs a word after it, so a master without a character set ends in "SET NAMES
        // NONE".
        newCharSet = "NONE";
    }
    AddPlain(*exec, "SET NAMES " + newCharSet, TStatType::stCharSet);
    // A connection's character set is fixed when it attaches, so the SET NAMES just added works
    // only from the next connection; the reconnect must follow it.
    exec->AddReconnect();
}

}  // namespace dbc
