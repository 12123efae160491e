#pragma once

#include <QDialog>
#include <string>

class QLabel;

namespace ui {
class TEdit;
}

namespace updater {

// The login a database component asks for when it connects without a full
// login: the database's name, and the user name and password to fill in.
class TLoginDialog : public QDialog {
  public:
    TLoginDialog(const std::string& databaseName, const std::string& userName);

    QLabel* DatabaseName;
    ui::TEdit* UserName;
    ui::TEdit* Password;
};

// Shows the login modally; on OK `userName` and `password` take what was
// typed. False when the user cancelled.
bool LoginDialog(const std::string& databaseName, std::string& userName, std::string& password);

}  // namespace updater
