#pragma once

namespace ui {
class TClientDataSet;
}

namespace updater {

// What the database update windows reach of the main window, which lives in
// the library above them: its local database list (ClientDataSet1), whose
// current row is the database being worked on. The main window sets it while
// it exists; empty otherwise.
ui::TClientDataSet* LocalDatabaseList();
void SetLocalDatabaseList(ui::TClientDataSet* list);

}  // namespace updater
