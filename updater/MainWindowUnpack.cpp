// Unpacking: every archive goes through the ZIP window.
#include "Application.h"
#include "Button.h"
#include "Edit.h"
#include "MainWindow.h"
#include "Text.h"
#include "ZipWindow.h"

namespace updater {

void TFRMFTP::descompactaarquivozip(const std::string& archive, const std::string& folder) {
    Log(" - Descompactando arquivo: " + archive + " - Para a Pasta: " + folder);
    if (!frmZipMain)
        frmZipMain = ui::Application().CreateForm<TfrmZipMain>();
    frmZipMain->Show();
    frmZipMain->eArcName->setText(ui::ToQString(archive));
    frmZipMain->eUnpackDir->setText(ui::ToQString(folder));
    frmZipMain->btnUnpack->Click();
    Log(" - OK O arquivo: " + archive + " - Para a Pasta: " + folder + " - Foi descompactado");
}

}  // namespace updater
