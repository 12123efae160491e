#include "updater/Entry.h"

#include <QMessageBox>
#include <cstdio>

#include "platform/shell/Settings.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "schema/model/ConnectionOptions.h"
#include "schema/model/ErrorHook.h"
#include "schema/model/Msg.h"
#include "updater/DownloadWindow.h"
#include "updater/MainWindow.h"
#include "updater/ZipWindow.h"
#include "updater/dbupdate/DataModuleIbx.h"
#include "updater/dbupdate/DatabaseUpdateWindow.h"

namespace updater {

void InstallSchemaHooks() {
    dbc::SetDefaultAdminPassword(shell::Settings::Current().AdminPassword);
    dbc::SetShowErrorTextHandler([](const std::string& text) { ui::ShowMessage(text); });
    dbc::SetProcessPendingMessagesHandler([] { ui::ProcessPendingMessages(); });
    dbc::ErrorHook = AppendExtractLog;
}

bool SettingsUsable() {
    try {
        shell::Settings::Current().Validate();
        return true;
    } catch (const shell::SettingsError& e) {
        std::fprintf(stderr, "quorvane: %s\n", e.what());
        QMessageBox::critical(nullptr, QStringLiteral("Quorvane"), QString::fromUtf8(e.what()));
        return false;
    }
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
