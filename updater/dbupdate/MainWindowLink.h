#pragma once

#include <functional>
#include <string>

namespace ui {
class TClientDataSet;
}
namespace dbc {
class TIBDatabase;
}

namespace updater {

// What the database update windows reach of the main window, which lives in
// the library above them: its local database list (ClientDataSet1), whose
// current row is the database being worked on. The main window sets it while
// it exists; empty otherwise.
ui::TClientDataSet* LocalDatabaseList();
void SetLocalDatabaseList(ui::TClientDataSet* list);

// The main window's log (a line of the time of day and the message); the
// lines go nowhere while no main window exists.
using TMainWindowLogProc = std::function<void(const std::string& message)>;
void MainWindowLog(const std::string& message);
void SetMainWindowLog(TMainWindowLogProc log);

// The main window's database component (IBDatabase1), whose default
// transaction is IBTransaction1; empty while no main window exists.
dbc::TIBDatabase* MainWindowDatabase();
void SetMainWindowDatabase(dbc::TIBDatabase* database);

}  // namespace updater
