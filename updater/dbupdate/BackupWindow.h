#pragma once

#include <QString>
#include <string>

#include "platform/ui/Form.h"

class QCheckBox;
class QFileDialog;

namespace ui {
class TButton;
class TMemo;
class TTimer;
}  // namespace ui

namespace updater {

class TIBBackupService;

// The backup window (form FrmBackupInterno): one second after it is created
// it backs up the database of the current row of the main window's local
// database list through the server's backup service, with the file streamed
// to this program, which writes it into the BACKUP folder of the
// installation; it shows the progress and closes itself one
// second after a successful backup. After a failure it stays open until the
// user closes it.
class TFrmBackupInterno : public ui::TForm {
  public:
    TFrmBackupInterno();
    ~TFrmBackupInterno() override;

    // Components, named as in the form; owned by the window.
    ui::TMemo* Memo1;
    ui::TButton* BTGeraBack;
    ui::TButton* btnfechar;
    QCheckBox* CBIgnoChec;
    QCheckBox* CBIgnoLimb;
    QCheckBox* CBRecoLixo;
    QCheckBox* CBTran;
    QCheckBox* CBDetalhes;
    QFileDialog* SDArquBack;  // never shown; holds the backup file name
    TIBBackupService* IBBackupService1;
    ui::TTimer* Timer1;
    ui::TTimer* TimerClose;

    void FormCreate();
    void Timer1Timer();
    void BTGeraBackClick();
    void TimerCloseTimer();
    void btnfecharClick();
    // Esc closes the window; a handled key is set to 0.
    void FormKeyDown(int& key);

    // True once the last backup of this window ran to its end. Whoever opened
    // the window reads it before freeing the window: a database is never
    // changed without a backup.
    bool BackupDone() const { return backupDone_; }

  protected:
    // Keys reach the window before its controls, so Esc works anywhere.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void CreateComponents();
    void LayOut();
    void AddAdvice();
    // The backup file for the configuration file `nome` at the clock's now.
    static std::string BackupFileName(const std::string& nome);
    // Keys of the window before its controls: FormKeyDown, then Enter for the
    // default button. True when the key was used.
    bool WindowKey(int key);

    bool backupDone_ = false;
    bool running_ = false;
};

extern TFrmBackupInterno* FrmBackupInterno;

// The characters "0" to "9" of `text`, in order.
QString somenteNumero(const QString& text);

}  // namespace updater
