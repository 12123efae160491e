#include "schema/extract/IBDBExtract.h"
#include "schema/objects/ExcData.h"

namespace dbc {

std::vector<std::string> TIBDBExtract::ExceptionsQueryLines() {
    return {"select * from rdb$exceptions",
            "where (rdb$system_flag = 0 or rdb$system_flag is null)",
            "order by rdb$exception_name"};
}

// Messages are read over the connection as it is, in the database's
// character set: read over NONE they would come back in another encoding
// than the script's and differ from them on every run.
void TIBDBExtract::ExtractExceptions() {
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
}

}  // namespace dbc
