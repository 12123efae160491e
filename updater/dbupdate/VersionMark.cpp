/*
 * Recognises the statements that belong to the version table, moves them to the end of a change
 * script and reads the version a structure declares. The move relies on IsVersionMark alone to
 * tell the two parts apart.
 */
#include "updater/dbupdate/VersionMark.h"

#include <regex>

#include "schema/execute/CustomSQLExec.h"
#include "schema/model/DBStructure.h"
#include "schema/model/Objs.h"
#include "schema/objects/FldData.h"
#include "schema/objects/TblData.h"

namespace updater {

namespace {

const char kTable[] = "VERSAO";

}  // namespace

bool IsVersionMark(const dbc::TStatement& st) {
    if (st.ObjName == kTable || st.ParentName == kTable)
        return true;
    if (st.ObjKind != dbc::TDbObject::dboGrant)
        return false;
    // A grant names its table only in its text.
    static const std::regex onVersao(R"((^|\s)ON\s+(TABLE\s+)?("VERSAO"|VERSAO)\s)",
                                     std::regex::icase);
    // "GRANT SELECT ON VERSAO TO PUBLIC" matches, but "ON VERSAO_OLD" does not, because white
    // space must follow the name.
    return std::regex_search(dbc::StatementText(st), onVersao);
}

int MoveVersionMarkLast(dbc::TCustomSQLExec& exec) {
    return exec.MoveToEnd([](const dbc::TStatement& st) { return IsVersionMark(st); });
}

// The version is the name of the first column, not a value stored in the table.
std::optional<std::string> DeclaredVersion(dbc::TDBStructure& structure) {
    const auto* table = dynamic_cast<const dbc::TTblData*>(structure.Objs()->FindTable(kTable));
    if (!table || table->Fields().empty())
        return std::nullopt;
    return table->Field(0)->ObjName;
}

}  // namespace updater
