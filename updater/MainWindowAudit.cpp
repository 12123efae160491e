// Audit databases beside each local database.
#include "MainWindow.h"

namespace updater {

void TFRMFTP::conectaauditoria(const std::string&, const std::string&) {}

bool TFRMFTP::temtabela(const std::string&) {
    return false;
}

bool TFRMFTP::VERIFICACAMPOEXISTE(const std::string&, const std::string&) {
    return false;
}

}  // namespace updater
