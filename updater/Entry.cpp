#include "Entry.h"

#include "Application.h"
#include "DataModuleIbx.h"
#include "DownloadWindow.h"
#include "MainWindow.h"
#include "ZipWindow.h"

namespace updater {

void CreateAutoForms() {
    ui::TApplication& app = ui::Application();
    app.SetTitle(QStringLiteral("Quorvane"));
    FRMFTP = app.CreateForm<TFRMFTP>();
    frmZipMain = app.CreateForm<TfrmZipMain>();
    DataMdIbx = app.CreateForm<TDataMdIbx>();
    FFRMDOWNLOAD = app.CreateForm<TFFRMDOWNLOAD>();
}

}  // namespace updater
