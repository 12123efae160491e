// Downloads: every file goes through the download window.
#include "MainWindow.h"

namespace updater {

bool TFRMFTP::BAIXAARQUIVO(const std::string&, const std::string&, bool) {
    DownloadOk = false;
    return DownloadOk;
}

void TFRMFTP::baixaarquivonet(const std::string&, const std::string&) {}

}  // namespace updater
