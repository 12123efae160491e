#include "schema/extract/IBScriptExtract.h"

#include "schema/model/DBStructure.h"
#include "schema/model/Objs.h"
#include "schema/parse/IbExParser.h"

namespace dbc {

TIBScriptExtract::TIBScriptExtract() {
    DatabaseType = TDatabaseType::dbInterBase;
}

// The body parser: statements, and what every body and expression uses.
std::unique_ptr<TCustomParser> TIBScriptExtract::CreateParser() {
    return std::make_unique<TIbExParser>(this);
}

// The master is read with the server version and the character set the
// update window handed to its structure: the target's. Its texts are
// converted into that set as they are read.
void TIBScriptExtract::PrepareParser() {
    auto* parser = dynamic_cast<TIbParser*>(Parser());
    TObjs* objs = DBStructure() ? DBStructure()->Objs() : nullptr;
    if (parser && objs) {
        parser->IBServerOptions.Assign(objs->IBServerOptions);
        parser->TargetCharSet = objs->IBServerOptions.DBCharSet();
        parser->TargetHoldsAsciiOnly =
            parser->TargetCharSet == "NONE" &&
            objs->IBServerOptions.SQLServerVersion >= TIBSQLServerVersionType::st_Firebird_30;
    }
}

}  // namespace dbc
