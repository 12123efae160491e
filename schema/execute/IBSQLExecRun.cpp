// The Firebird executor's own steps of a run: SET NAMES, descriptions and
// the single-statement run.
#include <array>
#include <exception>
#include <stdexcept>

#include "schema/execute/IBSQLExec.h"
#include "schema/model/TextHelpers.h"

namespace dbc {

namespace {

// One row describes a kind of object that is found by a single name. The same row serves both ways
// of writing a description: the COMMENT ON statement and the update of a system table.
struct TDescriptionTarget {
    TDbObject Kind;
    const char* CommentWord;  // COMMENT ON <word> <name>
    const char* Table;        // the system table older servers update
    const char* NameColumn;
    const char* NameParam;
};

// Columns, parameters and the database itself have no row, since they need two names or none; the
// switches in CommentOnText and SetSysTableUpdate handle them first. Tables and views share
// rdb$relations and differ only in the comment word.
constexpr std::array<TDescriptionTarget, 10> kTargets{{
    {TDbObject::dboTable, "TABLE", "rdb$relations", "Rdb$relation_name", "TBLNAME"},
    {TDbObject::dboView, "VIEW", "rdb$relations", "Rdb$relation_name", "TBLNAME"},
    {TDbObject::dboProcedure, "PROCEDURE", "rdb$procedures", "Rdb$procedure_name", "OBJNAME"},
    {TDbObject::dboTrigger, "TRIGGER", "rdb$triggers", "Rdb$trigger_name", "OBJNAME"},
    {TDbObject::dboFunction, "EXTERNAL FUNCTION", "rdb$functions", "Rdb$function_name", "OBJNAME"},
    {TDbObject::dboException, "EXCEPTION", "rdb$exceptions", "Rdb$exception_name", "OBJNAME"},
    {TDbObject::dboIndex, "INDEX", "rdb$indices", "Rdb$index_name", "OBJNAME"},
    {TDbObject::dboDomain, "DOMAIN", "rdb$fields", "Rdb$field_name", "OBJNAME"},
    {TDbObject::dboGenerator, "GENERATOR", "Rdb$Generators", "Rdb$Generator_name", "OBJNAME"},
    {TDbObject::dboRole, "ROLE", "rdb$Roles", "Rdb$Role_name", "OBJNAME"},
}};

// Returns null for a kind without a row, which both callers treat as having no description
// statement.
const TDescriptionTarget* FindTarget(TDbObject kind) {
    for (const TDescriptionTarget& t : kTargets)
        if (t.Kind == kind)
            return &t;
    return nullptr;
}

// Shared by all the system table updates; SetSysTableUpdate binds its DESCRIPTION parameter once,
// after the switch.
constexpr const char* kSetLine = "set rdb$description = :DESCRIPTION";

}  // namespace

// The character set is in the statement's ObjName. The statement is made current here because the
// inherited dispatcher is not called for it; every other statement goes there.
bool TIBSQLExec::DispatchStatement(TStatement* st) {
    if (st && st->StatType == TStatType::stSetNames) {
        CurrentStatement = st;
        IBServerOptions.SetDBCharSet(st->ObjName);
        return true;
    }
    return TSQLExec::DispatchStatement(st);
}

// The COMMENT ON statement of a description, built from the statement's
// kind and names; empty for a kind that has none. Names go through the
// quoting rule, the text through the literal helper.
std::string TIBSQLExec::CommentOnText(const TStatement& st) const {
    const std::string literal = QuotedLiteral(st.Description, TDatabaseType::dbInterBase);
    switch (st.ObjKind) {
        case TDbObject::dboField:
            return "COMMENT ON COLUMN " + QuoteName(st.ParentName) + "." + QuoteName(st.ObjName) +
                   " IS " + literal;
        case TDbObject::dboParam:
            return "COMMENT ON PARAMETER " + QuoteName(st.ParentName) + "." +
                   QuoteName(st.ObjName) + " IS " + literal;
        case TDbObject::dboDatabase:
            return "COMMENT ON DATABASE IS " + literal;
        default:
            break;
    }
    // The remaining kinds take their word from the table: a trigger with the description abc gives
    // COMMENT ON TRIGGER, its quoted name, then IS 'abc'.
    const TDescriptionTarget* target = FindTarget(st.ObjKind);
    if (!target)
        return {};
    return "COMMENT ON " + std::string(target->CommentWord) + " " + QuoteName(st.ObjName) + " IS " +
           literal;
}

namespace {

// The parameterised update of the system table of older servers; empty for
// a kind that has none.
void SetSysTableUpdate(TDBCQuery& query, const TStatement& st) {
    // In each case the text is set before its parameters are looked up by name. The caller must
    // have parameter checking switched on by then.
    TSQLStrings& sql = *query.SQL();
    switch (st.ObjKind) {
        case TDbObject::dboField:
            sql.SetText(std::string("update rdb$relation_fields") + CRLF + kSetLine + CRLF +
                        "where Rdb$relation_name = :TBLNAME" + CRLF +
                        "and Rdb$field_name = :FLDNAME");
            query.ParamByName("TBLNAME")->SetAsString(st.ParentName);
            query.ParamByName("FLDNAME")->SetAsString(st.ObjName);
            break;
        case TDbObject::dboParam:
            sql.SetText(std::string("update rdb$procedure_parameters") + CRLF + kSetLine + CRLF +
                        "where Rdb$procedure_name = :OBJNAME" + CRLF +
                        "and Rdb$parameter_name = :FLDNAME");
            query.ParamByName("OBJNAME")->SetAsString(st.ParentName);
            query.ParamByName("FLDNAME")->SetAsString(st.ObjName);
            break;
        case TDbObject::dboDatabase:
            sql.SetText(std::string("update rdb$database") + CRLF + kSetLine);
            break;
        default: {
            // Any other kind leaves the text empty, which is reported.
            const TDescriptionTarget* target = FindTarget(st.ObjKind);
            if (!target)
                return;
            // For an index this gives "update rdb$indices", the set line, then "where
            // Rdb$index_name = :OBJNAME". Only names from the constant table are joined into the
            // text; the object's name and its description travel as parameters.
            sql.SetText(std::string("update ") + target->Table + CRLF + kSetLine + CRLF + "where " +
                        target->NameColumn + " = :" + target->NameParam);
            query.ParamByName(target->NameParam)->SetAsString(st.ObjName);
            break;
        }
    }
    query.ParamByName("DESCRIPTION")->SetAsString(st.Description);
}

}  // namespace

// Runs the current statement's description in a transaction of its own. ReadyConnection gives null
// when there is no current statement, no query or no open connection, so st and Query can be used
// after that check.
bool TIBSQLExec::ExecDescription() {
    TStatement* st = CurrentStatement;
    TDBCCustomConnection* connection = ReadyConnection();
    if (!connection)
        return false;
    // Earlier work is committed first, so that the rollback below cannot undo it. If that commit
    // fails the description is still tried, but the result stays false.
    bool result = CommitPendingWork();
    try {
        Query->SetParamCheck(true);
        if (!connection->InTransaction())
            connection->StartTransaction();
        Query->Params()->Clear();
        const TUpdateDescriptionType mode =
            IBServerOptions.IBCompareOptions().UpdateDescriptionMode;
        // The system tables are read-only from Firebird 3.0 on.
        const bool commentOnly =
            AtLeast(IBServerOptions.SQLServerVersion, TIBSQLServerVersionType::st_Firebird_30) ||
            AtLeast(connection->IBServerOptions.SQLServerVersion,
                    TIBSQLServerVersionType::st_Firebird_30);
        // Comment mode is tested first, so it applies whatever the server version. Parameter
        // checking is off for both COMMENT ON branches, because a colon inside the description
        // literal is text and not a parameter.
        if (mode == TUpdateDescriptionType::udComment) {
            Query->SetParamCheck(false);
            Query->SQL()->SetText(StatementText(*st));
        } else if (commentOnly) {
            // The object's own COMMENT ON knows its word (a PSQL function,
            // a package); the statement's kind alone does not.
            Query->SetParamCheck(false);
            const std::string own = StatementText(*st);
            Query->SQL()->SetText(own.starts_with("COMMENT ON ") ? own : CommentOnText(*st));
        } else {
            SetSysTableUpdate(*Query, *st);
        }
        // An empty text is raised as an exception so that it takes the same path as a server
        // error: reported, rolled back and returned as false.
        if (Query->SQL()->Count() == 0)
            throw std::runtime_error("No description statement for " + StatementCaption(*st) + ".");
        Query->ExecSQL();
        if (connection->InTransaction())
            connection->Commit();
    } catch (const std::exception& e) {
        // The error is reported before the rollback, so it is not lost if the rollback fails too.
        // The inner catch keeps that second failure from leaving the method.
        DoError(e.what());
        result = false;
        try {
            if (connection->InTransaction())
                connection->Rollback();
        } catch (const std::exception&) {
        }
    }
    // Runs after success and failure alike, so that the next statement finds an empty query with
    // parameter checking on.
    try {
        Query->SQL()->Clear();
        Query->SetParamCheck(true);
    } catch (const std::exception&) {
    }
    return result;
}

// Runs one statement on a connection that must already be open; unlike the inherited version it
// does not connect by itself. It reports through DoError and returns nothing, so a caller learns
// the outcome from Done and ErrorText.
void TIBSQLExec::ExecuteStatement(TStatement* st) {
    if (!st)
        return;
    TDBCCustomConnection* connection = DBCConnection();
    if (!connection) {
        DoError(ClassName() + "(" + Name + "): Connection property not assigned.");
        return;
    }
    if (!connection->GetConnected()) {
        DoError("Disconnected from database...");
        return;
    }
    if (!Query)
        Query = connection->CreateQuery();
    bool failed = false;
    if (Query && Query->SQL()) {
        switch (st->StatType) {
            case TStatType::stStatement:
            case TStatType::stProcedure:
            case TStatType::stTrigger:
            case TStatType::stDescription:
            case TStatType::stInsert:
            case TStatType::stUpdate:
            case TStatType::stDelete:
                try {
                    Query->Close();
                    Query->SQL()->Clear();
                    // The text goes to the server as written. Trigger and procedure bodies use
                    // colons before their variables, which must not be taken for query parameters.
                    Query->SetParamCheck(false);
                    Query->SQL()->SetText(StatementText(*st));
                    LogStatement("< Exec SQL >", *st);
                    // A transaction that is already open is used as it is, so the commit or
                    // rollback further down also settles the work pending in it.
                    if (!connection->InTransaction())
                        connection->StartTransaction();
                    Query->ExecSQL();
                    Query->SetParamCheck(true);
                    Query->Close();
                    Query->SQL()->Clear();
                    // Reached only when the execution and the closing steps after it raised
                    // nothing.
                    st->Done = true;
                } catch (const std::exception& e) {
                    failed = true;
                    // Set here directly, because this method does not make st the CurrentStatement
                    // that RunningStatement returns.
                    st->ErrorText = e.what();
                    DoError(e.what());
                    try {
                        Query->Close();
                        Query->SQL()->Clear();
                        Query->SetParamCheck(true);
                    } catch (const std::exception&) {
                    }
                }
                break;
            // Other statement types send nothing to the server, yet the transaction steps below
            // still run for them.
            default:
                break;
        }
    }
    // Ends the transaction according to the outcome, then opens a new one, so the connection is
    // left inside a transaction when this succeeds.
    try {
        if (connection->InTransaction()) {
            if (failed)
                connection->Rollback();
            else
                connection->Commit();
        }
        connection->StartTransaction();
    } catch (const std::exception& e) {
        DoError(e.what());
    }
    // The working query lasts for this one call, even if it existed before; the next call creates
    // its own.
    Query.reset();
}

}  // namespace dbc
