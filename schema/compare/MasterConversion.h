#pragma once

// Turning a master structure of one server type into one of the target's
// type before a comparison across types: names the target cannot take,
// types it does not have, defaults in its own words.

#include <functional>
#include <string>
#include <vector>

#include "schema/model/DbEnums.h"
#include "schema/model/ServerVersions.h"

namespace dbc {

class TObjs;
class TFldData;
class TTblData;
class TCtrData;

// One target type the master can be converted to.
struct TMasterConversion {
    TDatabaseType Target;
    const char* LogLine;
    // The kinds the comparison leaves alone afterwards: their texts cannot
    // be carried over.
    TCmpObjSetType Removed;
    void (*Convert)(TObjs& master, TIBSQLServerVersionType targetVersion);
};

// The conversion to `target`; nullptr for a type that has none.
const TMasterConversion* FindMasterConversion(TDatabaseType target);

// The routines, one per target type. The master's type afterwards is the
// target's; its list keys are renewed.
void ConvertToInterBase(TObjs& master, TIBSQLServerVersionType targetVersion);
void ConvertToMySQL(TObjs& master, TIBSQLServerVersionType targetVersion);
void ConvertToMSSQL(TObjs& master, TIBSQLServerVersionType targetVersion);
void ConvertToASA(TObjs& master, TIBSQLServerVersionType targetVersion);
void ConvertToPostgreSQL(TObjs& master, TIBSQLServerVersionType targetVersion);

// Helpers the routines share.
namespace conversion {

using TNameMap = std::function<std::string(const std::string&)>;

// Renames the domains, tables and constraints and every reference to them
// (a field's table and domain, an index's or constraint's table); with
// `allNames` every other object, field, index column and key column too.
void RenameObjects(TObjs& master, const TNameMap& rename, bool allNames);

// The master's tables and constraints (of the library's own kinds).
std::vector<TTblData*> Tables(TObjs& master);
std::vector<TCtrData*> Constraints(TObjs& master);

// Every table field and every domain type of the master.
void ForEachColumnType(TObjs& master, const std::function<void(TFldData&)>& visit);

// Sets the type and renews every list's keys under its rules.
void SetTypeAndRekey(TObjs& master, TDatabaseType type);

// "((0))" gives "0": the parentheses around the whole text, as often as
// they are there.
std::string WithoutEnclosingParentheses(const std::string& text);

// A default in the server's own words: `value` replaced, and the master's
// written clause dropped, since it belongs to the other server.
void SetDefault(TFldData& field, const std::string& value);

}  // namespace conversion

}  // namespace dbc
