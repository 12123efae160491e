#pragma once

// A copy of /bin/sleep run from a given path until the object goes: the path
// is then a running program's image, which Windows' sharing rules protect
// from being replaced or deleted.

#include <QProcess>
#include <QString>
#include <QThread>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace testsupport {

class RunningProgram {
  public:
    explicit RunningProgram(const std::string& path) {
        namespace fs = std::filesystem;
        fs::copy_file("/bin/sleep", path, fs::copy_options::overwrite_existing);
        fs::permissions(path, fs::perms(0755));
        process_.start(QString::fromStdString(path), {QStringLiteral("600")});
        if (!process_.waitForStarted())
            throw std::runtime_error("cannot run " + path);
        const std::string exe = "/proc/" + std::to_string(process_.processId()) + "/exe";
        for (int i = 0; i < 500; ++i) {
            std::error_code ec;
            if (fs::equivalent(exe, path, ec))
                return;
            QThread::msleep(10);
        }
        throw std::runtime_error(path + " did not start running");
    }
    ~RunningProgram() {
        process_.kill();
        process_.waitForFinished();
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

  private:
    QProcess process_;
};

}  // namespace testsupport
