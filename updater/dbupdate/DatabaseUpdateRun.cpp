// The automatic run of the database update window and the routines it uses.
#include <QFileDialog>
#include <QRadioButton>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/fb/FbStatement.h"
#include "platform/shell/FileOperations.h"
#include "platform/shell/InstallPaths.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DataSet.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Memo.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timer.h"
#include "schema/compare/DBComparer.h"
#include "schema/connect/DBCConnectionIBX.h"
#include "schema/connect/IBDatabase.h"
#include "schema/execute/IBSQLExec.h"
#include "schema/extract/IBDBExtract.h"
#include "schema/extract/IBScriptExtract.h"
#include "schema/model/DBStructure.h"
#include "schema/model/Objs.h"
#include "updater/dbupdate/BackupWindow.h"
#include "updater/dbupdate/DataModuleIbx.h"
#include "updater/dbupdate/DatabaseRestore.h"
#include "updater/dbupdate/DatabaseUpdateWindow.h"
#include "updater/dbupdate/MainWindowLink.h"
#include "updater/dbupdate/MaintenanceShutdown.h"
#include "updater/dbupdate/UpdateJournal.h"
#include "updater/dbupdate/VersionMark.h"

namespace updater {

namespace {

TDataMdIbx& DataModule() {
    if (!DataMdIbx)
        throw std::runtime_error("The connection data module is not available");
    return *DataMdIbx;
}

// The current row of the main window's local database list gets `value`.
void SetAtualizado(const char* value) {
    ui::TClientDataSet* list = LocalDatabaseList();
    if (!list)
        return;
    list->Edit();
    list->FieldByName("Atualizado").SetAsString(value);
    list->Post();
}

std::string Target(const TFrmAtualizadorBanco_IBX& w) {
    return ui::ToStdString(w.fnDatabaseTarget->text());
}

// The server and the database path of the current row.
std::pair<std::string, std::string> RowServer() {
    ui::TClientDataSet* list = LocalDatabaseList();
    if (!list)
        throw std::runtime_error("The local database list is not available");
    return {list->FieldByName("ip").AsString(), list->FieldByName("endereco").AsString()};
}

// The configuration name of the current row, which names its journal.
std::string RowNome() {
    ui::TClientDataSet* list = LocalDatabaseList();
    if (!list)
        throw std::runtime_error("The local database list is not available");
    return list->FieldByName("nome").AsString();
}

}  // namespace

void TFrmAtualizadorBanco_IBX::BtnExtractClick() {
    // Whatever happens, the run ends with its result line, the database is
    // open to everyone again and the window closes itself, so the database
    // step goes on with the next database.
    try {
        RunUpdate();
    } catch (const std::exception& e) {
        NotUpdated(e.what());
        if (changed_)
            ui::Guard([&] { UndoRun(e.what()); });
    }
    ui::Guard([&] { LetOthersIn(); });
    BtnExtract->setEnabled(true);
    TimerClose->SetEnabled(true);
}

void TFrmAtualizadorBanco_IBX::RunUpdate() {
    MainWindowLog(
        " - Banco de dados não esta atualizado, mandando extrair o metadata do banco local... "
        "[FrmAtualizadorBanco_IBX.BtnExtractClick]");
    ui::ProcessPendingMessages();
    Erros->Clear();
    lastError_.clear();
    changed_ = false;
    const std::string nome = RowNome();
    if (!NobodyElse())
        return;
    // A run that never ended left its journal: its backup goes back first.
    if (const std::optional<TUpdateJournal> journal = TUpdateJournal::Read(nome);
        journal && journal->Database == Target(*this)) {
        MainWindowLog(" - A ATUALIZACAO DO BANCO DE DADOS: " + Target(*this) + " INICIADA EM " +
                      journal->StartTime + " NAO TERMINOU.");
        if (!KeepOthersOut())
            return;
        if (!RestoreBackup(journal->BackupFile, "")) {
            NotUpdated("o backup da atualização interrompida não foi restaurado");
            return;
        }
    }

    // The step's run reads the reference script before the backup, so a
    // script of another version costs nothing and leaves the database as
    // it was.
    const bool masterFirst =
        ExpectedVersion && rbMasterFromScript->isChecked() && rbTargetFromDatabase->isChecked();
    BtnExtract->setEnabled(false);
    bool masterOk = false;
    if (masterFirst) {
        masterOk = ReadTargetServerVersion() && ExtractMasterFromScript();
        if (!masterOk) {
            MemoExtr->Add("< Extracao concluida. >");
            NotUpdated(lastError_.empty() ? "o script de referência não foi lido" : lastError_);
            return;
        }
        if (!MasterVersionAccepted())
            return;
    }

    // The backup comes before any change, the drop of the version table
    // included: a database is never changed without one.
    MainWindowLog(" - Backup do Banco de Dados.");
    if (!RunBackup()) {
        MainWindowLog(" - O BACKUP DO BANCO DE DADOS: " + Target(*this) +
                      " FALHOU. O BANCO DE DADOS NAO FOI ATUALIZADO.");
        return;
    }
    // From here on nobody else gets in until the run ended; whoever came in
    // during the backup makes the run stop here.
    if (!KeepOthersOut())
        return;

    TUpdateJournal{Target(*this), backupFile_, ui::ToStdString(ui::Now().toString(Qt::ISODate))}
        .Write(nome);
    changed_ = true;
    dropaversao();

    bool targetOk = false;
    if (rbTargetFromDatabase->isChecked())
        targetOk = ExtractTargetFromDatabase();
    else if (rbTargetFromScript->isChecked())
        targetOk = ExtractTargetFromScript();
    if (!masterFirst) {
        if (rbMasterFromDatabase->isChecked())
            masterOk = ExtractMasterFromDatabase();
        else if (rbMasterFromScript->isChecked())
            masterOk = ExtractMasterFromScript();
    }
    BtnExtract->setEnabled(true);
    BtnCompare->setEnabled(true);
    MemoExtr->Add("< Extracao concluida. >");
    if (!targetOk || !masterOk) {
        const std::string reason = lastError_.empty() ? "a extração falhou" : lastError_;
        NotUpdated(reason);
        UndoRun(reason);
        return;
    }

    BtnCompare->Click();
    ui::ProcessPendingMessages();
    if (!compareOk_) {
        NotUpdated("a comparação falhou");
        UndoRun("a comparação falhou");
        return;
    }
    BtnUpdate->Click();
}

bool TFrmAtualizadorBanco_IBX::NobodyElse() {
    const auto [ip, path] = RowServer();
    CloseOwnConnections();
    const TDatabaseUse use = ReadDatabaseUse(ip, path);
    // Left in maintenance by a run that died: this run takes it over.
    if (use.SingleUser)
        shutDown_ = true;
    if (use.Others.empty())
        return true;
    RefuseForOthers(use.Others, "");
    return false;
}

bool TFrmAtualizadorBanco_IBX::KeepOthersOut() {
    if (shutDown_)
        return true;
    const auto [ip, path] = RowServer();
    CloseOwnConnections();
    try {
        ShutDownForUpdate(ip, path);
        shutDown_ = true;
        return true;
    } catch (const std::exception& e) {
        // Somebody came in since the look at the monitoring tables.
        RefuseForOthers(ReadDatabaseUse(ip, path).Others, e.what());
        return false;
    }
}

void TFrmAtualizadorBanco_IBX::RefuseForOthers(const std::vector<TOtherAttachment>& others,
                                               const std::string& failure) {
    for (const TOtherAttachment& other : others)
        MainWindowLog(" - O BANCO DE DADOS: " + Target(*this) +
                      " ESTA SENDO USADO POR OUTRO PROGRAMA: " + DescribeAttachment(other));
    NotUpdated(others.empty() ? "não foi possível reservá-lo para a atualização: " + failure
                              : "feche os programas que o usam e atualize de novo");
}

void TFrmAtualizadorBanco_IBX::LetOthersIn() {
    if (!shutDown_)
        return;
    const auto [ip, path] = RowServer();
    CloseOwnConnections();
    try {
        BringOnline(ip, path);
        shutDown_ = false;
    } catch (const std::exception& e) {
        MainWindowLog(" - O BANCO DE DADOS: " + Target(*this) +
                      " NAO VOLTOU A FICAR DISPONIVEL: " + e.what());
    }
}

bool TFrmAtualizadorBanco_IBX::ReadTargetServerVersion() {
    TDataMdIbx& dm = DataModule();
    try {
        // The script is read in the target's terms: its character set too,
        // so that SET NAMES is converted and a set the script names stays.
        dm.DBCConnection2->SetConnected(true);
        DBStructure2->Objs()->IBServerOptions.AssignDatabaseFacts(
            dm.DBCConnection2->IBServerOptions);
        dm.DBCConnection2->SetConnected(false);
    } catch (const std::exception& e) {
        lastError_ = e.what();
        MemoExtr->Add("Error: " + lastError_);
        dm.IBDatabase2->Disconnect();
        return false;
    }
    return true;
}

bool TFrmAtualizadorBanco_IBX::MasterVersionAccepted() {
    const std::optional<std::string> declared = DeclaredVersion(*DBStructure1);
    if (declared == ExpectedVersion)
        return true;
    MainWindowLog(" - O SCRIPT DE REFERENCIA DECLARA A VERSAO [" + declared.value_or("") +
                  "] E A NUVEM A VERSAO [" + ExpectedVersion.value_or("") +
                  "]. O BANCO DE DADOS: " + Target(*this) + " NAO FOI ALTERADO.");
    return false;
}

void TFrmAtualizadorBanco_IBX::NotUpdated(const std::string& reason) {
    MainWindowLog(" - O BANCO DE DADOS: " + Target(*this) + " NAO FOI ATUALIZADO: " + reason);
}

void TFrmAtualizadorBanco_IBX::CloseOwnConnections() {
    for (auto close : std::initializer_list<std::function<void()>>{
             [] { DataModule().DBCConnection1->SetConnected(false); },
             [] { DataModule().DBCConnection2->SetConnected(false); },
             [] { DataModule().IBDatabase1->Disconnect(); },
             [] { DataModule().IBDatabase2->Disconnect(); },
             [] {
                 if (dbc::TIBDatabase* db = MainWindowDatabase())
                     db->Disconnect();
             }}) {
        try {
            close();
        } catch (const std::exception&) {
        }
    }
}

bool TFrmAtualizadorBanco_IBX::RestoreBackup(const std::string& backupFile,
                                             const std::string& why) {
    // The restored file replaces the database: nothing of ours may hold it.
    CloseOwnConnections();
    const auto [ip, path] = RowServer();
    const std::string reason = RestoreDatabase(ip, path, backupFile);
    if (!reason.empty()) {
        MainWindowLog(" - A RESTAURACAO DO BANCO DE DADOS: " + Target(*this) +
                      " FALHOU: " + reason + " O BACKUP ESTA EM: " + backupFile);
        return false;
    }
    shutDown_ = false;  // the restored database is online
    TUpdateJournal::Remove(RowNome());
    MainWindowLog(" - O BANCO DE DADOS: " + Target(*this) + " FOI RESTAURADO DO BACKUP " +
                  backupFile + (why.empty() ? std::string(".") : " (" + why + ")."));
    return true;
}

void TFrmAtualizadorBanco_IBX::UndoRun(const std::string& why) {
    SetAtualizado("NAO");
    RestoreBackup(backupFile_, "a atualização falhou: " + why);
    changed_ = false;
}

bool TFrmAtualizadorBanco_IBX::RunBackup() {
    // The backup window backs up the current row of the local database list.
    auto backup = std::make_unique<TFrmBackupInterno>();
    backup->ShowModal();
    const bool done = backup->BackupDone();
    backupFile_ = ui::ToStdString(backup->SDArquBack->selectedFiles().value(0));
    backup.reset();
    return done;
}

void TFrmAtualizadorBanco_IBX::dropaversao() {
    dbc::TIBDatabase* db = MainWindowDatabase();
    if (!db)
        throw std::runtime_error("The main window's database is not available");
    db->Disconnect();
    db->SetDatabaseName(Target(*this));
    db->Connect();  // not guarded: a target that cannot be reached ends the run
    try {
        fb::Statement query(db->Handle());
        query.Prepare("drop table versao");
        query.Execute();
        MainWindowLog(
            " - Banco de dados não esta atualizado, Dropando Tabela \"Versao\" do banco de dados "
            "local... [FrmAtualizadorBanco_IBX..dropaversao]");
    } catch (const std::exception&) {
        MainWindowLog(
            " - Erro Dropando Tabela \"Versao\" do banco de dados local... "
            "[FrmAtualizadorBanco_IBX..dropaversao]");
    }
    db->Disconnect();  // commits the drop
}

bool TFrmAtualizadorBanco_IBX::ExtractMasterFromDatabase() {
    return ExtractFromDatabase(true);
}

bool TFrmAtualizadorBanco_IBX::ExtractTargetFromDatabase() {
    return ExtractFromDatabase(false);
}

bool TFrmAtualizadorBanco_IBX::ExtractFromDatabase(bool master) {
    TDataMdIbx& dm = DataModule();
    dbc::TDBCConnectionIBX& connection = master ? *dm.DBCConnection1 : *dm.DBCConnection2;
    dbc::TIBDatabase& database = master ? *dm.IBDatabase1 : *dm.IBDatabase2;
    dbc::TDBStructure& structure = master ? *DBStructure1 : *DBStructure2;
    dbc::TIBDBExtract& extract = master ? *IBDBExtract1 : *IBDBExtract2;
    try {
        connection.SetConnected(true);
    } catch (const std::exception& e) {
        ui::ShowMessage(std::string(e.what()));
        MemoExtr->Add("Error: " + std::string(e.what()));
        database.Disconnect();
        return false;
    }
    MemoExtr->Add("Database: " + database.DatabaseName() + " open.");
    structure.Clear();
    const bool ok = extract.ExtractDatabase() && !extract.LastRunFailed();
    connection.SetConnected(false);
    return ok;
}

bool TFrmAtualizadorBanco_IBX::ExtractMasterFromScript() {
    return ExtractFromScript(true);
}

bool TFrmAtualizadorBanco_IBX::ExtractTargetFromScript() {
    return ExtractFromScript(false);
}

bool TFrmAtualizadorBanco_IBX::ExtractFromScript(bool master) {
    dbc::TIBScriptExtract& extract = master ? *IBScriptExtract1 : *IBScriptExtract2;
    dbc::TDBStructure& structure = master ? *DBStructure1 : *DBStructure2;
    const dbc::TDBStructure& other = master ? *DBStructure2 : *DBStructure1;
    const bool otherFromDatabase =
        master ? rbTargetFromDatabase->isChecked() : rbMasterFromDatabase->isChecked();
    structure.Clear();
    // The script is read with the keywords and forms of the server the
    // other side was read from, its texts in that database's character set.
    if (otherFromDatabase) {
        structure.Objs()->IBServerOptions.SQLServerVersion =
            other.Objs()->IBServerOptions.SQLServerVersion;
        structure.Objs()->IBServerOptions.SetDBCharSet(other.Objs()->IBServerOptions.DBCharSet());
    }
    extract.SetScriptFileName(ui::ToStdString((master ? fnScriptMaster : fnScriptTarget)->text()));
    return extract.ExtractDatabase() && !extract.LastRunFailed();
}

void TFrmAtualizadorBanco_IBX::BtnCompareClick() {
    MemoResult->Clear();
    BtnCompare->setEnabled(false);
    compareOk_ = false;
    try {
        if (!DBComparer1->Compare()) {
            std::string reasons;
            for (std::size_t i = 0; i < DBComparer1->Messages.Count(); ++i)
                reasons += (i ? "\n" : "") + DBComparer1->Messages.Items(i).Text;
            throw std::runtime_error(reasons.empty() ? "The comparison failed" : reasons);
        }
        versionMarkFrom_ = MoveVersionMarkLast(*DBComparer1->SQLExec());
        std::vector<std::string> lines;
        DBComparer1->SQLExec()->GetScript(lines, true);
        MemoResult->BeginUpdate();
        for (const std::string& line : lines)
            MemoResult->Add(line);
        MemoResult->EndUpdate();
        compareOk_ = true;
    } catch (const std::exception& e) {
        ui::ShowMessage(std::string(e.what()));
        MemoResult->Add("Error: " + std::string(e.what()));
    }
    MemoExtr->Add("< Compare finished. >");
    BtnCompare->setEnabled(true);
    BtnUpdate->setEnabled(true);
}

void TFrmAtualizadorBanco_IBX::BtnUpdateClick() {
    ScriptErrorFlag = 0;
    {
        // The rendered script shows the CONNECT password masked.
        // A new file in its place: the last run's may be another user's.
        std::string text;
        for (const QString& line : MemoResult->Lines())
            text += ui::ToStdString(line) + "\r\n";
        shell::WriteNewFile(shell::InstallPath("UPDATE_SQL.TXT"), text, 0644);
    }
    // The version mark runs only after every other statement succeeded: a
    // run that dies or fails is never taken for a finished one.
    IBSQLExec->OnBeforeStatementExecute = [this](dbc::TObject*, int index) {
        if (index >= versionMarkFrom_ && (IBSQLExec->ErrorCount > 0 || ScriptErrorFlag))
            IBSQLExec->Statements(index)->Done = true;
    };
    const bool ran = IBSQLExec->ExecuteScript();
    IBSQLExec->OnBeforeStatementExecute = nullptr;
    // A run that reports failure without an error message is no success.
    if (!ran || IBSQLExec->ErrorCount > 0)
        ScriptErrorFlag = 1;
    if (ScriptErrorFlag == 0) {
        SetAtualizado("SIM");
        TUpdateJournal::Remove(RowNome());
        changed_ = false;
        MainWindowLog(" - BANCO DE DADOS: " + Target(*this) + " - ATUALIZADO COM SUCESSO!");
    } else {
        BtnCompare->setEnabled(false);
        BtnUpdate->setEnabled(false);
        MainWindowLog(" - ERRO NA ATUALIZACAO DO BANCO DE DADOS: " + Target(*this) +
                      " ==== " + ui::ToStdString(Erros->Text()));
        if (changed_)
            UndoRun("erro no script de alteração");
        else
            SetAtualizado("ERRO NA ATUALIZACAO");
    }
    TimerClose->SetEnabled(true);
}

}  // namespace updater
