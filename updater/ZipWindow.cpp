#include "ZipWindow.h"

namespace updater {

TfrmZipMain* frmZipMain = nullptr;

TfrmZipMain::TfrmZipMain() : ui::TForm(QStringLiteral("frmZipMain")) {
    frmZipMain = this;
}

TfrmZipMain::~TfrmZipMain() {
    if (frmZipMain == this)
        frmZipMain = nullptr;
}

}  // namespace updater
