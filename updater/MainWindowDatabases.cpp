// The database step: reference script, then every out-of-date database.
#include "MainWindow.h"

namespace updater {

void TFRMFTP::atualizabancos() {}

void TFRMFTP::BitBtn2Click() {}

}  // namespace updater
