/*
 * Checks how the download window fetches signed files from a local server and reports the outcome.
 * Most tests call BAIXAARQUIVO on the main window, which drives the download window and writes its
 * log lines to ReceiveServidor. The call blocks until the transfer ends but keeps the event loop
 * running, so QTimer callbacks can inspect the window or press its buttons meanwhile. Results come
 * back through the return value, the file on disk, the widgets, and globals such as DownloadOk and
 * DownloadSizeHint. The clock is fixed at 09:05:07, so that log lines can be compared as whole
 * strings.
 */
#include "updater/DownloadWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/shell/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Timer.h"
#include "tests/support/SmallVolume.h"
#include "tests/updater/support/RunningProgram.h"
#include "tests/updater/support/SignedFileServer.h"
#include "updater/MainWindow.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;
using updater::TFFRMDOWNLOAD;
using updater::TFRMFTP;
namespace fs = std::filesystem;

// The length matters to several tests: it lies above the limit that a size hint of 1000 gives,
// above a cap of 1 MB, and it is the gauge's expected maximum.
const std::string kBig = testsupport::NoiseBytes(2000000, 7);

// Both windows work on process-wide state (settings, clock, default locale, BaseUrl), so the
// constructor sets all of it for each test, and the destructor puts the settings, clock and locale
// back.
class DownloadWindowTest : public testing::Test {
  protected:
    DownloadWindowTest() {
        files_.Put("file.bin", kBig);
        // The false leaves this file without a signature, which must be reported differently from
        // a wrong one.
        files_.Put("nosig.bin", "bytes that nobody signed", false);
        files_.Put("badsig.bin", "bytes the signature was made for");
        // Overwrites the file after Put has signed it. The two texts differ in their last letter
        // and have the same length, so the size cannot give the change away and the signature
        // check has to.
        WriteFile(files_.Path("badsig.bin"), "bytes the signature was made fox");
        AddFailingEndpoints();
        files_.Start();

        shell::Settings settings;
        settings.InstallDir = dir_ / "install";
        settings.UpdatePublicKey = files_.PublicKey();
        shell::Settings::SetCurrent(settings);
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        previousClock_ =
            ui::SetClock([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)); });
        main_ = std::make_unique<TFRMFTP>();
        // The tests run the event loop during transfers, so this timer must be off or it could
        // fire in the middle of one.
        main_->timerinicio->SetEnabled(false);
        window_ = std::make_unique<TFFRMDOWNLOAD>();
        // The test of failed transfers points this global elsewhere, so it has to be set afresh
        // for each test.
        updater::BaseUrl = files_.BaseUrl();
    }
    ~DownloadWindowTest() override {
        // The windows go first, while the settings, clock and locale they were made under still
        // hold. The server and its folder are members and outlive this body.
        window_.reset();
        main_.reset();
        ui::SetClock(previousClock_);
        QLocale::setDefault(QLocale::c());
        shell::Settings::SetCurrent(shell::Settings{});
    }

    void AddFailingEndpoints() {
        auto& svr = files_.server();
        files_.http().AddFailingEndpoints();
        // 4 MB in 8 KB steps, 10 ms apart: slow enough to be interrupted.
        svr.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // 4 << 20 is 4194304 bytes, or 512 blocks of 8192, so a whole transfer waits at least
            // 5.12 seconds. The length is a multiple of the block size, so the last block ends
            // exactly at the announced length. A test that expects an interruption within 3
            // seconds depends on these numbers.
            res.set_content_provider(4 << 20, "application/octet-stream",
                                     [this](size_t, size_t, httplib::DataSink& sink) {
                                         const std::string block(8192, 's');
                                         sink.write(block.data(), block.size());
                                         files_.http().Wait(std::chrono::milliseconds(10));
                                         // Returning false ends the response, so a server that is
                                         // shutting down does not have to send the remaining
                                         // blocks.
                                         return !files_.http().Stopping();
                                     });
        });
    }

    // Skips the six lines that the log holds before a test makes its first request. Tests that
    // clear the log must read Lines() directly, because this would drop their lines as well.
    QStringList Appended() const { return main_->ReceiveServidor->Lines().mid(6); }

    QString RequestLine(const std::string& url, const std::string& local) const {
        // There is no space between the time and the dash here, unlike in the result lines; the
        // comparisons are exact, so the difference must stay.
        return QString::fromStdString("09:05:07- Fazendo Download (Baixando) Arquivo. " + url +
                                      " - " + local);
    }

    // Declared before the server, whose folder lies inside it: members are built in this order and
    // destroyed in reverse.
    testsupport::ScratchFolder dir_{"download-window"};
    testsupport::SignedFileServer files_{dir_ / "server"};
    ui::ClockFunction previousClock_;
    std::unique_ptr<TFRMFTP> main_;
    std::unique_ptr<TFFRMDOWNLOAD> window_;
};

// A size the caller knows bounds the next transfer (with a margin) and is
// used once; the settings can only raise the fixed cap; the signature binds
// the path below the host of the main window.
TEST_F(DownloadWindowTest, TheSizeHintBoundsOneTransferAndTheSettingRaisesTheCap) {
    const std::string local = dir_ / "METADATA1.ZIP";
    // The failure cases below show the limit for this hint as 1049676 bytes, which is 1 MiB and
    // 100 bytes above it.
    updater::DownloadSizeHint = 1000;  // 2000000 bytes exceed 1000 + margin
    EXPECT_FALSE(main_->BAIXAARQUIVO("files/file.bin", local, true));
    EXPECT_NE(window_->fACBrDownload->ErrorText().find("more than"), std::string::npos)
        << window_->fACBrDownload->ErrorText();
    EXPECT_FALSE(fs::exists(local));
    // The hint is used up even though the transfer failed, so it cannot limit the next file.
    EXPECT_EQ(updater::DownloadSizeHint, -1);
    EXPECT_TRUE(main_->BAIXAARQUIVO("files/file.bin", local, true));  // the hint is gone

    shell::Settings settings = shell::Settings::Current();
    settings.MaxDownloadMegabytes = 8192;
    shell::Settings::SetCurrent(settings);
    EXPECT_TRUE(main_->BAIXAARQUIVO("files/file.bin", local, true));
    // 8192 << 20 is 8589934592, which does not fit in 32 bits; hence the 64-bit operand.
    EXPECT_EQ(window_->fACBrDownload->SizeCap, std::int64_t{8192} << 20);
    settings.MaxDownloadMegabytes = 1;  // lower than the fixed cap: kept
    shell::Settings::SetCurrent(settings);
    // The file is larger than 1 MB, so its arrival also shows that the low setting was not
    // applied.
    EXPECT_TRUE(main_->BAIXAARQUIVO("files/file.bin", local, true));
    EXPECT_EQ(window_->fACBrDownload->SizeCap, net::HttpDownload::kDefaultSizeCap);

    std::string host = files_.BaseUrl();
    // BaseUrl ends in a slash, and the base address is expected without it.
    host.pop_back();
    main_->EditHost->setText(QString::fromStdString(host));
    EXPECT_TRUE(main_->BAIXAARQUIVO("files/file.bin", local, true));
    EXPECT_EQ(window_->fACBrDownload->BaseAddress, host);
}

// The text of the label just above `edit`, as the user reads it.
QString LabelAbove(const QWidget& window, const QWidget& edit) {
    const QLabel* nearest = nullptr;
    // Compares vertical positions only, in parent coordinates, so the label and the edit must
    // share a parent and other columns are not told apart. Without a label above, the result is an
    // empty string, which fails the caller's comparison.
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->geometry().bottom() <= edit.geometry().top() &&
            (!nearest || label->geometry().bottom() > nearest->geometry().bottom()))
            nearest = label;
    return nearest ? nearest->text() : QString();
}

// The first column of `image` with a dark pixel; -1 when none.
int LeftmostInk(const QImage& image) {
    // Goes column by column, so the first dark pixel found is also the leftmost. It relies on a
    // background of lightness 128 or more; a darker one would give 0.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y).lightness() < 128)
                return x;
    return -1;
}

// What the user sees while a file arrives: the window, the address and the
// target in the fields their labels name, which take no typing, and Pause and
// Stop to press instead of Download; before it, the connection line at the
// right.
TEST_F(DownloadWindowTest, WhileAFileArrivesTheUserSeesWhatAndWhereAndMayStop) {
    window_->Show();
    EXPECT_EQ(window_->lConnectionInfo->text(), "Connection Info");
    // Right-aligned text starts in the right half. An empty label gives -1 and fails here too.
    EXPECT_GT(LeftmostInk(window_->lConnectionInfo->grab().toImage()),
              window_->lConnectionInfo->width() / 2);
    const std::string local = dir_ / "slow.bin";
    const std::string url = files_.BaseUrl() + "slow";
    bool seen = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        // A gauge above zero means that bytes have arrived, so the checks see a running transfer
        // and not its preparation.
        if (seen || window_->Gauge1->value() <= 0)
            return;
        // Set before the checks, so that a timeout delivered while they run does not start them
        // again. The test also expects it at the end, since otherwise checks that never ran would
        // pass unnoticed.
        seen = true;
        QString title;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->isAncestorOf(window_->EdURL))
                title = top->windowTitle();
        EXPECT_EQ(title, "Gerenciador de Downloads - Travendel - ZIP 5.0");
        // The fields must ignore these keys: the comparisons below expect the bare address and
        // target, without "typed".
        QTest::keyClicks(window_->EdURL, "typed");
        QTest::keyClicks(window_->EDITDEST, "typed");
        EXPECT_EQ(LabelAbove(*window_, *window_->EdURL), "URL Download");
        EXPECT_EQ(window_->EdURL->text().toStdString(), url);
        EXPECT_EQ(LabelAbove(*window_, *window_->EDITDEST), "Nome Arquivo a baixar");
        EXPECT_EQ(window_->EDITDEST->text().toStdString(), local);
        EXPECT_FALSE(window_->bDownload->isEnabled());
        EXPECT_TRUE(window_->bPause->isEnabled());
        EXPECT_TRUE(window_->bStop->isEnabled());
        // Ends the transfer, which is why the blocked call below returns false.
        QTest::mouseClick(window_->bStop, Qt::LeftButton);
    });
    look.start(20);
    EXPECT_FALSE(main_->BAIXAARQUIVO("slow", local, false));
    EXPECT_TRUE(seen);
}

// "Fechar após download" is ticked at first: a finished download closes the
// window. Unticked by the user, the window stays to show the result.
TEST_F(DownloadWindowTest, FecharAposDownloadDecidesWhetherTheWindowCloses) {
    QCheckBox* fechar = nullptr;
    for (QCheckBox* box : window_->findChildren<QCheckBox*>())
        if (box->text() == "Fechar após download")
            fechar = box;
    ASSERT_NE(fechar, nullptr);
    // The order matters: the first pass needs the box as the window opens with it, and the second
    // unticks it for good.
    for (const bool untick : {false, true}) {
        SCOPED_TRACE(untick ? "unticked" : "as it opens");
        window_->Show();
        if (untick)
            QTest::mouseClick(fechar, Qt::LeftButton);
        // Each pass needs a new target, because an unforced request for an existing file fetches
        // nothing.
        const std::string local = dir_ / (untick ? "b.bin" : "a.bin");
        EXPECT_TRUE(main_->BAIXAARQUIVO("files/file.bin", local, false));
        EXPECT_EQ(window_->isVisible(), untick);
        EXPECT_TRUE(window_->bDownload->isEnabled());
    }
}

TEST_F(DownloadWindowTest, ACompleteSignedFileArrivesAndTheWindowCloses) {
    const std::string local = dir_ / "VOLUME01.ZIP";
    EXPECT_TRUE(main_->BAIXAARQUIVO("files/file.bin", local, false));

    EXPECT_TRUE(updater::DownloadOk);
    EXPECT_EQ(updater::DownloadExpectedSize, 2000000);
    EXPECT_EQ(ReadFile(local), kBig);
    // Data is collected under the .part name; after success nothing of it may remain beside the
    // target.
    EXPECT_FALSE(fs::exists(local + ".part"));
    EXPECT_EQ(Appended(), (QStringList{RequestLine(files_.BaseUrl() + "files/file.bin", local),
                                       "09:05:07 - Download Concluído.", ""}));
    EXPECT_EQ(window_->EdURL->text().toStdString(), files_.BaseUrl() + "files/file.bin");
    EXPECT_EQ(window_->EDITDEST->text().toStdString(), local);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(window_->bDownload->isEnabled());
    EXPECT_EQ(window_->Gauge1->maximum(), 2000000);
    EXPECT_EQ(window_->Gauge1->value(), 2000000);
    // 2000000 bytes are 1953.125 KB; the separators are the locale's.
    const QString info = window_->lConnectionInfo->text();
    EXPECT_TRUE(info.startsWith("1.953 / 1.953 KB  -  ")) << info.toStdString();
    // Speed and time vary from run to run, so only their form is checked: two decimals after a
    // comma, then hours, minutes and seconds.
    EXPECT_TRUE(QRegularExpression("KB  -  \\d+,\\d\\d KB/s  -  \\d\\d:\\d\\d:\\d\\d$")
                    .match(info)
                    .hasMatch())
        << info.toStdString();
}

// The log line of a failed transfer tells why it failed.
TEST_F(DownloadWindowTest, FailedTransfersLeaveNoFileKeepTheWindowOpenAndLogWhy) {
    // The defaulted fields come last and are filled by position, so a case that needs its own
    // stallSeconds must also spell out -1, meaning no hint.
    struct Case {
        const char* name;
        std::string baseUrl;
        std::string file;
        QString reason;  // the start of the reason logged
        std::int64_t sizeHint = -1;
        long stallSeconds = 1;
        std::string folder = {};  // of the target; empty: the test's folder
    };
    // 64 MiB: less than the reserve a download leaves free.
    const testsupport::SmallVolume volume(64);
    // The trickle case allows 30 seconds of stall so that the rule on average speed, set to 2
    // seconds below, ends it first. The reserve of 268435456 bytes is 256 MiB, four times the
    // small volume.
    std::vector<Case> cases = {
        {"not found", files_.BaseUrl(), "files/missing.bin", "o servidor respondeu HTTP 404"},
        {"server error", files_.BaseUrl(), "error500", "o servidor respondeu HTTP 500"},
        {"body shorter than announced", files_.BaseUrl(), "short", "recebidos 4000 de 10000 bytes"},
        {"stalled transfer", files_.BaseUrl(), "stall", "tempo esgotado ("},
        {"trickle", files_.BaseUrl(), "trickle",
         "tempo esgotado (slower than 1024 bytes/s on average over 2 s)", -1, 30},
        {"closed port", "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort()) + "/",
         "x.bin", "erro de rede (Failed to connect"},
        {"endless body over the size the caller expects", files_.BaseUrl(), "endless",
         "tamanho acima do limite de 1049676 bytes", 1000},
        {"bad signature", files_.BaseUrl(), "files/badsig.bin", "assinatura inválida"},
        {"missing signature", files_.BaseUrl(), "files/nosig.bin", "assinatura ausente"},
    };
    // Without the volume the test is marked as failed, but the other cases still run.
    if (volume.Mounted())
        cases.push_back({"endless body on a small volume", files_.BaseUrl(), "endless",
                         "espaço livre insuficiente no disco (reserva de 268435456 bytes)", -1, 1,
                         volume.Path("")});
    else
        ADD_FAILURE() << "cannot mount a small volume: " << volume.Why();
    // This and the next value keep the failures quick; the 2 seconds also appear in the trickle
    // case's expected reason.
    window_->fACBrDownload->ConnectTimeOutMs = 2000;
    window_->fACBrDownload->MinAverageSeconds = 2;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main_->ReceiveServidor->Clear();
        // Hidden beforehand, so that the visible window at the end shows that the download opened
        // it and left it open.
        window_->hide();
        // Starts as true, so that the false expected later must come from this call.
        updater::DownloadOk = true;
        updater::BaseUrl = c.baseUrl;
        // Set for each case, since a transfer uses the hint up.
        updater::DownloadSizeHint = c.sizeHint;
        window_->fACBrDownload->StallSeconds = c.stallSeconds;
        const std::string name = "target" + std::to_string(++n) + ".bin";
        // The folder is joined as it stands, so it must already end in a separator.
        const std::string local = c.folder.empty() ? dir_ / name : c.folder + name;
        EXPECT_FALSE(main_->BAIXAARQUIVO(c.file, local, false));
        EXPECT_FALSE(updater::DownloadOk);
        EXPECT_FALSE(fs::exists(local));
        EXPECT_FALSE(fs::exists(local + ".part"));
        const QStringList lines = main_->ReceiveServidor->Lines();
        // Stops the test here if the count is wrong, because the lines are indexed next.
        ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
        EXPECT_EQ(lines[0], RequestLine(c.baseUrl + c.file, local));
        // Compares the start only, as some reasons go on with details of the particular run.
        EXPECT_TRUE(lines[1].startsWith("09:05:07 - Falha no Download. Motivo: " + c.reason))
            << lines[1].toStdString();
        EXPECT_EQ(lines[2], "");
        EXPECT_TRUE(window_->isVisible());
        EXPECT_TRUE(window_->bDownload->isEnabled());
        EXPECT_FALSE(window_->bStop->isEnabled());
    }
}

TEST_F(DownloadWindowTest, AForcedRequestDeletesTheFileAndFetchesItAgain) {
    const std::string local = dir_ / "file.bin";
    WriteFile(local, "an older file");
    EXPECT_TRUE(main_->BAIXAARQUIVO("files/file.bin", local, true));
    EXPECT_EQ(ReadFile(local), kBig);
    // Forced: no empty line after the result.
    EXPECT_EQ(Appended(), (QStringList{RequestLine(files_.BaseUrl() + "files/file.bin", local),
                                       "09:05:07 - Download Concluído."}));

    // A forced request whose new file fails its check loses the old one too.
    EXPECT_FALSE(main_->BAIXAARQUIVO("files/badsig.bin", local, true));
    // The old file was deleted before the transfer began, so a failed check leaves nothing to fall
    // back on.
    EXPECT_FALSE(fs::exists(local));
    // Skips the two lines of the first request, which was forced and so left no empty line.
    EXPECT_EQ(Appended().mid(2),
              (QStringList{RequestLine(files_.BaseUrl() + "files/badsig.bin", local),
                           "09:05:07 - Falha no Download. Motivo: assinatura inválida"}));
}

TEST_F(DownloadWindowTest, ANonForcedRequestForAnExistingFileOnlyLogsTheRequest) {
    const std::string local = dir_ / "file.bin";
    WriteFile(local, "already here");
    updater::DownloadOk = true;
    // False here means that nothing was fetched, not that the file is missing: the existing one
    // stays as it is.
    EXPECT_FALSE(main_->BAIXAARQUIVO("files/file.bin", local, false));
    EXPECT_FALSE(updater::DownloadOk);
    EXPECT_EQ(ReadFile(local), "already here");
    EXPECT_EQ(Appended(), QStringList{RequestLine(files_.BaseUrl() + "files/file.bin", local)});
    // The request ended before the download window was given an address.
    EXPECT_TRUE(window_->EdURL->text().isEmpty());
}

TEST_F(DownloadWindowTest, ARunningProgramIsNeitherDeletedNorReplaced) {
    const std::string local = dir_ / "PROGRAM.EXE";
    testsupport::RunningProgram running(local);
    // Read before any attempt, to compare with what is on disk afterwards.
    const std::string program = ReadFile(local);

    // The forced request cannot delete it, so nothing is fetched.
    EXPECT_FALSE(main_->BAIXAARQUIVO("files/file.bin", local, true));
    EXPECT_EQ(ReadFile(local), program);
    EXPECT_EQ(
        Appended().last(1),
        QStringList{QString::fromStdString("09:05:07 - Falha no Download. Motivo: o arquivo " +
                                           local + " não pôde ser apagado")});

    // Pressed directly, the download itself refuses to remove it.
    window_->EdURL->setText(QString::fromStdString(files_.BaseUrl() + "files/file.bin"));
    window_->EDITDEST->setText(QString::fromStdString(local));
    window_->Show();
    // This path skips BAIXAARQUIVO and its own deletion, so the refusal has to come from the
    // download component.
    QTest::mouseClick(window_->bDownload, Qt::LeftButton);
    EXPECT_FALSE(updater::DownloadOk);
    EXPECT_EQ(ReadFile(local), program);
    EXPECT_NE(window_->fACBrDownload->ErrorText().find("Access is denied."), std::string::npos)
        << window_->fACBrDownload->ErrorText();
    EXPECT_FALSE(fs::exists(local + ".part"));
    EXPECT_TRUE(window_->isVisible());
}

TEST_F(DownloadWindowTest, StopAndPausePressedDuringATransferEndIt) {
    struct Case {
        // A pointer to member lets one loop press either button of the window that the fixture
        // creates later.
        ui::TButton* TFFRMDOWNLOAD::*button;
        const char* info;
        int gauge;  // -1: left as it was
        const char* reason;
    };
    const Case cases[] = {
        {&TFFRMDOWNLOAD::bStop, "Download Encerrado...", 0, "interrompido pelo usuário"},
        {&TFFRMDOWNLOAD::bPause, "Download Pausado...", -1, "pausado pelo usuário"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        main_->ReceiveServidor->Clear();
        const std::string local = dir_ / "slow.bin";
        // unique_ptr has no ->* operator, so the window is dereferenced first.
        ui::TButton* button = (*window_).*c.button;
        // The user presses the button once the transfer is under way.
        QTimer presser;
        int gaugeWhenPressed = -1;
        QObject::connect(&presser, &QTimer::timeout, [&] {
            // Waits until the button can be pressed and bytes have arrived; a click on a disabled
            // button would do nothing.
            if (button->isEnabled() && window_->Gauge1->value() > 0) {
                // Stopped before the click, so that the button is pressed once.
                presser.stop();
                gaugeWhenPressed = window_->Gauge1->value();
                QTest::mouseClick(button, Qt::LeftButton);
            }
        });
        presser.start(20);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(main_->BAIXAARQUIVO("slow", local, false));
        // The whole file would take over 5 seconds, so a return within 3 shows that the button cut
        // it short.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
        // Still -1 if the button was never pressed, in which case the call would have ended for
        // another reason.
        EXPECT_GT(gaugeWhenPressed, 0);
        EXPECT_FALSE(updater::DownloadOk);
        EXPECT_FALSE(fs::exists(local));
        EXPECT_EQ(window_->lConnectionInfo->text(), c.info);
        // Stop puts the gauge back to 0, while Pause leaves it at a value that depends on timing
        // and cannot be compared.
        if (c.gauge >= 0) {
            EXPECT_EQ(window_->Gauge1->value(), c.gauge);
        }
        EXPECT_TRUE(window_->isVisible());
        EXPECT_TRUE(window_->bDownload->isEnabled());
        EXPECT_FALSE(window_->bPause->isEnabled());
        EXPECT_FALSE(window_->bStop->isEnabled());
        // Pausing ends the request just as stopping does; the log differs in the reason alone.
        EXPECT_EQ(main_->ReceiveServidor->Lines(),
                  (QStringList{RequestLine(files_.BaseUrl() + "slow", local),
                               QString("09:05:07 - Falha no Download. Motivo: ") + c.reason, ""}));
    }
}

TEST_F(DownloadWindowTest, MonitorTextFollowsTheLocale) {
    struct Case {
        QLocale locale;
        const char* text;
    };
    const Case cases[] = {
        {QLocale(QLocale::Portuguese, QLocale::Brazil),
         "1.500 / 3.000 KB  -  1234,50 KB/s  -  01:02:05"},
        {QLocale(QLocale::English, QLocale::UnitedStates),
         "1,500 / 3,000 KB  -  1234.50 KB/s  -  01:02:05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QLocale::setDefault(c.locale);
        // A progress bar does not take a value beyond its maximum, so the range has to be set
        // before the monitor reports.
        window_->Gauge1->setMaximum(3072000);
        // The total comes first, then the bytes received: 3072000 / 1024 is 3000 KB and 1536000 /
        // 1024 is 1500 KB. 3725 seconds are 3600 + 120 + 5, shown as 01:02:05. The speed gets the
        // locale's decimal sign but no thousands separator.
        window_->HookMonitor(3072000, 1536000, 1234.5, 3725);
        EXPECT_EQ(window_->lConnectionInfo->text(), c.text);
        EXPECT_EQ(window_->Gauge1->value(), 1536000);
    }
    // All zeros, as before the first byte, must still give a complete line; the C locale is passed
    // in directly, whatever default the loop left.
    EXPECT_EQ(updater::DownloadProgressText(QLocale::c(), 0, 0, 0, 0),
              "0 / 0 KB  -  0.00 KB/s  -  00:00:00");
}

}  // namespace
