// Unpacking: every archive goes through the ZIP window.
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Text.h"
#include "updater/MainWindow.h"
#include "updater/ZipWindow.h"

namespace updater {

void TFRMFTP::descompactaarquivozip(const std::string& archive, const std::string& folder) {
    Log(" - Descompactando arquivo: " + archive + " - Para a Pasta: " + folder);
    // One window serves every archive while it exists; its destructor sets frmZipMain back to
    // null, and the next call then creates another.
    if (!frmZipMain)
        frmZipMain = ui::Application().CreateForm<TfrmZipMain>();
    frmZipMain->Show();
    frmZipMain->eArcName->setText(ui::ToQString(archive));
    frmZipMain->eUnpackDir->setText(ui::ToQString(folder));
    // Both edits must be filled before this, because btnUnpackClick takes the archive and the
    // folder from them.
    frmZipMain->btnUnpack->Click();
    Log(" - OK O arquivo: " + archive + " - Para a Pasta: " + folder + " - Foi descompactado");
}

}  // namespace updater
