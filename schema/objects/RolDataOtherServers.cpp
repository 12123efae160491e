// The role, login and user texts of MSSQL and ASE. Names compared or passed
// to the system procedures are string literals. No password is ever written:
// where the server wants one, the text names the variable @password, which
// whoever runs the script declares.
#include "platform/text/AsciiCase.h"
#include "schema/model/Objs.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/RolData.h"

namespace dbc {

namespace {

std::string NLiteral(const std::string& text) {
    return "N" + SingleQuoted(text);
}

// "if (not exists(select name from <table> where name = '<name>'))".
std::string IfMissing(const std::string& table, const std::string& name) {
    return "if (not exists(select name from " + table + " where name = " + SingleQuoted(name) +
           "))" + CRLF;
}

}  // namespace

std::string TRolData::MSSQLCreateSQL() const {
    if (RoleKind != 0)
        return "exec sp_addlogin @loginame = " + NLiteral(Login());
    if (IsAppRole)
        return "exec sp_addapprole " + NLiteral(ObjName) + ", @password";
    return "exec sp_addrole " + NLiteral(ObjName);
}

std::string TRolData::GrantDbAccessSQL() const {
    return "exec sp_grantdbaccess @loginame = " + NLiteral(Login()) +
           ", @name_in_db = " + NLiteral(ObjName);
}

std::string TRolData::MSSQLDropSQL() const {
    if (IsAppRole)
        return "exec sp_dropapprole @rolename = " + NLiteral(ObjName);
    if (RoleKind == 0)
        return "exec sp_droprole @rolename = " + NLiteral(ObjName);
    const std::string upper = text::UpperAscii(ObjName);
    const bool builtIn = upper == "SYS" || upper == "GUEST" || upper == "INFORMATION_SCHEMA";
    if (builtIn && Objs &&
        Objs->MSSQLServerOptions.SQLServerVersion > TMSSQLServerVersionType::st_MSSQL2000)
        return {};
    return "exec sp_revokedbaccess @name_in_db = " + NLiteral(ObjName);
}

std::string TRolData::ASECreateSQL(const std::string& useDatabase) const {
    if (RoleKind == 2)
        return IfMissing("dbo.sysusers", ObjName) + "  exec sp_adduser " + SingleQuoted(Login()) +
               ", " + SingleQuoted(ObjName);
    const std::string create = RoleKind == 1
                                   ? "    exec sp_addlogin " + SingleQuoted(ObjName) + ", @password"
                                   : "    create role " + QuoteName(ObjName);
    return IfMissing(RoleKind == 1 ? "master.dbo.syslogins" : "master.dbo.syssrvroles", ObjName) +
           "  begin" + CRLF + "    use master" + CRLF + create + CRLF + useDatabase + "  end";
}

}  // namespace dbc
