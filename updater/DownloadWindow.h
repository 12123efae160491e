#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/HttpDownload.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QProgressBar;

namespace ui {
class TButton;
class TEdit;
}  // namespace ui

namespace updater {

// The download window (form FFRMDOWNLOAD): fetches one file over HTTP per
// press of bDownload, shows its progress and judges the result into
// DownloadOk / DownloadExpectedSize of the main window's unit.
class TFFRMDOWNLOAD : public ui::TForm {
  public:
    TFFRMDOWNLOAD();
    ~TFFRMDOWNLOAD() override;

    // Components, named as in the form; owned by the window.
    QLabel* Label1;
    ui::TEdit* EdURL;
    QLabel* Label2;
    ui::TEdit* EDITDEST;
    ui::TButton* bDownload;
    ui::TButton* bPause;
    ui::TButton* bStop;
    QProgressBar* Gauge1;
    QCheckBox* CheckBox1;
    QLabel* lConnectionInfo;
    std::unique_ptr<net::HttpDownload> fACBrDownload;
    // Why the last transfer did not bring its file, in the log's words;
    // empty after a success.
    std::string FailureReason;

    void bDownloadClick();
    void bPauseClick();
    void bStopClick();
    void fACBrDownloadBeforeDownload();
    void fACBrDownloadAfterDownload();
    void HookStatus(net::SocketReason reason, std::int64_t total, std::int64_t received);
    void HookMonitor(std::int64_t total, std::int64_t received, double averageKBps,
                     std::int64_t seconds);

  private:
    void CreateComponents();
    void LayOut();
};

extern TFFRMDOWNLOAD* FFRMDOWNLOAD;

// The size the next transfer is expected to have (from the cloud row), -1
// when none is known; the transfer is bounded by it plus a margin. Used by
// the next press of bDownload and reset by it.
extern std::int64_t DownloadSizeHint;

// Why the component's last transfer failed, in the log's words; empty when
// it succeeded.
std::string DownloadFailureText(const net::HttpDownload& download);

// The progress line of the monitor event: kilobytes received and total
// ("###,###,##0"), the speed ("0.00 KB/s") and hh:mm:ss, with the separators
// of `locale`.
QString DownloadProgressText(const QLocale& locale, std::int64_t total, std::int64_t received,
                             double averageKBps, std::int64_t seconds);

}  // namespace updater
