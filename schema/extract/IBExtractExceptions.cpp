#include "platform/text/AsciiCase.h"
#include "schema/extract/IBDBExtract.h"
#include "schema/model/Objs.h"
#include "schema/objects/ExcData.h"

namespace dbc {

std::vector<std::string> TIBDBExtract::ExceptionsQueryLines() {
    return {"select * from rdb$exceptions",
            "where (rdb$system_flag = 0 or rdb$system_flag is null)",
            "order by rdb$exception_name"};
}

// Before Firebird 2.1 a message is stored as its creator's bytes, without a
// character set: read over the database's set it would be transliterated,
// so it is read over NONE and comes back as stored. From 2.1 on the server
// converts it, and it is read over the connection as it is.
void TIBDBExtract::ExtractExceptions() {
    const TIBServerOptions& options = Objs()->IBServerOptions;
    const std::string previous = dbcConnection_ ? dbcConnection_->IBServerOptions.DBCharSet() : "";
    auto isNone = [](const std::string& charSet) {
        return charSet.empty() || text::UpperAscii(charSet) == "NONE";
    };
    // A connection without a character set reads as NONE already.
    const bool overNone = options.SQLServerVersion < TIBSQLServerVersionType::st_Firebird_21 &&
                          !isNone(options.DBCharSet()) && !isNone(previous);
    if (overNone)
        dbcConnection_->ReconnectWithCharset("NONE");
    LogLine("Extracting exceptions...");
    OpenQuery(ExceptionsQueryLines());
    TDBCQuery& q = *query_;
    for (; !q.Eof(); q.Next()) {
        auto exc = std::make_unique<TExcData>(Objs());
        exc->SetObjName(FieldName(q, "RDB$EXCEPTION_NAME"));
        exc->Message = FieldText(q, "RDB$MESSAGE");
        exc->SetDescription(FieldText(q, "RDB$DESCRIPTION"));
        std::unique_ptr<TDbObj> obj = std::move(exc);
        AddReadObject(obj, TDbObject::dboException, "---" + obj->ObjName);
        if (StopAfterObject())
            break;
    }
    CloseQuery();
    if (overNone)
        dbcConnection_->ReconnectWithCharset(previous);
}

}  // namespace dbc
