#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "launcher/TForm1.h"
#include "platform/shell/Settings.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    // A refused installation folder stops the launcher before it touches a file.
    try {
        shell::Settings::Current().Validate();
    } catch (const shell::SettingsError& e) {
        std::fprintf(stderr, "travendel: %s\n", e.what());
        QMessageBox::critical(nullptr, kApplicationTitle, QString::fromUtf8(e.what()));
        return 1;
    }
    TForm1 Form1;
    Form1.show();
    return app.exec();
}
