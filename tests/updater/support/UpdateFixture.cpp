/*
 * Builds a complete updater environment for one test: scratch folders, a new signing key, an HTTP
 * server, environment variables, settings, a fixed clock and the windows. The constructor puts
 * these in place before it makes the main window, and the destructor takes down what outlives the
 * test. Tests publish signed content, drive the main window and then look at request counts, log
 * lines or files. The server reads serverDir on each request, so content can be published after it
 * has started. Its handlers run on httplib's worker threads, so mutex_ guards the request and
 * failure maps they share with the test.
 */
#include "tests/updater/support/UpdateFixture.h"

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/shell/Process.h"
#include "platform/shell/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataSet.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Timer.h"
#include "tests/support/TestSettings.h"
#include "tools/Signing.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// The slashes at both ends let it follow serverDir or a host address directly and be followed by a
// bare file name.
const char* const kVolumeFolder = "/files/ultimaatualizacao/";

// An unset variable and an empty one both come back as "", and RestoreEnv unsets the variable for
// either.
std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void RestoreEnv(const char* name, const std::string& value) {
    if (value.empty())
        ::unsetenv(name);
    else
        ::setenv(name, value.c_str(), 1);
}

// The commands run in `folder` and name their files relative to it, so the archive entries carry
// no path. A missing exit code counts as a failure, like a nonzero one.
void RunZip(const std::string& folder, const std::vector<std::string>& args) {
    const auto rc = shell::RunAndWait("/usr/bin/zip", args, folder);
    if (!rc || *rc != 0)
        throw std::runtime_error("zip failed in " + folder);
}

}  // namespace

// The scratch folder is named after the running test, so the fixture can only be constructed while
// GoogleTest runs one: current_test_info() is null otherwise.
UpdateFixture::UpdateFixture()
    : scratch(std::string("update-") +
              testing::UnitTest::GetInstance()->current_test_info()->name()) {
    installDir = scratch / "install";
    desktopDir = scratch / "desktop";
    serverDir = scratch / "server";
    fs::create_directories(installDir + "/DADOS");
    fs::create_directories(serverDir);
    // The installation as an installer leaves it for the server's group.
    for (const std::string& folder : {scratch.Path(), installDir, installDir + "/DADOS"})
        ShareWithDatabaseServer(folder);

    const std::string keyFile = scratch / "update.key";
    publicKey_ = signing::WriteNewKeyPair(keyFile);
    key_.emplace(signing::LoadSecretKey(keyFile));

    // A signature request is neither counted nor made to fail, so a failure set for a file hits
    // the file itself. A request that gets a forced 404 still counts: after FailNext(path, 2),
    // three requests give 404, 404 and the file, and Requests(path) returns 3.
    http.server().Get(R"(/files/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        const bool signature = req.path.ends_with(".sig");
        if (!signature) {
            std::lock_guard lock(mutex_);
            ++requests_[req.path];
            auto it = failures_.find(req.path);
            if (it != failures_.end() && it->second > 0) {
                --it->second;
                res.status = 404;
                return;
            }
        }
        const std::string file = serverDir + req.path;
        if (!fs::is_regular_file(file)) {
            res.status = 404;
            return;
        }
        res.set_content(ReadFile(file), "application/octet-stream");
    });
    http.Start();

    // Shortcuts go to the test's own desktop; the launcher that a run starts
    // reads the test's settings.
    previousDesktop_ = EnvOrEmpty("XDG_DESKTOP_DIR");
    previousConfig_ = EnvOrEmpty("QUORVANE_CONFIG");
    ::setenv("XDG_DESKTOP_DIR", desktopDir.c_str(), 1);
    const std::string config = scratch / "quorvane.ini";
    // With the time standing still, text made from the ui clock is the same in every run. The
    // previous clock function is kept for the destructor.
    previousClock_ = ui::SetClock([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)); });
    WriteFile(config, "[Settings]\r\nInstallDir=" + installDir + "\r\n");
    ::setenv("QUORVANE_CONFIG", config.c_str(), 1);

    // All three addresses lead to the same server, so a retry at another address adds to the same
    // request count and uses up the same forced failures.
    shell::Settings settings;
    settings.InstallDir = installDir;
    settings.PrimaryFileServerUrl = http.Url("");
    settings.AlternativeFileServerUrl = http.Url("");
    settings.MirrorFileServerUrl = http.Url("");
    settings.UpdatePublicKey = publicKey_;
    settings.CloudHost = "127.0.0.1";
    settings.CloudPassword = CloudPassword();
    settings.AdminPassword = AdminPassword();
    shell::Settings::SetCurrent(settings);

    // These globals outlive a test, so they are reset here; otherwise a test would start with the
    // sizes and flags an earlier one left.
    updater::BaseUrl.clear();
    updater::DownloadOk = false;
    updater::DownloadExpectedSize = 0;
    updater::CloudVolumeCount = 0;
    updater::CloudMetadataSize = 0;
    updater::CloudExeSize = 0;
    updater::CloudVersion.clear();
    updater::ReadyForDatabaseUpdate = 0;

    // Each window is made only when its global pointer is null. If one exists already, the member
    // stays empty and the destructor leaves that window alone.
    if (!updater::FFRMDOWNLOAD)
        downloadWindow = std::make_unique<updater::TFFRMDOWNLOAD>();
    if (!updater::frmZipMain)
        zipWindow = std::make_unique<updater::TfrmZipMain>();
    w = std::make_unique<updater::TFRMFTP>();
    w->timerinicio->SetEnabled(false);  // the start-up sequence is not part of these tests
    w->Show();
}

// The windows go first, while the test's clock and environment still apply to whatever they do on
// closing. The scratch folder is a member and is destroyed after this body, so StopLaunchers can
// still match programs by their path in it.
UpdateFixture::~UpdateFixture() {
    w.reset();
    zipWindow.reset();
    downloadWindow.reset();
    StopLaunchers();
    ui::SetClock(previousClock_);
    RestoreEnv("XDG_DESKTOP_DIR", previousDesktop_);
    RestoreEnv("QUORVANE_CONFIG", previousConfig_);
}

// The signed name has no leading slash: "/files/a.zip" is signed as "files/a.zip", the form
// signing::NameBelow gives for a file below the served folder.
void UpdateFixture::Publish(const std::string& urlPath, const std::string& bytes) {
    const std::string file = serverDir + urlPath;
    fs::create_directories(fs::path(file).parent_path());
    WriteFile(file, bytes);
    signing::WriteSignatureFile(file, urlPath.substr(urlPath.find_first_not_of('/')), *key_);
}

// The signature is made with the right key and name but over one byte more. For "abc", the file
// served is "abc" while its .sig belongs to "abcx".
void UpdateFixture::PublishUnsigned(const std::string& urlPath, const std::string& bytes) {
    Publish(urlPath, bytes + "x");
    WriteFile(serverDir + urlPath, bytes);
}

// The count replaces what is left of an earlier one and does not add to it; 0 cancels the
// remaining failures.
void UpdateFixture::FailNext(const std::string& urlPath, int count) {
    std::lock_guard lock(mutex_);
    failures_[urlPath] = count;
}

int UpdateFixture::Requests(const std::string& urlPath) const {
    std::lock_guard lock(mutex_);
    auto it = requests_.find(urlPath);
    return it == requests_.end() ? 0 : it->second;
}

// The prefix is compared as plain text, so "/files/a" also takes in "/files/ab"; end it with '/'
// to count a single folder.
int UpdateFixture::RequestsUnder(const std::string& prefix) const {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const auto& [path, n] : requests_)
        if (path.starts_with(prefix))
            count += n;
    return count;
}

// zip names the last piece .zip and those before it .z01, .z02 and so on. Three pieces therefore
// give the list .zip, .z01, .z02 with IDs 0, 1 and 2.
int UpdateFixture::PublishVolumes(const std::map<std::string, std::string>& entries,
                                  unsigned mode) {
    const std::string stage = scratch / "volumes";
    fs::create_directories(stage);
    std::vector<std::string> args{"-q", "-s", "64k", "travendelsoft1.zip"};
    for (const auto& [name, bytes] : entries) {
        WriteFile(stage + "/" + name, bytes);
        fs::permissions(stage + "/" + name, fs::perms(mode));
        args.push_back(name);
    }
    RunZip(stage, args);

    std::vector<std::string> pieces;
    // The prefix ends in ".z" to match both the .zip and the numbered pieces. The entries lie in
    // the same folder, so an entry name must not begin with it.
    for (const auto& entry : fs::directory_iterator(stage)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("travendelsoft1.z"))
            pieces.push_back(name);
    }
    const int count = static_cast<int>(pieces.size());
    for (const auto& name : pieces)
        Publish(kVolumeFolder + name, ReadFile(stage + "/" + name));

    const std::string host = http.Url("");
    ui::TClientDataSet& cds = *w->CDS;
    // Emptying the set drops rows from an earlier filling, so the list holds exactly the pieces
    // just published.
    if (!cds.Active())
        cds.CreateDataSet();
    cds.EmptyDataSet();
    for (int i = 0; i < count; ++i) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%02d", i);
        const std::string name =
            i == 0 ? std::string("travendelsoft1.zip") : std::string("travendelsoft1.z") + suffix;
        cds.Append();
        cds.FieldByName("ID").SetAsInteger(i);
        // NOME holds the full download address and NOME2 the bare file name. Each row starts as
        // not downloaded.
        cds.FieldByName("NOME").SetAsString(host + kVolumeFolder + name);
        cds.FieldByName("NOME2").SetAsString(name);
        cds.FieldByName("BAIXADO").SetAsString(updater::Nao);
        cds.Post();
    }
    // This global has to agree with the number of rows in the list.
    updater::CloudVolumeCount = count;
    return count;
}

std::string UpdateFixture::VolumeBytes(const std::string& name) const {
    return ReadFile(serverDir + kVolumeFolder + name);
}

// The size returned is that of the compressed archive, not of the script. CloudMetadataSize is
// left alone, so a test that needs it must set it from this result.
std::int32_t UpdateFixture::PublishMetadata(const std::string& script) {
    const std::string stage = scratch / "metadata";
    fs::create_directories(stage);
    WriteFile(stage + "/METADATA1.TXT", script);
    RunZip(stage, {"-q", "metadata1.zip", "METADATA1.TXT"});
    const std::string bytes = ReadFile(stage + "/metadata1.zip");
    Publish(std::string(kVolumeFolder) + "metadata1.zip", bytes);
    return static_cast<std::int32_t>(bytes.size());
}

void UpdateFixture::PublishLauncher() {
    Publish("/files/ferramentas/Travendel.exe", ReadFile(TRAVENDEL_EXE));
}

// The contents are placeholder text, so these files serve checks for their presence but cannot be
// loaded as libraries.
void UpdateFixture::PlaceClientFiles() {
    for (const char* name : {"libxml2.dll", "iconv.dll", "zlib1.dll", "libxmlsec.dll",
                             "libxslt.dll", "libeay32.dll", "travendelsoft.ini"})
        WriteFile(InstallFile(name), std::string("client file ") + name);
}

// The padding follows "exit 0", so the shell never runs it. The marker name is pasted into a
// double-quoted shell string and must hold no characters special there.
std::string UpdateFixture::MainProgram(const std::string& markerName, std::size_t padding) {
    std::string text =
        "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/" + markerName + "\"\nexit 0\n";
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // The fixed seed gives the same bytes on every run, and poor compression lets a large padding
    // carry an archive past one 64 KiB piece. A line break at every 64th character (i = 63, 127,
    // ...) keeps the lines short.
    unsigned x = 2463534242u;  // xorshift: text that hardly compresses
    for (std::size_t i = 0; i < padding; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        text += i % 64 == 63 ? '\n' : kAlphabet[x % 62];
    }
    return text;
}

std::string UpdateFixture::DesktopEntry(const std::string& name) const {
    return desktopDir + "/" + name + ".desktop";
}

QStringList UpdateFixture::Appended() const {
    return w->ReceiveServidor->Lines().mid(6);
}

// The click is queued because it must happen inside exec(): a quit requested before the loop runs
// would have no effect. The button is enabled by hand since the start-up timer is off and a
// disabled button ignores clicks.
bool UpdateFixture::ClickUpdateUntilTerminate(int limitMs) {
    w->BtnAtualizaGeral->setEnabled(true);
    bool timedOut = false;
    QTimer::singleShot(0, w.get(),
                       [this] { QTest::mouseClick(w->BtnAtualizaGeral, Qt::LeftButton); });
    // The limit fires only while events are being processed, so a handler that blocks without
    // pumping messages delays it. The flag is tested beside the return code so that a later quit
    // with code 0 cannot hide a timeout.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    limit.start(limitMs);
    const int rc = QCoreApplication::exec();
    return rc == 0 && !timedOut;
}

// Only the newest line is examined at each change of the text. The flag is set before the action
// runs, because the action may itself cause logging and re-enter this slot. The connection ends
// with the window.
void UpdateFixture::WhenLogged(const QString& fragment, std::function<void()> action) {
    auto done = std::make_shared<bool>(false);
    QObject::connect(w->ReceiveServidor, &QPlainTextEdit::textChanged, w.get(),
                     [this, fragment, action, done] {
                         const QStringList& lines = w->ReceiveServidor->Lines();
                         if (*done || lines.isEmpty() || !lines.back().contains(fragment))
                             return;
                         *done = true;
                         action();
                     });
}

// This blocks the thread without processing Qt events. True means that the file exists, not that
// it is complete: a shell redirection creates the file before anything is written to it.
bool UpdateFixture::WaitForFile(const std::string& path, int limitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!fs::exists(path)) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// A launcher that a run started ends by itself a second after its work; one
// still running when the test ends is stopped by its process id.
void UpdateFixture::StopLaunchers() {
    // Finds processes by the program image that /proc/<pid>/exe points to. Entries whose link
    // cannot be read, such as processes that have just ended, are skipped. A script from
    // MainProgram is not found, as its image is the shell.
    const auto running = [this] {
        std::vector<pid_t> pids;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator("/proc", ec)) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const fs::path exe = fs::read_symlink(entry.path() / "exe", ec);
            // The added '/' keeps a sibling folder such as "install2" from matching. An image
            // deleted meanwhile still matches, since Linux only appends " (deleted)" to the link's
            // text.
            if (!ec && exe.string().starts_with(installDir + "/"))
                pids.push_back(static_cast<pid_t>(std::stoi(name)));
        }
        return pids;
    };
    // Launchers get up to eight seconds to end by themselves. The list is then read afresh, so
    // that only processes still running from the folder are killed and not ids seen earlier.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (!running().empty() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (pid_t pid : running())
        ::kill(pid, SIGKILL);
}

}  // namespace testsupport
