#include <QApplication>

#include "launcher/TForm1.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    TForm1 Form1;
    Form1.show();
    return app.exec();
}
