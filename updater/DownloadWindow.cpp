#include "DownloadWindow.h"

namespace updater {

TFFRMDOWNLOAD* FFRMDOWNLOAD = nullptr;

TFFRMDOWNLOAD::TFFRMDOWNLOAD() : ui::TForm(QStringLiteral("FFRMDOWNLOAD")) {
    FFRMDOWNLOAD = this;
}

TFFRMDOWNLOAD::~TFFRMDOWNLOAD() {
    if (FFRMDOWNLOAD == this)
        FFRMDOWNLOAD = nullptr;
}

}  // namespace updater
