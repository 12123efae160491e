/*
 * Keeps the settings of a table data comparison consistent when one of them changes. A table name
 * or connection is written both to the comparer and to that side's options, and a script name also
 * yields the blob file name. Connections and the executor are borrowed: each setter drops its
 * registration with the old object before registering a callback with the new one, which clears
 * the pointers when that object goes away.
 */
#include "schema/compare/TableDataComparer.h"

#include <filesystem>

namespace dbc {

std::string ProgramFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Where the link cannot be read, the current directory serves as the folder.
    if (ec || !exe.has_parent_path())
        return ".";
    return exe.parent_path().string();
}

TTableDataComparer::TTableDataComparer() {
    SetScriptFileName(ProgramFolder() + "/Result.SQL");
}

// The registered callbacks refer to members of this object, so they must be withdrawn before those
// members are destroyed.
TTableDataComparer::~TTableDataComparer() {
    SetDBCConnectionMaster(nullptr);
    SetDBCConnectionTarget(nullptr);
    SetSQLExec(nullptr);
}

void TTableDataComparer::SetTableNameMaster(const std::string& value) {
    FTableNameMaster = value;
    FTableOptionsMaster.TableName = value;
}

void TTableDataComparer::SetTableNameTarget(const std::string& value) {
    FTableNameTarget = value;
    FTableOptionsTarget.TableName = value;
}

void TTableDataComparer::SetUpdateImmediately(bool value) {
    FUpdateImmediately = value;
    FScriptOptions.GenerateScript = !value;
}

// Each side registers under its own options' address, so that one
// connection can serve both sides.
void TTableDataComparer::SetConnection(TDBCCustomConnection*& field, TCmpTableOptions& side,
                                       TDBCCustomConnection* value) {
    if (value == field)
        return;
    if (field)
        field->FreeNotifier.RemoveFreeNotification(&side);
    field = value;
    side.Connection = value;
    if (value)
        value->FreeNotifier.FreeNotification(&side, [&field, &side] {
            field = nullptr;
            side.Connection = nullptr;
        });
}

void TTableDataComparer::SetDBCConnectionMaster(TDBCCustomConnection* value) {
    SetConnection(FDBCConnectionMaster, FTableOptionsMaster, value);
}

void TTableDataComparer::SetDBCConnectionTarget(TDBCCustomConnection* value) {
    SetConnection(FDBCConnectionTarget, FTableOptionsTarget, value);
}

void TTableDataComparer::SetScriptFileName(const std::string& value) {
    FScriptFileName = value;
    // Only the last extension is replaced: "/tmp/a.b.sql" gives "/tmp/a.b.LOB".
    BlobFileName = std::filesystem::path(value).replace_extension(".LOB").string();
}

void TTableDataComparer::SetSQLExec(TCustomSQLExec* value) {
    if (value == FSQLExec)
        return;
    if (FSQLExec)
        FSQLExec->FreeNotifier.RemoveFreeNotification(this);
    FSQLExec = value;
    if (value)
        value->FreeNotifier.FreeNotification(this, [this] { FSQLExec = nullptr; });
}

}  // namespace dbc
