// The database step: reference script, then every out-of-date database.

#include <QRadioButton>
#include "platform/shell/FileOperations.h"
#include "platform/shell/GroupAccess.h"
#include "platform/shell/InstallPaths.h"
#include "platform/shell/NoCasePath.h"

#include "platform/ui/Button.h"
#include "platform/ui/DataSet.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Text.h"
#include "updater/DownloadWindow.h"
#include "updater/MainWindow.h"
#include "updater/UpdateRun.h"
#include "updater/dbupdate/DatabaseUpdateWindow.h"
#include "updater/dbupdate/UpdateJournal.h"
#include "updater/routines/FileRoutines.h"

namespace updater {

namespace {

const char kArchiveName[] = "METADATA1.ZIP";
const char kScriptName[] = "METADATA1.TXT";

// An empty text counts as blank too; tabs and line breaks do not.
bool IsBlank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

// Fetches and unpacks the reference script, checks the archive, then goes through ClientDataSet1
// once and leaves a mark in Atualizado for each row. CloudMetadataSize and CloudVersion must
// already hold the cloud's values, because both the size check and the choice of databases rest on
// them.
void TFRMFTP::atualizabancos() {
    DeleteQuietly(shell::InstallPath(kScriptName));
    DeleteQuietly(shell::InstallPath("NET_METADATA1.TXT"));
    Log(" - Atualização do Banco de Dados.");
    const std::string workFolder = shell::UpdateDir();
    const std::string archive = shell::JoinPath(workFolder, kArchiveName);
    // Removed before the download, so that a failed fetch or unpacking does not leave an earlier
    // run's script to be applied.
    DeleteQuietly(shell::JoinPath(workFolder, kScriptName));
    DeleteQuietly(archive);

    // Run alone, the step may find no work folder yet.
    shell::ForceFolders(workFolder);
    BaseUrl = ui::ToStdString(EditHost->text()) + "/files/ultimaatualizacao/";
    DownloadSizeHint = CloudMetadataSize;  // bounds the transfer
    BAIXAARQUIVO("metadata1.zip", archive, true);
    // Withdrawn at once, so this archive's size does not bound the next download.
    DownloadSizeHint = -1;
    descompactaarquivozip(archive, workFolder);

    const std::int32_t archiveSize = routines::TamArquivo(archive);
    // The result of BAIXAARQUIVO is not used, so this comparison decides whether the step goes on.
    // With 5000 in the cloud and 4200 on disk it ends here, before any row is touched.
    if (archiveSize != CloudMetadataSize) {
        Log(" - TAMANHO DO ARQUIVO [" + archive +
            "] não corresponde ao tamanho informado na nuvem. Impossível continuar a "
            "atualização. Nuvem: [" +
            std::to_string(CloudMetadataSize) + "] Arquivo em disco: [" +
            std::to_string(archiveSize) + "]");
        return;
    }
    Log(" - Chamando atualizador e mandando comparar as duas estruturas...");

    ui::TClientDataSet& databases = *ClientDataSet1;
    databases.First();
    while (!databases.Eof()) {
        const std::string versao = databases.FieldByName("Versao").AsString();
        // A journal means a run that never ended, whatever VERSAO says.
        const bool unfinished =
            TUpdateJournal::Read(databases.FieldByName("Nome").AsString()).has_value();
        // A connected database needs only one of the three reasons. With CloudVersion 10.5, a row
        // at 10.4 is updated, and so is a row at 10.5 that still has a journal. The blank test
        // matters when CloudVersion is empty as well, since the two texts would then be equal.
        const bool needsUpdate = databases.FieldByName("Conectou").AsString() == Sim &&
                                 (versao != CloudVersion || IsBlank(versao) || unfinished);
        if (needsUpdate) {
            Log(" - Banco de dados não esta atualizado, criando interface do atualizador... "
                "[FrmAtualizadorBanco_IBX]");
            // Marked NAO and posted before the run, so a run that breaks off does not leave the
            // row looking updated.
            databases.Edit();
            databases.FieldByName("Atualizado").SetAsString(Nao);
            databases.Post();
            // The window's first button runs the whole update of this row
            // and ends with its result line, whatever happens.
            if (!FrmAtualizadorBanco_IBX)
                new TFrmAtualizadorBanco_IBX(this);
            TFrmAtualizadorBanco_IBX& window = *FrmAtualizadorBanco_IBX;
            window.rbMasterFromScript->setChecked(true);
            // Setting a radio button from code does not emit Qt's clicked signal, so its handler
            // is called directly.
            window.rbFromClick();
            window.fnScriptMaster->setText(ui::ToQString(shell::JoinPath(workFolder, kScriptName)));
            window.ExpectedVersion = CloudVersion;
            // Joined in Firebird's host:path form: server1 and /dados/x.fdb give
            // server1:/dados/x.fdb.
            window.fnDatabaseTarget->setText(
                ui::ToQString(databases.FieldByName("Ip").AsString() + ":" +
                              databases.FieldByName("Endereco").AsString()));
            window.Show();
            // The script, expected version and target have to be filled in before this click,
            // which starts the run.
            window.BtnExtract->Click();
            // Deleted even if it existed before this step, so no field or state of this run
            // carries over to the next database.
            delete &window;
        } else if (databases.FieldByName("Conectou").AsString() != Sim) {
            // Never reached: neither checked nor updated.
            Log(" - O BANCO DE DADOS: " + databases.FieldByName("Ip").AsString() + ":" +
                databases.FieldByName("Endereco").AsString() +
                " NAO FOI ATUALIZADO: não foi possível conectar.");
            databases.Edit();
            databases.FieldByName("Atualizado").SetAsString(Nao);
            databases.Post();
        } else {
            // Reached only by a connected row whose version is not blank, equals CloudVersion and
            // has no journal.
            Log(" - Não é necessário atualizar o banco de dados");
            databases.Edit();
            databases.FieldByName("Atualizado").SetAsString(Sim);
            databases.Post();
        }
        databases.Next();
    }
    Log(" - Desconectado do Servidor.");
}

void TFRMFTP::BitBtn2Click() {
    // Held until the handler returns, so it spans the whole database step; if it did not start,
    // nothing is done.
    TUpdateRun run;
    if (!run.Started())
        return;
    ReadyForDatabaseUpdate = 1;
    atualizabancos();
}

}  // namespace updater
