// The program starts from the build with nothing but a settings file, runs
// its message loop, and ends when it is told to.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "platform/shell/IniFile.h"

namespace {

TEST(Quorvane, StartsWithOnlyASettingsFileAndStopsWhenTold) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string install = dir.filePath("TRAVENDELSOFT").toStdString();
    const std::string config = dir.filePath("quorvane.ini").toStdString();
    shell::IniFile ini;
    ini.WriteString("Settings", "InstallDir", install);
    ini.WriteString("Settings", "PrimaryFileServerUrl", "http://127.0.0.1:1");
    ini.Save(config, true);

    QProcess quorvane;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUORVANE_CONFIG", QString::fromStdString(config));
    quorvane.setProcessEnvironment(env);
    quorvane.start(QUORVANE_EXE, {});
    ASSERT_TRUE(quorvane.waitForStarted(10000));
    // Past the first timer of the start-up sequence.
    EXPECT_FALSE(quorvane.waitForFinished(2500)) << quorvane.readAllStandardError().toStdString();
    EXPECT_EQ(quorvane.state(), QProcess::Running);
    quorvane.terminate();
    ASSERT_TRUE(quorvane.waitForFinished(10000));
    EXPECT_EQ(quorvane.exitStatus(), QProcess::CrashExit);  // ended by SIGTERM, not by itself
}

// A refused installation folder stops the program before it touches a file:
// with a NUL inside, every folder built from it would name the parent.
TEST(Quorvane, RefusesAnInstallDirWithANulBeforeTouchingAnyFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string config = dir.filePath("quorvane.ini").toStdString();
    const std::string install = dir.filePath("TRAVENDELSOFT").toStdString();
    std::ofstream(config, std::ios::binary)
        << "[Settings]\r\nInstallDir=" << install << std::string("\0/x", 3) << "\r\n";

    QProcess quorvane;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUORVANE_CONFIG", QString::fromStdString(config));
    quorvane.setProcessEnvironment(env);
    quorvane.start(QUORVANE_EXE, {});
    ASSERT_TRUE(quorvane.waitForStarted(10000));
    // The error box waits for an answer; the reason is also on standard error.
    QByteArray errors;
    const bool told = QTest::qWaitFor(
        [&] {
            quorvane.waitForReadyRead(100);
            errors += quorvane.readAllStandardError();
            return errors.contains("InstallDir holds a NUL");
        },
        10000);
    EXPECT_TRUE(told) << errors.toStdString();
    QTest::qWait(1500);  // past the time the first timer of the start-up would take
    quorvane.kill();
    quorvane.waitForFinished(10000);
    EXPECT_FALSE(QDir(QString::fromStdString(install)).exists());
}

}  // namespace
