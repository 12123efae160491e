// The update button: client files, volumes, executable swap, shortcuts,
// database step, launcher.
#include <optional>

#include "platform/shell/FileInUse.h"
#include "platform/shell/FileOperations.h"
#include "platform/shell/GroupAccess.h"
#include "platform/shell/InstallPaths.h"
#include "platform/shell/NoCasePath.h"
#include "platform/shell/Process.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataSet.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Text.h"
#include "updater/ExecutableSwap.h"
#include "updater/MainWindow.h"
#include "updater/UpdateRun.h"
#include "updater/routines/CreateShortcut.h"
#include "updater/routines/FileRoutines.h"

namespace updater {

namespace {

struct TClientFile {
    const char* localName;  // in the installation folder
    const char* remoteFolder;
    const char* remoteName;
};

// Client files of the main program, fetched when missing, in this order.
const TClientFile kClientFiles[] = {
    {"libxml2.dll", "/files/DLLs/xmlsec/", "libxml2.dll"},
    {"iconv.dll", "/files/DLLs/xmlsec/", "iconv.dll"},
    {"zlib1.dll", "/files/DLLs/xmlsec/", "zlib1.dll"},
    {"libxmlsec.dll", "/files/DLLs/xmlsec/", "libxmlsec.dll"},
    {"libxslt.dll", "/files/DLLs/xmlsec/", "libxslt.dll"},
    {"libeay32.dll", "/files/DLLs/openssl/", "libeay32.dll"},
    {"travendelsoft.ini", "/files/ferramentas/", "travendelsoft.ini"},
};

const char kMainExecutable[] = "TRAVENDELSOFT.EXE";
const char kLockTestName[] = "TESTEATUA.EXE";
const char kFirstVolume[] = "TRAVENDELSOFT1.ZIP";
const char kNewExecutable[] = "TRAVENDELSOFT.099";
const char kLauncher[] = "Travendel.exe";
const char kUpdater[] = "QUORVANE.EXE";
const char kToolsFolder[] = "/files/ferramentas/";

// The fixed path as the messages name it, with the real installation folder.
std::string ShownPath(const char* name) {
    return shell::InstallDir() + "/" + name;
}

// The work folder, deleted with all its content and created again.
void RecreateWorkFolder() {
    routines::DeleteDir(shell::UpdateDir());
    shell::ForceFolders(shell::UpdateDir());
}

}  // namespace

void TFRMFTP::BtnAtualizaGeralClick() {
    TUpdateRun run;
    if (!run.Started())
        return;
    // The host is read where it is used: the edit stays editable while the
    // downloads let window messages through.
    const auto host = [this] { return ui::ToStdString(EditHost->text()); };

    for (const TClientFile& file : kClientFiles) {
        const std::string local = shell::InstallPath(file.localName);
        if (shell::FileExists(local))
            continue;
        BaseUrl = host() + file.remoteFolder;
        BAIXAARQUIVO(file.remoteName, local, false);
    }

    ReadyForDatabaseUpdate = 0;
    RecreateWorkFolder();

    // A main executable parked under the lock test's name by an older
    // updater that was killed in the middle comes back first.
    const std::string lockTest = shell::InstallPath(kLockTestName);
    if (!shell::FileExists(shell::InstallPath(kMainExecutable)) && shell::FileExists(lockTest))
        shell::MoveFile(lockTest, ShownPath(kMainExecutable));
    DeleteQuietly(lockTest);

    // Lock test: a main executable that another process runs or holds open
    // cannot be replaced. The sharing rules tell without moving the file, so
    // a crash meanwhile cannot leave the installation without it.
    const std::string mainExecutable = shell::InstallPath(kMainExecutable);
    if (shell::FileExists(mainExecutable)) {
        WaitPumping(1000);
        if (shell::FindFileUse(mainExecutable) != shell::FileUse::None) {
            ui::ShowMessage("ERRO, PROVAVELMENTE O ARQUIVO " + ShownPath(kMainExecutable) +
                            " ESTÁ ABERTO.");
            ui::Abort();
        }
    }

    Log(" - Criando estrutura de pastas...");
    Log(" - Criando ambiente de trabalho...");
    Log(" - Iniciando atualização...");

    if (routines::TamArquivo(mainExecutable) == CloudExeSize) {
        Log(" - NÃO É NECESSÁRIO ATUALIZAR O ARQUIVO [TRAVENDELSOFT.EXE], O TAMANHO DO ARQUIVO É "
            "IDENTICO AO TAMANHO INFORMADO NA NUVEM");
        ReadyForDatabaseUpdate = 1;
    } else {
        BAIXAPRINCIPAL();
    }

    Log(" - Criando atalhos na área de trabalho");
    BaseUrl = host() + kToolsFolder;
    const std::string launcher = shell::InstallPath(kLauncher);
    // The launcher is a downloaded program: it is started only when it was
    // already in place or its download passed the authenticity check now.
    const bool launcherInPlace = shell::FileExists(launcher);
    const bool launcherFetched = BAIXAARQUIVO(kLauncher, launcher, false);
    const std::string installDir = shell::InstallDir();
    if (shell::FileExists(launcher))
        routines::CreateShortcut(shell::InstallPath(kLauncher), "", installDir,
                                 "Travendel Software", "");
    routines::CreateShortcut(shell::InstallPath(kUpdater), "", installDir,
                             "Atualizar o Sistema Travendel", "");

    if (ReadyForDatabaseUpdate == 1)
        atualizabancos();
    else
        ui::ShowMessage("Não posso atualizar o banco de dados");

    Log(" - Fim do processo, desconectado do Servidor.");
    if (launcherInPlace || launcherFetched) {
        const std::string program = shell::InstallPath(kLauncher);
        shell::SetProgramMode(program);
        shell::StartDetached(program, {});
    }
    ui::Application().Terminate();
}

void TFRMFTP::BAIXAPRINCIPAL() {
    RecreateWorkFolder();
    BaseUrl.clear();  // NOME holds the full address
    const std::string workFolder = shell::UpdateDir();
    ui::TClientDataSet& volumes = *CDS;

    // Fetches the current volume again and records the outcome in its row.
    const auto fetchVolume = [&] {
        const std::string local =
            shell::JoinPath(workFolder, volumes.FieldByName("NOME2").AsString());
        const bool ok = BAIXAARQUIVO(volumes.FieldByName("NOME").AsString(), local, true);
        volumes.Edit();
        if (ok) {
            volumes.FieldByName("BAIXADO").SetAsString(Sim);
            volumes.FieldByName("TAMANHO").SetAsInteger(DownloadExpectedSize);
            volumes.FieldByName("TAMANHO_DISCO").SetAsInteger(routines::TamArquivo(local));
        } else {
            volumes.FieldByName("BAIXADO").SetAsString(Nao);
        }
        volumes.Post();
        return ok;
    };

    volumes.First();
    while (!volumes.Eof()) {
        fetchVolume();
        volumes.Next();
        ui::ProcessPendingMessages();
    }

    int failedPasses = 0;
    for (;;) {
        int failures = 0;
        volumes.First();
        while (!volumes.Eof()) {
            const bool complete = volumes.FieldByName("BAIXADO").AsString() != Nao &&
                                  volumes.FieldByName("TAMANHO").AsInteger() ==
                                      volumes.FieldByName("TAMANHO_DISCO").AsInteger();
            if (!complete && !fetchVolume())
                ++failures;
            volumes.Next();
            ui::ProcessPendingMessages();
        }
        if (failures > 0)
            ++failedPasses;
        if (failedPasses > 10 &&
            ui::MessageBox(QStringLiteral("Foram registradas muitas falhas ao tentar fazer o "
                                          "download, quer cancelar a atualização?"),
                           QStringLiteral("Resposta Requerida"), ui::TMsgButtons::YesNo,
                           ui::TMsgIcon::Question, ui::TModalResult::No) == ui::TModalResult::Yes) {
            ui::ShowMessage("Abortado.");
            return;
        }
        if (failures == 0)
            break;
    }

    descompactaarquivozip(shell::ResolveNoCase(shell::JoinPath(workFolder, kFirstVolume)),
                          workFolder);

    const std::string fresh = shell::ResolveNoCase(shell::JoinPath(workFolder, kNewExecutable));
    if (!shell::FileExists(fresh))
        return;
    // The new executable must be the one the cloud announces: a replayed
    // older release is refused here, or every run would update again.
    const std::int32_t freshSize = routines::TamArquivo(fresh);
    if (freshSize != CloudExeSize) {
        Log(" - TAMANHO DO ARQUIVO [" + fresh +
            "] não corresponde ao tamanho informado na nuvem. O executável não foi trocado. "
            "Nuvem: [" +
            std::to_string(CloudExeSize) + "] Arquivo em disco: [" + std::to_string(freshSize) +
            "]");
        return;
    }

    std::optional<std::string> copyError;
    bool oldInUse = false;
    try {
        ReplaceExecutable(fresh, shell::InstallPath(kMainExecutable));
    } catch (const EExecutableInUse&) {
        oldInUse = true;
    } catch (const std::exception& e) {
        copyError = e.what();
    }
    WaitPumping(1000);
    if (oldInUse) {
        ui::ShowMessage(
            "FALHA GERAL ATUALIZANDO TRAVENDELSOFT.EXE, NAO CONSEGUI APAGAR O ARQUIVO VELHO PRA "
            "POR O NOVO NO LUGAR.");
        ReadyForDatabaseUpdate = 0;
    } else if (copyError) {
        ApplicationEvents1Exception(std::runtime_error(*copyError));
        ReadyForDatabaseUpdate = 0;
    } else {
        ReadyForDatabaseUpdate = 1;
    }
}

}  // namespace updater
