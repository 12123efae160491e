#pragma once

#include <memory>

#include "platform/ui/Form.h"
#include "platform/zip/ZipArchiver.h"

class QFileDialog;
class QLabel;
class QProgressBar;
class QTabWidget;
class QWidget;

namespace ui {
class TButton;
class TEdit;
}  // namespace ui

namespace updater {

// The ZIP window (form frmZipMain): unpacks a whole archive, single or split,
// into a folder; its second page packs files into one archive.
class TfrmZipMain : public ui::TForm {
  public:
    TfrmZipMain();
    ~TfrmZipMain() override;

    // Components, named as in the form; owned by the window.
    QTabWidget* PageControl1;
    QWidget* TabSheet1;  // "Create archive"
    QLabel* Label1;
    ui::TEdit* eSrcDir;
    ui::TButton* Button3;
    QLabel* Label2;
    ui::TEdit* eDstDir;
    ui::TButton* Button4;
    ui::TButton* btnSpanning;
    QWidget* TabSheet2;  // "Extract from archive"
    QLabel* Label3;
    ui::TEdit* eArcName;
    ui::TButton* Button5;
    QLabel* Label4;
    ui::TEdit* eUnpackDir;
    ui::TButton* Button6;
    ui::TButton* btnUnpack;
    QProgressBar* ProgressBar1;
    QFileDialog* OpenDialog1;
    QFileDialog* SaveDialog1;
    QFileDialog* FolderDialog1;  // Button6's folder choice, new folders allowed
    std::unique_ptr<zip::ZipArchiver> Archiver;

    void btnUnpackClick();
    void btnSpanningClick();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();

  private:
    void CreateComponents();
    void CreateDialogs();
    void LayOut();
    // Puts the dialog's choice into `edit`; a cancelled dialog changes nothing.
    static void ChooseInto(QFileDialog& dialog, ui::TEdit& edit);

    // Events are pumped during the archive's work, so a second press could
    // arrive while the archive is in use.
    bool busy_ = false;
};

extern TfrmZipMain* frmZipMain;

}  // namespace updater
