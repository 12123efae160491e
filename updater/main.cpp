// The updater's entry: the application, its four auto-created windows in
// their order, and the message loop. No command-line arguments.
#include <QApplication>

#include "Application.h"
#include "DataModuleIbx.h"
#include "DownloadWindow.h"
#include "MainWindow.h"
#include "ZipWindow.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    ui::TApplication& app = ui::Application();
    app.SetTitle(QStringLiteral("Quorvane"));
    updater::FRMFTP = app.CreateForm<updater::TFRMFTP>();
    updater::frmZipMain = app.CreateForm<updater::TfrmZipMain>();
    updater::DataMdIbx = app.CreateForm<updater::TDataMdIbx>();
    updater::FFRMDOWNLOAD = app.CreateForm<updater::TFFRMDOWNLOAD>();
    return app.Run();
}
