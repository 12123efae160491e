// The updater's entry: no command-line arguments; the auto-created windows
// and the message loop.
#include <QApplication>

#include "platform/ui/Application.h"
#include "updater/Entry.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    if (!updater::SettingsUsable())
        return 1;
    updater::CreateAutoForms();
    return ui::Application().Run();
}
