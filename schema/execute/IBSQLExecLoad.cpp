// Loading a DDL script into the statement list through the script parser.
#include "schema/execute/IBSQLExec.h"
#include "schema/model/Objs.h"
#include "schema/parse/IbExParser.h"

namespace dbc {

void TIBSQLExec::LoadFromStrings(const std::vector<std::string>& lines) {
    // The options stay: the script's own statements set them below.
    TCustomSQLExec::Clear();
    Messages.Clear();
    // The objects the parser builds are of no use here; only its statements.
    // The body parser reads routine, trigger and view bodies too, so that
    // their errors are told before the script runs.
    TObjs objs;
    objs.SetDatabaseType(TDatabaseType::dbInterBase);
    TIbExParser parser;
    parser.IBServerOptions.SQLServerVersion = IBServerOptions.SQLServerVersion;
    parser.IBServerOptions.SQLDialect = 1;
    parser.StructureErrors = false;
    parser.OnErrorMessage = OnErrorMessage;
    parser.OnLogNextLine = OnLogNextLine;
    parser.OnProgressUpdate = OnProgressUpdate;
    parser.ScriptName = ScriptFileName;
    parser.OnStatement = [this](TObject*, const std::string& SQL, TStatType StatType,
                                const std::string& ObjName, TDbObject ObjKind,
                                TDbOperation Operation, const std::string& ParentName,
                                TStatement*& Statement) {
        Statement = AddStatement(SQL, StatType, ObjName, ObjKind, Operation, ParentName);
    };
    parser.OnStatementDescription = [](TStatement* st, const std::string& description) {
        if (st)
            st->Description = description;
    };
    DoLog("Loading script...");
    parser.ParseScript(lines, &objs);
    ConnectionOptions.Assign(parser.ConnectionOptions);
    IBServerOptions.Assign(parser.IBServerOptions);
    // The script runs through a connection in the set of its texts.
    if (!parser.NamesCharSet.empty())
        IBServerOptions.SetDBCharSet(parser.NamesCharSet);
    Messages.AddMessages(&parser.Messages);
    DoLog("Script loaded.");
}

}  // namespace dbc
