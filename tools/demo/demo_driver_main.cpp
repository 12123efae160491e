// The updater as the program starts it, with a driver that presses
// " Atualizar agora" once the start-up sequence enabled it.
// Usage: qv-demo-driver OUTPUT_FOLDER [STARTUP_TIMEOUT_SECONDS]
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "platform/ui/Application.h"
#include "platform/ui/MessageAnswerer.h"
#include "tools/demo/DemoDriver.h"
#include "updater/Entry.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [STARTUP_TIMEOUT_SECONDS]\n", argv[0]);
        return 2;
    }
    QApplication qt(argc, argv);
    // Nobody is there to answer a box: each gets its default button.
    ui::MessageAnswerer boxes;
    demo::DemoDriver driver(QString::fromLocal8Bit(argv[1]), argc > 2 ? std::atoi(argv[2]) : 180);
    updater::CreateAutoForms();
    QTimer::singleShot(0, &driver, [&driver] { driver.Start(); });
    ui::Application().Run();
    for (const ui::TMessageRequest& box : boxes.Requests())
        std::printf("driver: message box answered with its default button: %s\n",
                    box.text.toUtf8().constData());
    return driver.ExitCode();
}
