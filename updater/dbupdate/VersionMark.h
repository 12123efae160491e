#pragma once

#include <optional>
#include <string>

namespace dbc {
class TCustomSQLExec;
class TDBStructure;
class TStatement;
}  // namespace dbc

namespace updater {

// The version mark of a database is its table VERSAO, whose first column is
// named after the structure version. A start takes a database whose mark
// equals the cloud's version for a finished one, so the mark is the last
// thing a change script may write.

// True for a statement that creates, changes or describes VERSAO or grants
// on it.
bool IsVersionMark(const dbc::TStatement& st);

// Moves the version mark's statements behind all others, keeping the order
// within both parts. Returns the index of the first one (the count when
// there are none).
int MoveVersionMarkLast(dbc::TCustomSQLExec& exec);

// The version a structure declares: the first column of its VERSAO table;
// none without that table.
std::optional<std::string> DeclaredVersion(dbc::TDBStructure& structure);

}  // namespace updater
