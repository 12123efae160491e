#include "launcher/TForm1.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMovie>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/shell/IniFile.h"
#include "platform/shell/Settings.h"
#include "tests/support/ShellFixtures.h"

namespace {

using testsupport::ReadFile;
using testsupport::ScratchFolder;
using testsupport::WaitUntil;
using testsupport::WriteFile;

QApplication& App() {
    static int argc = 1;
    static char name[] = "launcher_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// A stand-in main executable: appends its tag, its argument count and its
// arguments to started.txt beside it; with --stay it keeps running.
std::string StandIn(const std::string& tag) {
    return "#!/bin/sh\n"
           "{ echo \"" +
           tag +
           " $#\"; for a in \"$@\"; do echo \"[$a]\"; done; } >> "
           "\"$(dirname \"$0\")/started.txt\"\n"
           "if [ \"${1:-}\" = --stay ]; then sleep 600; fi\n";
}

class Launcher : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        ::setenv("HOME", home_.Path().c_str(), 1);
        ::unsetenv("XDG_DESKTOP_DIR");
        ::unsetenv("XDG_CONFIG_HOME");
        shell::Settings settings;
        settings.InstallDir = install_.Path();
        shell::Settings::SetCurrent(settings);
    }

    std::string Started() const { return ReadFile(install_ / "started.txt"); }
    bool WaitForStart() const {
        return WaitUntil([&] { return std::filesystem::exists(install_ / "started.txt"); });
    }
    void ExpectShortcut() const {
        const auto entry = shell::IniFile::Load(home_ / "Desktop/Travendel Software.desktop");
        EXPECT_EQ(entry.ReadString("Desktop Entry", "Exec"), install_ / "TRAVENDEL.EXE");
        EXPECT_EQ(entry.ReadString("Desktop Entry", "Path"), install_.Path());
    }

    ScratchFolder home_{"launcher_home"};
    ScratchFolder install_{"launcher_install"};
};

// The rows of `image` above `limit` that hold blue text, as first and last
// row; -1 when none.
std::pair<int, int> BlueRows(const QImage& image, int limit) {
    int first = -1, last = -1;
    for (int y = 0; y < std::min(limit, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 150 && c.red() < 100 && c.green() < 100) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    return {first, last};
}

// What the user sees: the window with its message in blue letters about 16
// pixels high and the animation running, at a size that cannot be changed,
// until the work starts four seconds after the window; it closes a second
// after the work.
TEST_F(Launcher, TheSplashShowsItsMessageAndAnimationUntilTheWorkStarts) {
    QElapsedTimer elapsed;
    elapsed.start();
    TForm1 form;
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.windowTitle(), "Run - Travendelsoft 1.0");
    EXPECT_EQ(form.Panel1->text(), "Aguarde, carregando o sistema");
    const auto [top, bottom] = BlueRows(form.Panel1->grab().toImage(), form.RxGIFAnimator1->y());
    ASSERT_GE(top, 0);
    EXPECT_GE(bottom - top + 1, 9);
    EXPECT_LE(bottom - top + 1, 22);

    const QImage frame = form.RxGIFAnimator1->grab().toImage();
    EXPECT_FALSE(frame.isNull());
    EXPECT_TRUE(WaitUntil(
        [&] {
            QApplication::processEvents();
            return form.RxGIFAnimator1->grab().toImage() != frame;
        },
        std::chrono::seconds(3)));

    const QSize size = form.size();
    form.resize(size * 2);
    QApplication::processEvents();
    EXPECT_EQ(form.size(), size);

    const std::string shortcut = home_ / "Desktop/Travendel Software.desktop";
    qint64 worked = -1;
    ASSERT_TRUE(WaitUntil([&] {
        QApplication::processEvents();
        if (worked < 0 && std::filesystem::exists(shortcut))
            worked = elapsed.elapsed();
        return !form.isVisible();
    }));
    // Timers may fire up to 5% early.
    EXPECT_GE(worked, 3700);
    EXPECT_GE(elapsed.elapsed() - worked, 850);
}

TEST_F(Launcher, NoMainExecutableAndNoPendingFileStartsNothingAndCloses) {
    TForm1 form;
    form.show();
    form.TimerIniciaTimer();
    ExpectShortcut();
    EXPECT_FALSE(form.TimerInicia->isActive());
    EXPECT_TRUE(form.TimerFecha->isActive());
    form.TimerFechaTimer();
    EXPECT_FALSE(form.isVisible());
    QThread::msleep(300);
    EXPECT_FALSE(std::filesystem::exists(install_ / "started.txt"));
    EXPECT_FALSE(std::filesystem::exists(install_ / "TRAVENDELSOFT.EXE"));
}

TEST_F(Launcher, APendingFileWithoutMainExecutableBecomesItAndGetsZero) {
    // As unpacked from an archive made on Windows: no run bit.
    WriteFile(install_ / "TRAVENDELSOFT.099", StandIn("new"), 0644);
    TForm1 form;
    form.TimerIniciaTimer();
    EXPECT_TRUE(form.TimerFecha->isActive());
    ASSERT_TRUE(WaitForStart());
    EXPECT_EQ(Started(), "new 1\n[0]\n");
    EXPECT_FALSE(std::filesystem::exists(install_ / "TRAVENDELSOFT.099"));
    EXPECT_EQ(ReadFile(install_ / "TRAVENDELSOFT.EXE"), StandIn("new"));
    ExpectShortcut();
}

TEST_F(Launcher, APendingFileReplacesTheMainExecutableWhichGetsTheOldSize) {
    // Names in another case are the same files.
    const std::string old = StandIn("old");
    WriteFile(install_ / "travendelsoft.exe", old, 0755);
    WriteFile(install_ / "TravendelSoft.099", StandIn("new"), 0755);
    TForm1 form;
    form.TimerIniciaTimer();
    ASSERT_TRUE(WaitForStart());
    EXPECT_EQ(Started(), "new 1\n[" + std::to_string(old.size()) + "]\n");
    EXPECT_EQ(ReadFile(install_ / "TRAVENDELSOFT.EXE"), StandIn("new"));
    EXPECT_FALSE(std::filesystem::exists(install_ / "travendelsoft.exe"));
    EXPECT_FALSE(std::filesystem::exists(install_ / "TravendelSoft.099"));
}

// The launcher never leaves the installation without a main program: when
// the pending file cannot take the old one's place, the old one stays, is
// started, and the pending file waits for the next start.
TEST_F(Launcher, APendingFileThatCannotBeMovedLeavesTheOldOneRunning) {
    const std::string old = StandIn("old");
    WriteFile(install_ / "TRAVENDELSOFT.EXE", old, 0755);
    WriteFile(install_ / "TRAVENDELSOFT.099", StandIn("new"), 0755);
    {
        testsupport::ChildProcess indexer = testsupport::HoldOpen(install_ / "TRAVENDELSOFT.099");
        TForm1 form;
        form.TimerIniciaTimer();
        ASSERT_TRUE(WaitForStart());
        EXPECT_EQ(Started(), "old 1\n[" + std::to_string(old.size()) + "]\n");
        EXPECT_EQ(ReadFile(install_ / "TRAVENDELSOFT.EXE"), old);
        EXPECT_EQ(ReadFile(install_ / "TRAVENDELSOFT.099"), StandIn("new"));
        EXPECT_TRUE(form.TimerFecha->isActive());
    }
    // Released, it is taken at the next start.
    std::filesystem::remove(install_ / "started.txt");
    TForm1 form;
    form.TimerIniciaTimer();
    ASSERT_TRUE(WaitForStart());
    EXPECT_EQ(Started(), "new 1\n[" + std::to_string(old.size()) + "]\n");
    EXPECT_FALSE(std::filesystem::exists(install_ / "TRAVENDELSOFT.099"));
}

// An update killed during an older updater's lock test left the main program
// as TESTEATUA.EXE: it comes back before anything else.
TEST_F(Launcher, ALoneLockTestFileIsRenamedBackAndStarted) {
    const std::string main = StandIn("parked");
    WriteFile(install_ / "TESTEATUA.EXE", main, 0755);
    TForm1 form;
    form.TimerIniciaTimer();
    ASSERT_TRUE(WaitForStart());
    EXPECT_EQ(Started(), "parked 1\n[" + std::to_string(main.size()) + "]\n");
    EXPECT_EQ(ReadFile(install_ / "TRAVENDELSOFT.EXE"), main);
    EXPECT_FALSE(std::filesystem::exists(install_ / "TESTEATUA.EXE"));
}

TEST_F(Launcher, AMainExecutableAloneIsStartedWithItsSize) {
    const std::string current = StandIn("current");
    WriteFile(install_ / "TRAVENDELSOFT.EXE", current, 0755);
    TForm1 form;
    form.TimerIniciaTimer();
    ASSERT_TRUE(WaitForStart());
    EXPECT_EQ(Started(), "current 1\n[" + std::to_string(current.size()) + "]\n");
}

TEST_F(Launcher, ARunningMainExecutableShowsTheErrorAndTheWindowStays) {
    const std::string main = install_ / "TRAVENDELSOFT.EXE";
    WriteFile(main, StandIn("running"), 0755);
    WriteFile(install_ / "TRAVENDELSOFT.099", StandIn("new"), 0755);
    testsupport::ChildProcess running(main, {"--stay"});
    ASSERT_TRUE(WaitForStart());
    ASSERT_EQ(Started(), "running 1\n[--stay]\n");

    TForm1 form;
    form.show();
    // Through the timer, as the window runs it.
    form.TimerInicia->setInterval(0);
    form.TimerInicia->start();
    QMessageBox* box = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        QApplication::processEvents();
        box = form.findChild<QMessageBox*>();
        return box && box->isVisible();
    }));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->windowTitle(), "Travendel Software");
    EXPECT_EQ(box->text().toStdString(),
              "Cannot open file \"" + main +
                  "\". The process cannot access the file because it is being used by another "
                  "process.");
    EXPECT_FALSE(form.TimerInicia->isActive());
    EXPECT_FALSE(form.TimerFecha->isActive());
    QThread::msleep(300);
    QApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(ReadFile(main), StandIn("running"));
    EXPECT_TRUE(std::filesystem::exists(install_ / "TRAVENDELSOFT.099"));
    EXPECT_EQ(Started(), "running 1\n[--stay]\n");
    ExpectShortcut();
}

// The real program, from its start to its end.
TEST_F(Launcher, TheProgramMovesStartsAndEndsByItself) {
    const std::string config = install_ / "quorvane.ini";
    shell::IniFile ini;
    ini.WriteString("Settings", "InstallDir", install_.Path());
    ini.Save(config, true);
    const std::string old = StandIn("old");
    WriteFile(install_ / "TRAVENDELSOFT.EXE", old, 0755);
    WriteFile(install_ / "TRAVENDELSOFT.099", StandIn("new"), 0755);
    ::setenv("QUORVANE_CONFIG", config.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    testsupport::ChildProcess program(QV_BINARY_DIR "/launcher/travendel", {});
    EXPECT_EQ(program.WaitExit(std::chrono::seconds(30)), 0);
    ::unsetenv("QUORVANE_CONFIG");
    ASSERT_TRUE(WaitForStart());
    EXPECT_EQ(Started(), "new 1\n[" + std::to_string(old.size()) + "]\n");
    EXPECT_FALSE(std::filesystem::exists(install_ / "TRAVENDELSOFT.099"));
    ExpectShortcut();
}

// A refused installation folder stops the program before it touches a file.
TEST_F(Launcher, TheProgramRefusesAnInstallDirWithANul) {
    const std::string config = install_ / "quorvane.ini";
    const std::string parked = install_ / "store";
    std::ofstream(config, std::ios::binary)
        << "[Settings]\r\nInstallDir=" << parked << std::string("\0/x", 3) << "\r\n";
    ::setenv("QUORVANE_CONFIG", config.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testsupport::ChildProcess program(QV_BINARY_DIR "/launcher/travendel", {});
    QThread::msleep(1500);  // the box waits for an answer
    ::unsetenv("QUORVANE_CONFIG");
    program.Stop();
    EXPECT_FALSE(std::filesystem::exists(parked));
    EXPECT_FALSE(std::filesystem::exists(home_ / "Desktop/Travendel Software.desktop"));
}

}  // namespace
