#include "schema/objects/PkgData.h"

#include "schema/model/TextHelpers.h"

namespace dbc {

// Firebird knows no CREATE OR REPLACE PACKAGE, whatever the version: its
// header is created or altered and its body recreated. The OR REPLACE forms
// are Oracle's.
std::string TPkgData::HeaderSQL() const {
    if (GetDatabaseType() == TDatabaseType::dbOracle)
        return "CREATE OR REPLACE PACKAGE " + ObjName + CRLF + Header;
    return "CREATE OR ALTER PACKAGE " + QuoteName(ObjName) + CRLF + "    AS" + CRLF + Header;
}

std::string TPkgData::BodySQL() const {
    if (GetDatabaseType() == TDatabaseType::dbOracle)
        return "CREATE OR REPLACE PACKAGE BODY " + ObjName + CRLF + Source;
    return "RECREATE PACKAGE BODY " + QuoteName(ObjName) + CRLF + "    AS" + CRLF + Source;
}

std::string TPkgData::CreateSQL() const {
    std::string text = HeaderSQL();
    if (!Source.empty()) {
        const char* separator = GetDatabaseType() == TDatabaseType::dbInterBase ? "^" : "/";
        text += std::string(CRLF) + separator + CRLF + CRLF + BodySQL();
    }
    return text;
}

std::string TPkgData::DropStatement() const {
    return "DROP PACKAGE " + QuoteName(ObjName);
}

}  // namespace dbc
