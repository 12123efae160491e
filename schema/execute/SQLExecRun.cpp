// Running the statement list: the loop, the dispatch by statement type and
// the statements that go to the server as they are.
#include <exception>

#include "schema/execute/PasswordClause.h"
#include "schema/execute/SQLExec.h"
#include "schema/model/Msg.h"
#include "schema/model/StopFlag.h"

namespace dbc {

namespace {

std::string TrimmedText(const TStatement& st) {
    const std::string text = StatementText(st);
    auto isControl = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isControl(text[first]))
        ++first;
    while (last > first && isControl(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// The statement's text as a log shows it: no password.
std::string LogText(const TStatement& st) {
    return MaskPasswords(TrimmedText(st), IsLoginStatement(st));
}

bool ConnectsFirst(TStatType type) {
    switch (type) {
        case TStatType::stStatement:
        case TStatType::stProcedure:
        case TStatType::stTrigger:
        case TStatType::stDescription:
        case TStatType::stInsert:
        case TStatType::stUpdate:
        case TStatType::stDelete:
            return true;
        default:
            return false;
    }
}

}  // namespace

void TSQLExec::LogStatement(const std::string& head, const TStatement& st) {
    if (FullLog()) {
        DoLog(head + ":");
        DoLog(LogText(st));
    } else {
        DoLog(head + ": " + StatementCaption(st));
    }
}

bool TSQLExec::ExecuteScript() {
    ErrorCount = 0;
    CurrentStatement = nullptr;
    FConnectionLost = false;
    bool result = true;
    if (Count() == 0) {
        DoLog("Update script is empty.");
        return true;
    }
    if (!DBCConnection()) {
        DoError(ClassName() + "(" + Name + "): Connection property not assigned.");
        return false;
    }
    const bool wasConnected = DBCConnection()->GetConnected();
    Query = DBCConnection()->CreateQuery();
    if (!Query || !Query->SQL() || !Query->Params()) {
        Query.reset();
        DoError(ClassName() + "(" + Name + "): the connection runs no queries.");
        return false;
    }
    DoLog("Updating target database...");
    DoProgress(0, Count() - 1);
    bool stopped = false;
    for (int i = 0; i < Count(); ++i) {
        // Any reported error counts, also one whose step still answered True.
        if ((!result || ErrorCount != 0) && BreakOnError) {
            DoLog("< Break on Error! >");
            break;
        }
        if (StopFlag) {
            result = false;
            stopped = true;
            break;
        }
        DoBeforeStatementExecute(i);
        TStatement* st = Statements(i);
        if (!st->Done) {
            result = DispatchStatement(st) && result;
        } else if (FullLog()) {
            DoLog("< Skipping statement >:");
            for (const std::string& line : SplitLines(LogText(*st)))
                DoLog("// " + line);
        } else {
            DoLog("< Skipping statement >: " + StatementCaption(*st));
        }
        DoProgress(i, Count() - 1);
        DoAfterStatementExecute(i);
        ProcessPendingMessages();
        if (FConnectionLost || !DBCConnection()) {
            result = false;
            break;
        }
    }
    CurrentStatement = nullptr;
    BlobBuffer.reset();
    BlobFile.reset();
    Query.reset();
    if (TDBCCustomConnection* connection = DBCConnection()) {
        try {
            if (connection->InTransaction())
                connection->Commit();
        } catch (const std::exception& e) {
            DoError(e.what());
        }
        try {
            if (!wasConnected && connection->GetConnected())
                connection->SetConnected(false);
        } catch (const std::exception& e) {
            DoError(e.what());
        }
    }
    // Success is written only for a run that really succeeded.
    if (ErrorCount != 0)
        DoLog("< Script executed: " + std::to_string(ErrorCount) + " errors... >");
    if (stopped)
        DoLog("< Script stopped! >");
    else if (ErrorCount == 0 && result)
        DoLog("< Script executed succesfully! >");
    else if (ErrorCount == 0)
        DoLog("< Script executed: 0 errors... >");
    return result && ErrorCount == 0;
}

bool TSQLExec::DispatchStatement(TStatement* st) {
    CurrentStatement = st;
    if (!st)
        return false;
    TDBCCustomConnection* connection = DBCConnection();
    if (connection && !connection->GetConnected() && ConnectsFirst(st->StatType)) {
        try {
            connection->SetConnected(true);
        } catch (const std::exception& e) {
            DoError(e.what());
            return false;
        }
    }
    switch (st->StatType) {
        case TStatType::stConnect:
            return ExecConnect();
        case TStatType::stReconnect:
            return ExecReconnect();
        case TStatType::stCreateDb:
            return ExecCreateDatabase();
        case TStatType::stSet:
            return DatabaseType == TDatabaseType::dbOracle ? ExecSQL() : true;
        case TStatType::stStatement:
        case TStatType::stProcedure:
        case TStatType::stTrigger:
        case TStatType::stPackage:
            return ExecSQL();
        case TStatType::stSetBlobFile:
            return OpenBlobFile();
        case TStatType::stDescription:
            return ExecUpdateDescription();
        case TStatType::stInsert:
        case TStatType::stUpdate:
        case TStatType::stDelete:
            return ExecDML();
        default:
            // Session settings and comments: each DDL statement runs in a
            // transaction of its own instead.
            return true;
    }
}

TDBCCustomConnection* TSQLExec::ReadyConnection() {
    if (!CurrentStatement || !Query)
        return nullptr;
    TDBCCustomConnection* connection = DBCConnection();
    if (!connection || !connection->GetConnected()) {
        DoError("Disconnected from database...");
        return nullptr;
    }
    return connection;
}

bool TSQLExec::CommitPendingWork() {
    TDBCCustomConnection* connection = DBCConnection();
    if (!connection)
        return true;
    try {
        if (connection->InTransaction())
            connection->Commit();
        return true;
    } catch (const std::exception& e) {
        DoError(e.what());
        try {
            if (connection->InTransaction())
                connection->Rollback();
        } catch (const std::exception&) {
            // The commit's error is the one reported.
        }
        return false;
    }
}

namespace {

// Leaves the working query empty and checking parameters again; its own
// failures are of no further interest once the statement has been reported.
void ResetQuery(TDBCQuery& query) noexcept {
    try {
        query.SQL()->Clear();
    } catch (const std::exception&) {
    }
    try {
        query.SetParamCheck(true);
    } catch (const std::exception&) {
    }
}

void RollbackQuietly(TDBCCustomConnection& connection) noexcept {
    try {
        if (connection.InTransaction())
            connection.Rollback();
    } catch (const std::exception&) {
    }
}

}  // namespace

bool TSQLExec::ExecSQL() {
    TStatement* st = CurrentStatement;
    TDBCCustomConnection* connection = ReadyConnection();
    if (!connection)
        return false;
    LogStatement("< Exec SQL >", *st);
    // Rows of DML statements before this one are committed first, so that a
    // failure here cannot take them back after they were reported done.
    bool result = CommitPendingWork();
    try {
        if (DatabaseType != TDatabaseType::dbMSSQL && DatabaseType != TDatabaseType::dbSybaseASE &&
            !connection->InTransaction())
            connection->StartTransaction();
        // Bodies refer to their variables with a colon: no parameters here.
        Query->SetParamCheck(false);
        Query->Params()->Clear();
        std::string text = StatementText(*st);
        if (DatabaseType == TDatabaseType::dbOracle &&
            (st->StatType == TStatType::stProcedure || st->StatType == TStatType::stTrigger)) {
            text.clear();
            for (const std::string& line : st->SQL)
                text += line + "\n";
            text += "/";
        }
        Query->SQL()->SetText(text);
        Query->ExecSQL();
        Query->SQL()->Clear();
        if (connection->InTransaction())
            connection->Commit();
    } catch (const std::exception& e) {
        DoError(e.what());
        result = false;
        ResetQuery(*Query);
        RollbackQuietly(*connection);
    }
    ResetQuery(*Query);
    return result;
}

bool TSQLExec::ExecDML() {
    TStatement* st = CurrentStatement;
    TDBCCustomConnection* connection = ReadyConnection();
    if (!connection)
        return false;
    bool result = true;
    try {
        if (!connection->InTransaction())
            connection->StartTransaction();
        Query->SetParamCheck(true);
        Query->Params()->Clear();
        Query->SQL()->SetText(StatementText(*st));
        // A value that could not be read is not replaced by an empty one.
        if (Query->Params()->Count() > 0 && !BindParams())
            result = false;
        if (result)
            Query->ExecSQL();
        Query->SQL()->Clear();
        // No commit: the rows stay in the open transaction until the next
        // DDL statement or the end of the run commits them.
    } catch (const std::exception& e) {
        // The server undid the failed statement alone; rolling the whole
        // transaction back would take the rows of the DML statements before
        // it, which were reported done.
        DoError(e.what());
        result = false;
    }
    ResetQuery(*Query);
    return result;
}

bool TSQLExec::ExecUpdateDescription() {
    if (!CurrentStatement)
        return false;
    if (FullLog()) {
        DoLog("< Update Description >:");
        DoLog(LogText(*CurrentStatement));
    } else {
        DoLog("<Update Description>");
    }
    return ExecDescription();
}

bool TSQLExec::ExecDescription() {
    return ExecSQL();
}

void TSQLExec::ExecuteStatement(TStatement* st) {
    if (!st)
        return;
    TDBCCustomConnection* connection = DBCConnection();
    if (!connection) {
        DoError(ClassName() + "(" + Name + "): Connection property not assigned.");
        return;
    }
    const bool wasConnected = connection->GetConnected();
    const bool ownQuery = !Query;
    if (ownQuery)
        Query = connection->CreateQuery();
    if (Query && Query->SQL() && Query->Params()) {
        if (!wasConnected)
            ConnectWithOptions(true);
        if (connection->GetConnected())
            DispatchStatement(st);
    }
    CurrentStatement = nullptr;
    if (ownQuery)
        Query.reset();
    if (!wasConnected && DBCConnection() && connection->GetConnected()) {
        try {
            connection->SetConnected(false);
        } catch (const std::exception& e) {
            DoError(e.what());
        }
    }
}

}  // namespace dbc
