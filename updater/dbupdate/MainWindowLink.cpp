/*
 * Keeps three process-wide slots that setters fill and getters read. The two pointers are not
 * owned here, so whoever sets one must set it back to null before the object goes.
 */
#include "updater/dbupdate/MainWindowLink.h"

#include <utility>

namespace updater {

namespace {

// Returned by reference, so the same function serves for reading and for assigning.
ui::TClientDataSet*& ListSlot() {
    static ui::TClientDataSet* list = nullptr;
    return list;
}

TMainWindowLogProc& LogSlot() {
    static TMainWindowLogProc log;
    return log;
}

dbc::TIBDatabase*& DatabaseSlot() {
    static dbc::TIBDatabase* database = nullptr;
    return database;
}

}  // namespace

ui::TClientDataSet* LocalDatabaseList() {
    return ListSlot();
}

void SetLocalDatabaseList(ui::TClientDataSet* list) {
    ListSlot() = list;
}

void MainWindowLog(const std::string& message) {
    if (LogSlot())
        LogSlot()(message);
}

void SetMainWindowLog(TMainWindowLogProc log) {
    LogSlot() = std::move(log);
}

dbc::TIBDatabase* MainWindowDatabase() {
    return DatabaseSlot();
}

void SetMainWindowDatabase(dbc::TIBDatabase* database) {
    DatabaseSlot() = database;
}

}  // namespace updater
