// The update button: client files, volumes, executable swap, shortcuts,
// database step, launcher.
#include "MainWindow.h"

namespace updater {

void TFRMFTP::BtnAtualizaGeralClick() {}

void TFRMFTP::BAIXAPRINCIPAL() {}

}  // namespace updater
