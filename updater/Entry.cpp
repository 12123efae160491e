#include "Entry.h"

#include "Application.h"
#include "DataModuleIbx.h"
#include "DownloadWindow.h"
#include "MainWindow.h"
#include "MessageBox.h"
#include "Msg.h"
#include "ZipWindow.h"

namespace updater {

void InstallSchemaHooks() {
    dbc::SetShowErrorTextHandler([](const std::string& text) { ui::ShowMessage(text); });
    dbc::SetProcessPendingMessagesHandler([] { ui::ProcessPendingMessages(); });
}

void CreateAutoForms() {
    InstallSchemaHooks();
    ui::TApplication& app = ui::Application();
    app.SetTitle(QStringLiteral("Quorvane"));
    FRMFTP = app.CreateForm<TFRMFTP>();
    frmZipMain = app.CreateForm<TfrmZipMain>();
    DataMdIbx = app.CreateForm<TDataMdIbx>();
    FFRMDOWNLOAD = app.CreateForm<TFFRMDOWNLOAD>();
}

}  // namespace updater
