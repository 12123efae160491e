/*
 * Checks the program's start-up: the windows it creates, the message loop that ends when the main
 * window closes, and the hooks that link the schema code to the message box and to the settings.
 * The windows, the current settings and the hooks are process-wide state, so the tests that
 * install hooks or a password put empty ones back before they end.
 */
#include "updater/Entry.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "platform/shell/Settings.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageAnswerer.h"
#include "schema/model/ConnectionOptions.h"
#include "schema/model/Msg.h"
#include "schema/model/Objs.h"
#include "updater/DownloadWindow.h"
#include "updater/MainWindow.h"
#include "updater/ZipWindow.h"
#include "updater/dbupdate/DataModuleIbx.h"

namespace {

TEST(Entry, CreatesTheFourWindowsAndClosingTheMainOneEndsTheProgram) {
    shell::Settings::SetCurrent(shell::Settings{});
    updater::CreateAutoForms();
    ui::TApplication& app = ui::Application();
    EXPECT_EQ(app.Title(), "Quorvane");
    ASSERT_NE(updater::FRMFTP, nullptr);
    EXPECT_EQ(app.MainForm(), updater::FRMFTP);
    EXPECT_EQ(updater::frmZipMain->objectName(), "frmZipMain");
    EXPECT_EQ(updater::DataMdIbx->objectName(), "DataMdIbx");
    EXPECT_EQ(updater::FFRMDOWNLOAD->objectName(), "FFRMDOWNLOAD");

    bool shown = false;
    // Run() blocks until the program ends, so the look at the windows is queued beforehand and
    // happens inside its loop after 50 ms. The window pointers are null once Run() returns, which
    // is why `shown` has to carry the result out.
    QTimer::singleShot(50, [&] {
        shown =
            updater::FRMFTP && updater::FRMFTP->isVisible() && !updater::frmZipMain->isVisible();
        updater::FRMFTP->close();
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(updater::FRMFTP, nullptr);
    EXPECT_EQ(updater::frmZipMain, nullptr);
    EXPECT_EQ(updater::DataMdIbx, nullptr);
    EXPECT_EQ(app.MainForm(), nullptr);
}

TEST(Entry, SchemaErrorsWithoutAHandlerReachTheMessageBox) {
    updater::InstallSchemaHooks();
    ui::MessageAnswerer boxes;
    dbc::ShowErrorText("File not found: x.sql");
    // Ends the test when no box came up, as Texts()[0] would then read past the end.
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], QStringLiteral("File not found: x.sql"));
    dbc::SetShowErrorTextHandler({});
    dbc::SetProcessPendingMessagesHandler({});
}

TEST(Entry, NewSchemaContainersLogInWithTheAdministratorPasswordOfTheSettings) {
    shell::Settings settings;
    settings.AdminPassword = "from-the-settings";
    shell::Settings::SetCurrent(settings);
    updater::InstallSchemaHooks();
    dbc::TObjs objs;
    EXPECT_EQ(objs.ConnectionOptions.UserName, "SYSDBA");
    EXPECT_EQ(objs.ConnectionOptions.Password, "from-the-settings");
    dbc::SetDefaultAdminPassword({});
    dbc::SetShowErrorTextHandler({});
    dbc::SetProcessPendingMessagesHandler({});
    shell::Settings::SetCurrent(shell::Settings{});
}

}  // namespace
