/*
 * Runs one transfer at a time through the HTTP component and shows its course in the gauge and the
 * info line. bDownloadClick fills the component from the edits, the settings and DownloadSizeHint,
 * then starts it; the component reports back through the four handlers hooked up in
 * CreateComponents. HookStatus stores the announced size in DownloadExpectedSize, and
 * fACBrDownloadAfterDownload compares the file on disk with it to set DownloadOk and
 * FailureReason. Pause and Stop merely change the component's Status, which the handlers read to
 * tell an interrupted transfer from a completed one.
 */
#include "updater/DownloadWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "platform/shell/NoCasePath.h"
#include "platform/shell/Settings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Text.h"
#include "updater/MainWindow.h"
#include "updater/routines/FileRoutines.h"

namespace updater {

TFFRMDOWNLOAD* FFRMDOWNLOAD = nullptr;
// Holds for one press only: bDownloadClick takes the value and puts -1 back.
std::int64_t DownloadSizeHint = -1;

namespace {

// The file server's base address when `url` lies below the one of the main
// window; else empty, and the signature binds the whole path of the URL.
std::string ServerBase(const std::string& url) {
    if (!FRMFTP)
        return {};
    const std::string host = ui::ToStdString(FRMFTP->EditHost->text());
    // rfind with position 0 tests only the beginning of the URL, so this is a prefix check. An
    // empty host is excluded because it would match every URL.
    return !host.empty() && url.rfind(host, 0) == 0 ? host : std::string();
}

// The fixed cap of a transfer without a known size; the setting may raise it.
std::int64_t SizeCap() {
    // The shift turns megabytes into bytes: 3 becomes 3145728. Because of the maximum below, a
    // setting under the default cap has no effect.
    const std::int64_t configured = shell::Settings::Current().MaxDownloadMegabytes << 20;
    return std::max(net::HttpDownload::kDefaultSizeCap, configured);
}

// The gauge counts in int; larger byte counts are clamped.
int GaugeValue(std::int64_t bytes) {
    // Above 2147483647 bytes the gauge stands still at its limit; only the display is affected,
    // not the byte counts.
    return static_cast<int>(std::clamp<std::int64_t>(bytes, 0, INT_MAX));
}

// A whole number with the locale's thousands separators, rounded half away
// from zero as a float format does.
QString GroupedKilobytes(const QLocale& locale, std::int64_t bytes) {
    // 1536 bytes are 1.5 KB and show as 2; 1500 bytes are about 1.46 KB and show as 1.
    return locale.toString(
        static_cast<qlonglong>(std::llround(static_cast<double>(bytes) / 1024.0)));
}

}  // namespace

// The text is empty for F::None, and fACBrDownloadAfterDownload relies on that to notice a failure
// the component itself did not report.
std::string DownloadFailureText(const net::HttpDownload& d) {
    using F = net::DownloadFailure;
    const std::string detail = " (" + d.ErrorText() + ")";
    switch (d.Failure()) {
        case F::None:
            return {};
        case F::Stopped:
            return "interrompido pelo usuário";
        case F::Paused:
            return "pausado pelo usuário";
        case F::HandlerRaised:
            return "erro na janela de download";
        case F::LocalFile:
            return "erro no arquivo local" + detail;
        case F::OutsideServer:
            return "endereço fora do servidor de arquivos";
        case F::HttpStatus:
            return "o servidor respondeu HTTP " + std::to_string(d.ResultCode());
        case F::TimedOut:
            return "tempo esgotado" + detail;
        case F::Network:
            return "erro de rede" + detail;
        case F::NoSize:
            return "o servidor não informou o tamanho";
        case F::Incomplete:
            return "recebidos " + std::to_string(d.ReceivedBytes()) + " de " +
                   std::to_string(d.AnnouncedSize()) + " bytes";
        case F::TooLarge:
            // FailureBound() is read according to the failure: here it is the size limit, for
            // NoRoom the space to be kept in reserve.
            return "tamanho acima do limite de " + std::to_string(d.FailureBound()) + " bytes";
        case F::NoRoom:
            return "espaço livre insuficiente no disco (reserva de " +
                   std::to_string(d.FailureBound()) + " bytes)";
        case F::SignatureMissing:
            return "assinatura ausente";
        case F::SignatureInvalid:
            return "assinatura inválida";
        case F::KeyUnusable:
            return "chave pública UpdatePublicKey ausente ou inválida";
    }
    // Reached only by a failure value without a case above; a new one shows the component's own
    // text until it gets its case.
    return d.ErrorText();
}

QString DownloadProgressText(const QLocale& locale, std::int64_t total, std::int64_t received,
                             double averageKBps, std::int64_t seconds) {
    // Only the speed loses its group separators; the kilobyte counts keep them. With a Brazilian
    // locale 1234.5 reads 1234,50 here.
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // 3725 seconds split into 1, 2 and 5 and print as 01:02:05. Hours are not wrapped at 24, and
    // %.2d sets a minimum of two digits, so 100 hours print in full.
    const auto h = static_cast<int>(seconds / 3600);
    const auto m = static_cast<int>((seconds / 60) % 60);
    const auto s = static_cast<int>(seconds % 60);
    return GroupedKilobytes(locale, received) + QStringLiteral(" / ") +
           GroupedKilobytes(locale, total) + QStringLiteral(" KB  -  ") +
           plain.toString(averageKBps, 'f', 2) + QStringLiteral(" KB/s") + QStringLiteral("  -  ") +
           QString::asprintf("%.2d:%.2d:%.2d", h, m, s);
}

TFFRMDOWNLOAD::TFFRMDOWNLOAD() : ui::TForm(QStringLiteral("FFRMDOWNLOAD")) {
    FFRMDOWNLOAD = this;
    SetCaption(QStringLiteral("Gerenciador de Downloads - Travendel - ZIP 5.0"));
    SetDialogClientSize(636, 211);
    CreateComponents();
    LayOut();
}

TFFRMDOWNLOAD::~TFFRMDOWNLOAD() {
    if (FFRMDOWNLOAD == this)
        FFRMDOWNLOAD = nullptr;
}

void TFFRMDOWNLOAD::CreateComponents() {
    Label1 = new QLabel(QStringLiteral("URL Download"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    EdURL = new ui::TEdit(this, "EdURL");
    EdURL->setReadOnly(true);
    Label2 = new QLabel(QStringLiteral("Nome Arquivo a baixar"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    EDITDEST = new ui::TEdit(this, "EDITDEST");
    EDITDEST->setReadOnly(true);

    bDownload = new ui::TButton(this, "bDownload", QStringLiteral("Download"));
    bDownload->OnClick = [this] { bDownloadClick(); };
    bPause = new ui::TButton(this, "bPause", QStringLiteral("Pause"));
    // Pause and Stop are enabled by HookStatus once connected, and disabled again when the socket
    // closes.
    bPause->setEnabled(false);
    bPause->OnClick = [this] { bPauseClick(); };
    bStop = new ui::TButton(this, "bStop", QStringLiteral("Stop"));
    bStop->setEnabled(false);
    bStop->OnClick = [this] { bStopClick(); };

    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    CheckBox1 = new QCheckBox(QStringLiteral("Fechar após download"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    lConnectionInfo = new QLabel(QStringLiteral("Connection Info"), this);
    lConnectionInfo->setObjectName(QStringLiteral("lConnectionInfo"));
    lConnectionInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    fACBrDownload = std::make_unique<net::HttpDownload>();
    // A starting value only; bDownloadClick sets 65536 before each transfer.
    fACBrDownload->ReceiveBufferSize = 0;
    fACBrDownload->ProxyTimeOutMs = 90000;
    fACBrDownload->FtpTimeOutMs = 300000;
    // The handlers capture the window itself. The component belongs to the window and is destroyed
    // with it, so it does not outlive what they point to.
    fACBrDownload->OnBeforeDownload = [this] { fACBrDownloadBeforeDownload(); };
    fACBrDownload->OnAfterDownload = [this] { fACBrDownloadAfterDownload(); };
    fACBrDownload->OnHookStatus = [this](net::SocketReason reason, std::int64_t total,
                                         std::int64_t received) {
        HookStatus(reason, total, received);
    };
    fACBrDownload->OnHookMonitor = [this](std::int64_t total, std::int64_t received,
                                          double averageKBps, std::int64_t seconds) {
        HookMonitor(total, received, averageKBps, seconds);
    };
}

// Fixed positions for the client width of 636: the wide controls start at 8 and span 620, ending
// at 628, which leaves 8 on the right as well. A change of the dialog size needs new numbers here.
void TFFRMDOWNLOAD::LayOut() {
    Label1->setGeometry(8, 6, 300, 16);
    EdURL->setGeometry(8, 22, 620, 24);
    Label2->setGeometry(8, 50, 300, 16);
    EDITDEST->setGeometry(8, 66, 620, 24);
    bDownload->setGeometry(8, 100, 90, 28);
    bPause->setGeometry(104, 100, 90, 28);
    bStop->setGeometry(200, 100, 90, 28);
    CheckBox1->setGeometry(440, 104, 188, 22);
    Gauge1->setGeometry(8, 138, 620, 22);
    lConnectionInfo->setGeometry(8, 170, 620, 24);
}

void TFFRMDOWNLOAD::bDownloadClick() {
    // Disabled before the messages are pumped below, so a second click already waiting in the
    // queue cannot start another transfer inside this one.
    bDownload->setEnabled(false);
    net::HttpDownload& d = *fACBrDownload;
    d.ReceiveBufferSize = 65536;
    d.Protocol = net::DownloadProtocol::Http;
    d.LocalFileName = ui::ToStdString(EDITDEST->text());
    d.Url = ui::ToStdString(EdURL->text());
    // Derived from the URL just set, so it must follow that assignment.
    d.BaseAddress = ServerBase(d.Url);
    d.PublicKey = shell::Settings::Current().UpdatePublicKey;
    d.SizeCap = SizeCap();
    // Taken and reset in one step, so a later transfer without a hint of its own does not inherit
    // this size.
    d.ExpectedSize = std::exchange(DownloadSizeHint, -1);
    ui::ProcessPendingMessages();
    d.Start();
}

void TFFRMDOWNLOAD::bPauseClick() {
    fACBrDownload->Status = net::DownloadStatus::Pause;
}

void TFFRMDOWNLOAD::bStopClick() {
    fACBrDownload->Status = net::DownloadStatus::Stop;
}

void TFFRMDOWNLOAD::fACBrDownloadBeforeDownload() {
    // Cleared at the start so that the verdict of the previous file cannot pass for this one's.
    DownloadOk = false;
    FailureReason.clear();
}

void TFFRMDOWNLOAD::fACBrDownloadAfterDownload() {
    const std::string target = ui::ToStdString(EDITDEST->text());
    const net::DownloadStatus status = fACBrDownload->Status;
    // DownloadOk needs all of these: the file exists, Status is still Downloading, the size on
    // disk equals DownloadExpectedSize, and the component succeeded. A file left at the target
    // after Pause or Stop therefore does not count.
    if (!shell::FileExists(target))
        DownloadOk = false;
    else if (status == net::DownloadStatus::Downloading)
        // The component renames a file into place only after its signature
        // was verified (an unverified one is deleted): Succeeded() is that
        // check.
        DownloadOk =
            routines::TamArquivo(target) == DownloadExpectedSize && fACBrDownload->Succeeded();
    else
        DownloadOk = false;
    if (!DownloadOk) {
        FailureReason = DownloadFailureText(*fACBrDownload);
        if (FailureReason.empty())  // the component's file, but not the size announced
            FailureReason = "tamanho diferente do anunciado";
    }
    // After Pause or Stop the window stays open whatever the check box says, and HookStatus
    // restores the button when the socket closes.
    if (status == net::DownloadStatus::Downloading) {
        bDownload->setEnabled(true);
        // Only a completed transfer hides the window; after a failure it
        // stays visible.
        if (DownloadOk && CheckBox1->isChecked())
            close();
    }
}

void TFFRMDOWNLOAD::HookStatus(net::SocketReason reason, std::int64_t total,
                               std::int64_t received) {
    const net::DownloadStatus status = fACBrDownload->Status;
    switch (reason) {
        case net::SocketReason::SocketClosed:
            // Stop empties the gauge, while Pause leaves it where the transfer halted. Any other
            // close keeps both gauge and text.
            if (status == net::DownloadStatus::Stop) {
                Gauge1->setValue(0);
                lConnectionInfo->setText(QStringLiteral("Download Encerrado..."));
            } else if (status == net::DownloadStatus::Pause) {
                lConnectionInfo->setText(QStringLiteral("Download Pausado..."));
            }
            bDownload->setEnabled(true);
            bPause->setEnabled(false);
            bStop->setEnabled(false);
            break;
        case net::SocketReason::Connected:
            Gauge1->setValue(0);
            bDownload->setEnabled(false);
            bPause->setEnabled(true);
            bStop->setEnabled(true);
            break;
        case net::SocketReason::BytesRead:
            // Kept for the size comparison in fACBrDownloadAfterDownload.
            DownloadExpectedSize = static_cast<std::int32_t>(total);
            // The maximum has to come first: QProgressBar ignores a value outside its range, so a
            // count above the old maximum would be lost.
            Gauge1->setMaximum(GaugeValue(total));
            Gauge1->setValue(GaugeValue(received));
            break;
    }
    // Lets the window repaint and delivers clicks on Pause and Stop while a transfer is reporting.
    ui::ProcessPendingMessages();
}

void TFFRMDOWNLOAD::HookMonitor(std::int64_t total, std::int64_t received, double averageKBps,
                                std::int64_t seconds) {
    // Uses the maximum HookStatus set from the total; this handler does not set the range itself.
    Gauge1->setValue(GaugeValue(received));
    lConnectionInfo->setText(
        DownloadProgressText(QLocale(), total, received, averageKBps, seconds));
    ui::ProcessPendingMessages();
}

}  // namespace updater
