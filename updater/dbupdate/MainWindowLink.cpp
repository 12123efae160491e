#include "updater/dbupdate/MainWindowLink.h"

namespace updater {

namespace {

ui::TClientDataSet*& Slot() {
    static ui::TClientDataSet* list = nullptr;
    return list;
}

}  // namespace

ui::TClientDataSet* LocalDatabaseList() {
    return Slot();
}

void SetLocalDatabaseList(ui::TClientDataSet* list) {
    Slot() = list;
}

}  // namespace updater
