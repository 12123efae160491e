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

// Base64 of 32 bytes: a key of the right form (no file is signed with it).
const char* const kSomeKey = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";

// Starts the program with `config`; returns the process, running.
void Start(QProcess& quorvane, const std::string& config) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUORVANE_CONFIG", QString::fromStdString(config));
    quorvane.setProcessEnvironment(env);
    quorvane.start(QUORVANE_EXE, {});
}

TEST(Quorvane, StartsWithOnlyASettingsFileAndStopsWhenTold) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string install = dir.filePath("TRAVENDELSOFT").toStdString();
    const std::string config = dir.filePath("quorvane.ini").toStdString();
    shell::IniFile ini;
    ini.WriteString("Settings", "InstallDir", install);
    ini.WriteString("Settings", "PrimaryFileServerUrl", "http://127.0.0.1:1");
    ini.WriteString("Settings", "UpdatePublicKey", kSomeKey);
    ini.Save(config, true);

    QProcess quorvane;
    Start(quorvane, config);
    ASSERT_TRUE(quorvane.waitForStarted(10000));
    // Past the first timer of the start-up sequence.
    EXPECT_FALSE(quorvane.waitForFinished(2500)) << quorvane.readAllStandardError().toStdString();
    EXPECT_EQ(quorvane.state(), QProcess::Running);
    quorvane.terminate();
    ASSERT_TRUE(quorvane.waitForFinished(10000));
    EXPECT_EQ(quorvane.exitStatus(), QProcess::CrashExit);  // ended by SIGTERM, not by itself
}

// A refused setting stops the program before it touches a file, with a
// message that names the setting: with a NUL inside the installation folder,
// every folder built from it would name the parent; without a sound update
// key no download could ever complete.
TEST(Quorvane, RefusesABadSettingBeforeTouchingAnyFile) {
    struct Case {
        const char* name;
        std::string installSuffix;  // after the installation folder's path
        std::string key;
        const char* message;
    };
    const Case cases[] = {
        {"NUL in the installation folder", std::string("\0/x", 3), kSomeKey,
         "InstallDir holds a NUL"},
        {"no update key", "", "", "UpdatePublicKey is not set in "},
        {"update key of blanks", "", "   ", "UpdatePublicKey is not set in "},
        {"update key not base64", "", "not*base64",
         "UpdatePublicKey is not base64 of a 32-byte key"},
        {"update key of 31 bytes", "", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==",
         "UpdatePublicKey is not base64 of a 32-byte key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string config = dir.filePath("quorvane.ini").toStdString();
        const std::string install = dir.filePath("TRAVENDELSOFT").toStdString();
        std::ofstream(config, std::ios::binary)
            << "[Settings]\r\nInstallDir=" << install << c.installSuffix
            << "\r\nUpdatePublicKey=" << c.key << "\r\n";

        QProcess quorvane;
        Start(quorvane, config);
        ASSERT_TRUE(quorvane.waitForStarted(10000));
        // The error box waits for an answer; the reason is also on standard error.
        QByteArray errors;
        const bool told = QTest::qWaitFor(
            [&] {
                quorvane.waitForReadyRead(100);
                errors += quorvane.readAllStandardError();
                return errors.contains(c.message);
            },
            10000);
        EXPECT_TRUE(told) << errors.toStdString();
        EXPECT_TRUE(errors.contains(QByteArray::fromStdString(config))) << errors.toStdString();
        QTest::qWait(1500);  // past the time the first timer of the start-up would take
        quorvane.kill();
        quorvane.waitForFinished(10000);
        EXPECT_FALSE(QDir(QString::fromStdString(install)).exists());
    }
}

}  // namespace
