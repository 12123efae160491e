/*
 * Helpers for long update steps: a wait that keeps the event loop turning, and a delete that
 * swallows its exceptions.
 */
#include "updater/UpdateRun.h"

#include <QEventLoop>
#include <QTimer>
#include <exception>

#include "platform/shell/FileOperations.h"

namespace updater {

void WaitPumping(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void DeleteQuietly(const std::string& path) {
    try {
        shell::DeleteFile(path);
    } catch (const std::exception&) {
    }
}

}  // namespace updater
