/*
 * Asks for a database login in a modal dialog that is built in code. The function LoginDialog
 * creates the dialog on the stack, runs it and copies the typed texts out while it still exists,
 * since the fields are children that go with it.
 */
#include "updater/dbupdate/LoginDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/Edit.h"
#include "platform/ui/Text.h"

namespace updater {

TLoginDialog::TLoginDialog(const std::string& databaseName, const std::string& userName) {
    setObjectName(QStringLiteral("LoginDialog"));
    setWindowTitle(QStringLiteral("Database Login"));
    DatabaseName = new QLabel(ui::ToQString(databaseName), this);
    UserName = new ui::TEdit(this, QStringLiteral("UserName"), ui::ToQString(userName));
    Password = new ui::TEdit(this, QStringLiteral("Password"));
    Password->SetPasswordChar(QLatin1Char('*'));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Made without a parent; adding it to the page below hands its ownership to the page's layout.
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Database:"), DatabaseName);
    fields->addRow(QStringLiteral("User Name:"), UserName);
    fields->addRow(QStringLiteral("Password:"), Password);
    auto* page = new QVBoxLayout(this);
    page->addLayout(fields);
    page->addWidget(buttons);
    // The user name is usually given: the password is what is missing.
    (userName.empty() ? UserName : Password)->setFocus();
}

// The user name goes in as the suggestion and comes out as the answer. On cancel both strings keep
// what the caller had in them, and on OK either may be empty, as nothing is checked here.
bool LoginDialog(const std::string& databaseName, std::string& userName, std::string& password) {
    TLoginDialog dialog(databaseName, userName);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    userName = ui::ToStdString(dialog.UserName->text());
    password = ui::ToStdString(dialog.Password->text());
    return true;
}

}  // namespace updater
