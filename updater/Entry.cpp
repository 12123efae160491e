/*
 * Prepares the program ahead of its message loop. SettingsUsable turns a settings error into a
 * message and a false result, while CreateAutoForms connects the schema library to the user
 * interface and then builds the forms, storing each in its global pointer. Both read the same
 * shell::Settings::Current().
 */
#include "updater/Entry.h"

#include <QMessageBox>
#include <cstdio>

#include "platform/net/DownloadSignature.h"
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

namespace {

// Without a sound key no download can complete: refused before anything runs.
void CheckUpdatePublicKey(const shell::Settings& settings) {
    // Only Valid returns; a missing key gets its own message, and every other verdict is reported
    // as a malformed key.
    switch (net::CheckPublicKey(settings.UpdatePublicKey)) {
        case net::SignatureVerdict::NoKey:
            throw shell::SettingsError("UpdatePublicKey is not set in " +
                                       shell::Settings::DefaultPath());
        case net::SignatureVerdict::Valid:
            return;
        default:
            throw shell::SettingsError("UpdatePublicKey is not base64 of a 32-byte key in " +
                                       shell::Settings::DefaultPath());
    }
}

}  // namespace

bool SettingsUsable() {
    try {
        // Fetched inside the try, so a SettingsError raised here is reported like one from the two
        // checks.
        const shell::Settings& settings = shell::Settings::Current();
        settings.Validate();
        CheckUpdatePublicKey(settings);
        return true;
    } catch (const shell::SettingsError& e) {
        std::fprintf(stderr, "quorvane: %s\n", e.what());
        // Needs an existing QApplication, as any Qt widget does. The box waits for the user, so
        // standard error gets the reason first.
        QMessageBox::critical(nullptr, QStringLiteral("Quorvane"), QString::fromUtf8(e.what()));
        return false;
    }
}

void CreateAutoForms() {
    // Installed before any form exists, so schema code run by a form's constructor already finds
    // its handlers.
    InstallSchemaHooks();
    ui::TApplication& app = ui::Application();
    app.SetTitle(QStringLiteral("Quorvane"));
    FRMFTP = app.CreateForm<TFRMFTP>();
    frmZipMain = app.CreateForm<TfrmZipMain>();
    DataMdIbx = app.CreateForm<TDataMdIbx>();
    FFRMDOWNLOAD = app.CreateForm<TFFRMDOWNLOAD>();
}

}  // namespace updater
