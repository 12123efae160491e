#pragma once

// A whole installation for the update handlers: an installation folder, a
// desktop folder, a signing key, a real HTTP file server on 127.0.0.1 with
// signed files, failures on demand, and the main window on top.

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Clock.h"
#include "platform/ui/MessageAnswerer.h"
#include "tests/platform/net/TestHttpServer.h"
#include "tests/support/ShellFixtures.h"
#include "tools/Signing.h"
#include "updater/DownloadWindow.h"
#include "updater/MainWindow.h"
#include "updater/ZipWindow.h"

namespace testsupport {

class UpdateFixture : public testing::Test {
  protected:
    UpdateFixture();
    ~UpdateFixture() override;

    // Serves `bytes` at `urlPath` (beginning with "/files/") with its signature.
    void Publish(const std::string& urlPath, const std::string& bytes);
    // Serves the file at `urlPath` with a signature that does not match it.
    void PublishUnsigned(const std::string& urlPath, const std::string& bytes);
    // The next `count` requests of `urlPath` get 404.
    void FailNext(const std::string& urlPath, int count);
    // Requests of `urlPath` so far (its signature not counted).
    int Requests(const std::string& urlPath) const;
    // Requests of any path beginning with `prefix`.
    int RequestsUnder(const std::string& prefix) const;

    // Builds a split archive "travendelsoft1.zip" (pieces of 64 KiB) of the
    // given entries, publishes its pieces under /files/ultimaatualizacao/ and
    // fills the download list as the start-up sequence does. Returns the
    // number of pieces. The entries carry `mode`.
    int PublishVolumes(const std::map<std::string, std::string>& entries, unsigned mode = 0755);
    // The published bytes of a volume ("travendelsoft1.z01", ...).
    std::string VolumeBytes(const std::string& name) const;
    // Publishes metadata1.zip holding METADATA1.TXT; returns its size.
    std::int32_t PublishMetadata(const std::string& script);
    // Publishes the real launcher as "Travendel.exe".
    void PublishLauncher();
    // Puts every client file of the main program in place, so a run fetches
    // none of them.
    void PlaceClientFiles();

    // A small program for TRAVENDELSOFT.EXE: it writes its first argument
    // into `markerName` in its own folder. `padding` makes it larger without
    // changing what it does.
    static std::string MainProgram(const std::string& markerName, std::size_t padding);

    std::string InstallFile(const std::string& name) const { return installDir + "/" + name; }
    std::string DesktopEntry(const std::string& name) const;
    QStringList Appended() const;  // the log lines after the six lines of advice

    // Clicks the update button inside the application's message loop and
    // returns true when the handler asked the application to terminate (the
    // loop ended) within `limitMs`.
    bool ClickUpdateUntilTerminate(int limitMs = 120000);

    // Runs `action` once, as soon as a log line containing `fragment` is
    // appended (inside the handler that writes it).
    void WhenLogged(const QString& fragment, std::function<void()> action);

    // Waits until `path` exists (a file written by a started program).
    static bool WaitForFile(const std::string& path, int limitMs);

    ScratchFolder scratch;
    std::string installDir;
    std::string desktopDir;
    std::string serverDir;
    TestHttpServer http;
    ui::MessageAnswerer boxes;
    // The download and ZIP windows live beside the main window, as the
    // program's entry makes them: made on demand they would be the
    // application's first form, whose closing ends the message loop.
    std::unique_ptr<updater::TFFRMDOWNLOAD> downloadWindow;
    std::unique_ptr<updater::TfrmZipMain> zipWindow;
    std::unique_ptr<updater::TFRMFTP> w;

  private:
    void Count(const std::string& path);
    void StopLaunchers();

    std::string publicKey_;
    std::optional<signing::SecretKey> key_;  // loaded once, signs every published file
    mutable std::mutex mutex_;
    std::map<std::string, int> requests_;
    std::map<std::string, int> failures_;
    std::string previousDesktop_;
    std::string previousConfig_;
    ui::ClockFunction previousClock_;
};

}  // namespace testsupport
