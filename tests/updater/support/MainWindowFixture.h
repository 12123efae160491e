#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <string>

#include "platform/ui/Clock.h"
#include "platform/ui/Memo.h"
#include "platform/ui/MessageAnswerer.h"
#include "platform/ui/Timer.h"
#include "tests/updater/support/InstallFolder.h"
#include "updater/MainWindow.h"

namespace testsupport {

// The main window over a fresh installation folder, with the test servers'
// passwords and a fixed time of day (09:05:07). The start-up timer that the
// window enables at creation is stopped: tests run the steps themselves.
class MainWindowFixture : public testing::Test {
  protected:
    MainWindowFixture() : install(testing::UnitTest::GetInstance()->current_test_info()->name()) {
        previousClock = ui::SetClock([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)); });
    }
    ~MainWindowFixture() override {
        w.reset();
        ui::SetClock(previousClock);
    }

    // Creates the window once the settings are in place.
    void CreateWindow(const std::string& fileServerUrl = "http://127.0.0.1:9",
                      const std::string& cloudHost = "127.0.0.1") {
        install.UseAsSettings(fileServerUrl, cloudHost);
        w = std::make_unique<updater::TFRMFTP>();
        w->timerinicio->SetEnabled(false);
        logStart = static_cast<int>(w->ReceiveServidor->Lines().size());
    }

    // The log lines written since the window was created.
    QStringList Appended() const { return w->ReceiveServidor->Lines().mid(logStart); }

    InstallFolder install;
    ui::MessageAnswerer boxes;
    ui::ClockFunction previousClock;
    std::unique_ptr<updater::TFRMFTP> w;
    int logStart = 0;
};

}  // namespace testsupport
