#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Form.h"
#include "updater/dbupdate/MaintenanceShutdown.h"

class QFileDialog;
class QGroupBox;
class QLabel;
class QProgressBar;
class QRadioButton;

namespace ui {
class TButton;
class TEdit;
class TMemo;
class TTimer;
}  // namespace ui

namespace dbc {
class TDBStructure;
class TIBDBExtract;
class TIBScriptExtract;
class TDBComparer;
class TIBSQLExec;
class TObject;
class TTableDataComparer;
}  // namespace dbc

namespace updater {

// The database update window (form FrmAtualizadorBanco_IBX): brings the
// structure of one Firebird database up to the reference script. Its first
// button runs the whole update of the database of the current row of the
// main window's local database list: backup, drop of the version table,
// both extractions, comparison, the change script saved and run, and the
// result into that row and the main window's log.
class TFrmAtualizadorBanco_IBX : public ui::TForm {
  public:
    // A parent owns the window; it stays a window of its own.
    explicit TFrmAtualizadorBanco_IBX(QWidget* owner = nullptr);
    ~TFrmAtualizadorBanco_IBX() override;

    // Components, named as in the form; owned by the window.
    QRadioButton* rbMasterFromDatabase;
    QRadioButton* rbMasterFromScript;
    QRadioButton* rbTargetFromDatabase;
    QRadioButton* rbTargetFromScript;
    ui::TEdit* fnDatabaseMaster;
    ui::TEdit* fnScriptMaster;
    ui::TEdit* fnDatabaseTarget;
    ui::TEdit* fnScriptTarget;
    ui::TButton* BtnSelDatabaseMaster;
    ui::TButton* BtnSelScriptMaster;
    ui::TButton* BtnSelDatabaseTarget;
    ui::TButton* BtnSelScriptTarget;
    QLabel* LabelMUser;
    QLabel* LabelTUser;
    QLabel* LabelMPswd;
    QLabel* LabelTPswd;
    ui::TEdit* EditMUser;
    ui::TEdit* EditTUser;
    ui::TEdit* EditMPswd;
    ui::TEdit* EditTPswd;
    ui::TButton* BtnExtract;
    ui::TButton* BtnCompare;
    ui::TButton* BtnUpdate;
    QLabel* Label3;
    QProgressBar* Gauge1;
    QProgressBar* Gauge2;
    ui::TMemo* MemoResult;
    ui::TMemo* MemoExtr;
    ui::TMemo* Erros;
    QFileDialog* OpenDialog1;
    ui::TTimer* TimerClose;

    // Schema components.
    std::unique_ptr<dbc::TDBStructure> DBStructure1;  // master
    std::unique_ptr<dbc::TDBStructure> DBStructure2;  // target
    std::unique_ptr<dbc::TIBSQLExec> IBSQLExec;
    std::unique_ptr<dbc::TIBDBExtract> IBDBExtract1;
    std::unique_ptr<dbc::TIBDBExtract> IBDBExtract2;
    std::unique_ptr<dbc::TIBScriptExtract> IBScriptExtract1;
    std::unique_ptr<dbc::TIBScriptExtract> IBScriptExtract2;
    std::unique_ptr<dbc::TDBComparer> DBComparer1;
    // Carried with its log and progress wired; nothing starts it.
    std::unique_ptr<dbc::TTableDataComparer> TableDataComparer;

    void FormCreate();
    void FormDestroy();
    void FormActivate();
    void rbFromClick();
    void BtnSelFileClick(ui::TButton* sender);
    void BtnExtractClick();
    void BtnCompareClick();
    void BtnUpdateClick();
    void LogNextLine(dbc::TObject* sender, const std::string& text);
    void ProgressUpdate(dbc::TObject* sender, int value, int maxValue);
    void IBSQLExecErrorMessage(dbc::TObject* sender, const std::string& text);
    void TableDataComparerProgressUpdateMaster(dbc::TObject* sender, int value, int maxValue);
    void TableDataComparerProgressUpdateTarget(dbc::TObject* sender, int value, int maxValue);
    void TimerCloseTimer();

    void dropaversao();
    bool ExtractMasterFromDatabase();
    bool ExtractTargetFromDatabase();
    bool ExtractMasterFromScript();
    bool ExtractTargetFromScript();
    // The full path of Atualiza.ini, beside the running executable.
    static std::string AtualizaIniPath();

    // 1 when the executor reported an error during the current script run.
    int ScriptErrorFlag = 0;

    // The version the reference script must declare, set by the database
    // step (the cloud's version); a script that declares another one is
    // refused before the database is touched. Unset: no check.
    std::optional<std::string> ExpectedVersion;

  private:
    void RunUpdate();
    // True when no other program is attached to the target; otherwise logs
    // them and refuses the run.
    bool NobodyElse();
    // Nobody else may get in while the run changes the database: it goes
    // into single-user maintenance for the updater. False (logged, the run
    // refused) when somebody is attached.
    bool KeepOthersOut();
    // The log lines of a refused run: the other programs attached, or the
    // reason the maintenance shutdown failed.
    void RefuseForOthers(const std::vector<TOtherAttachment>& others, const std::string& failure);
    // Brings a database that KeepOthersOut shut down online again.
    void LetOthersIn();
    // Closes every connection of the updater to the databases.
    void CloseOwnConnections();
    // Reads the target's server version and character set, which the master
    // is parsed with, without reading its structure.
    bool ReadTargetServerVersion();
    // True when the master declares ExpectedVersion; logs the refusal.
    bool MasterVersionAccepted();
    // The result line of a run that did not update the database.
    void NotUpdated(const std::string& reason);
    // Closes every connection of the updater to the target, puts
    // `backupFile` back in its place and logs the outcome; true when
    // restored.
    bool RestoreBackup(const std::string& backupFile, const std::string& why);
    // After the first change: the database goes back to the run's backup.
    void UndoRun(const std::string& why);
    void CreateComponents();
    void CreateSchemaComponents();
    void LayOut();
    // Runs the backup window for the current row; true when it completed.
    bool RunBackup();
    bool ExtractFromDatabase(bool master);
    bool ExtractFromScript(bool master);
    // True when the last comparison ran to its end.
    bool compareOk_ = false;
    // The backup of the current run, and whether the run changed the
    // database yet.
    std::string backupFile_;
    bool changed_ = false;
    // Whether the target is in the maintenance shutdown of this run.
    bool shutDown_ = false;
    // The version mark's statements start here in the executor's list.
    int versionMarkFrom_ = 0;
    // The last error a schema component reported.
    std::string lastError_;
};

extern TFrmAtualizadorBanco_IBX* FrmAtualizadorBanco_IBX;

// The schema library's error hook: appends the text to MemoExtr of the
// existing update window; dropped while none exists.
void AppendExtractLog(const std::string& text);

}  // namespace updater
