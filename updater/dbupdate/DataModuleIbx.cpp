/*
 * Sets up two database connections and fills in their name and login at the moment each one
 * connects. Each connection is bound to its own database object, and its OnBeforeConnect handler
 * copies the update window's edits into that object, so a change in the window counts from the
 * next connect. A missing window or a cancelled login is reported by raising.
 */
#include "updater/dbupdate/DataModuleIbx.h"

#include <stdexcept>

#include "platform/ui/Edit.h"
#include "platform/ui/Text.h"
#include "schema/connect/DBCConnectionIBX.h"
#include "schema/connect/IBDatabase.h"
#include "updater/dbupdate/DatabaseUpdateWindow.h"
#include "updater/dbupdate/LoginDialog.h"

namespace updater {

TDataMdIbx* DataMdIbx = nullptr;

namespace {

std::unique_ptr<dbc::TIBDatabase> NewDatabase() {
    auto database = std::make_unique<dbc::TIBDatabase>();
    // In dialect 3 double quotes enclose identifiers, not strings.
    database->SetSQLDialect(3);
    return database;
}

// Name, user and password of one side as the update window shows them.
void TakeFromWindow(dbc::TIBDatabase& database, const ui::TEdit& name, const ui::TEdit& user,
                    const ui::TEdit& password) {
    database.SetDatabaseName(ui::ToStdString(name.text()));
    fb::DatabaseParams& params = database.Params();
    // Parameters outlive a connect, so the old set is dropped first; anything added elsewhere is
    // lost here too.
    params.Clear();
    params.Set("user_name", ui::ToStdString(user.text()));
    params.Set("password", ui::ToStdString(password.text()));
}

TFrmAtualizadorBanco_IBX& UpdateWindow() {
    if (!FrmAtualizadorBanco_IBX)
        throw std::runtime_error("the database update window is not open");
    return *FrmAtualizadorBanco_IBX;
}

}  // namespace

TDataMdIbx::TDataMdIbx()
    : ui::TDataModule(QStringLiteral("DataMdIbx")),
      IBDatabase1(NewDatabase()),
      IBDatabase2(NewDatabase()),
      DBCConnection1(std::make_unique<dbc::TDBCConnectionIBX>()),
      DBCConnection2(std::make_unique<dbc::TDBCConnectionIBX>()) {
    DataMdIbx = this;
    DBCConnection1->SetDatabase(IBDatabase1.get());
    DBCConnection1->OnBeforeConnect = [this](dbc::TObject*) { DBCConnection1BeforeConnect(); };
    DBCConnection2->SetDatabase(IBDatabase2.get());
    DBCConnection2->OnBeforeConnect = [this](dbc::TObject*) { DBCConnection2BeforeConnect(); };
}

TDataMdIbx::~TDataMdIbx() {
    // A module created later keeps its entry in the global.
    if (DataMdIbx == this)
        DataMdIbx = nullptr;
}

void TDataMdIbx::DBCConnection1BeforeConnect() {
    TFrmAtualizadorBanco_IBX& w = UpdateWindow();
    TakeFromWindow(*IBDatabase1, *w.fnDatabaseMaster, *w.EditMUser, *w.EditMPswd);
}

void TDataMdIbx::DBCConnection2BeforeConnect() {
    TFrmAtualizadorBanco_IBX& w = UpdateWindow();
    TakeFromWindow(*IBDatabase2, *w.fnDatabaseTarget, *w.EditTUser, *w.EditTPswd);
    // Worked out anew at each connect; one empty field is enough to ask.
    IBDatabase2LoginPrompt = w.EditTUser->text().isEmpty() || w.EditTPswd->text().isEmpty();
    if (!IBDatabase2LoginPrompt)
        return;
    fb::DatabaseParams& params = IBDatabase2->Params();
    // The dialog starts with the window's user but an empty password, even if the window has one.
    std::string user = params.Get("user_name").value_or("");
    std::string password;
    // A cancelled login is a failed connect.
    if (!LoginDialog(IBDatabase2->DatabaseName(), user, password))
        throw std::runtime_error("Login cancelled: " + IBDatabase2->DatabaseName());
    // The window's edits stay as they are, so the next connect asks again.
    params.Set("user_name", user);
    params.Set("password", password);
}

}  // namespace updater
