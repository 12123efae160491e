// Ping and server probe of the start-up sequence.
#include "MainWindow.h"

namespace updater {

bool TFRMFTP::oPING(const std::string&) {
    return false;
}

bool TFRMFTP::serverisrunning(const std::string&, int) {
    return false;
}

}  // namespace updater
