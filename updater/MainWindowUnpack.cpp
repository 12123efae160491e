// Unpacking: every archive goes through the ZIP window.
#include "MainWindow.h"

namespace updater {

void TFRMFTP::descompactaarquivozip(const std::string&, const std::string&) {}

}  // namespace updater
