// Start-up sequence of the main window: two one-shot timers.
#include <QCoreApplication>
#include <chrono>
#include <thread>

#include "platform/shell/GroupAccess.h"
#include "platform/shell/IniFile.h"
#include "platform/shell/InstallPaths.h"
#include "platform/shell/NoCasePath.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataSet.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Text.h"
#include "platform/ui/Timer.h"
#include "updater/CloudConnection.h"
#include "updater/CloudQuery.h"
#include "updater/FileListBox.h"
#include "updater/IbDatabaseComponent.h"
#include "updater/MainWindow.h"
#include "updater/UpdateRun.h"
#include "updater/routines/FileRoutines.h"
#include "updater/routines/TextRoutines.h"

namespace updater {

namespace {

const char kLocalServer[] = "127.0.0.1";

enum class Folder { Install, Own };

// A client file fetched when it is missing locally.
struct ClientFile {
    Folder folder;
    const char* localName;
    const char* remoteFolder;
    const char* remoteName;
    bool firebirdClient;  // a copy of the Firebird client library
};

const ClientFile kClientFiles[] = {
    {Folder::Install, "LIBMYSQL41.DLL", "/files/DLLs/MySql/", "libmysql41.dll", false},
    {Folder::Install, "LIBMYSQL50.DLL", "/files/DLLs/MySql/", "libmysql50.dll", false},
    {Folder::Install, "LIBMYSQL51.DLL", "/files/DLLs/MySql/", "libmysql51.dll", false},
    {Folder::Install, "LIBMYSQL55.DLL", "/files/DLLs/MySql/", "libmysql55.dll", false},
    {Folder::Install, "01.ini", "/files/banco_de_dados/", "01.ini", false},
    {Folder::Install, "fbclient.dll", "/files/banco_de_dados/firebird25/", "fbclient.dll", true},
    {Folder::Install, "gds32.dll", "/files/banco_de_dados/firebird25/", "fbclient.dll", true},
    {Folder::Own, "gds32.dll", "/files/banco_de_dados/firebird25/", "fbclient.dll", true},
    {Folder::Own, "fbclient.dll", "/files/banco_de_dados/firebird25/", "fbclient.dll", true},
};

// Time for a freshly fetched Firebird client to settle before the next step.
constexpr std::chrono::milliseconds kClientSettleTime{5000};

std::string OwnFolder() {
    return ui::ToStdString(QCoreApplication::applicationDirPath()) + "/";
}

std::string LocalPath(const ClientFile& file) {
    return file.folder == Folder::Install ? shell::InstallPath(file.localName)
                                          : OwnFolder() + file.localName;
}

// "1" -> "01": two digits at least.
std::string TwoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

void FillVolumeList(TFRMFTP& w) {
    ui::TClientDataSet& cds = *w.CDS;
    if (!cds.Active())
        cds.CreateDataSet();
    cds.EmptyDataSet();
    cds.Open();
    const std::string folder = ui::ToStdString(w.EditHost->text()) + "/files/ultimaatualizacao/";
    for (int i = 0; i < CloudVolumeCount; ++i) {
        const std::string name =
            i == 0 ? std::string("travendelsoft1.zip") : "travendelsoft1.z" + TwoDigits(i);
        cds.Append();
        cds.FieldByName("ID").SetAsInteger(i);
        cds.FieldByName("NOME").SetAsString(folder + name);
        cds.FieldByName("NOME2").SetAsString(name);
        cds.FieldByName("BAIXADO").SetAsString(Nao);
        cds.Post();
    }
}

// A configured database address split into host and path. The host is the
// text before the first colon when it is longer than 4 characters; a shorter
// one (a drive letter) or none at all makes the whole value a local path.
struct DatabaseAddress {
    std::string host;
    std::string path;
};

DatabaseAddress SplitAddress(const std::string& address) {
    const std::string host = routines::textoateocorrer(address, ":");
    if (host.size() > 4)
        return {host, address.substr(host.size() + 1)};
    return {{}, address};
}

// The structure version: the name of the first column of the table VERSAO.
// The table is opened as a table component would, connecting when needed.
std::string VersionColumn(TIBDatabase& db) {
    if (!db.Connected())
        db.Connect();
    return db.Handle().TableFieldNames("VERSAO").front();
}

void AddDatabaseRow(TFRMFTP& w, const std::string& name) {
    ui::TClientDataSet& list = *w.ClientDataSet1;
    list.Append();
    list.FieldByName("Nome").SetAsString(name);
    const std::string address =
        shell::IniFile::Load(shell::JoinPath(w.FileListBox1->Directory, name))
            .ReadString("GENERAL", "DATABASE", "127.0.0.1:" + shell::InstallPath("DADOS/X.FDB"));
    const DatabaseAddress split = SplitAddress(address);
    list.FieldByName("Endereco").SetAsString(name == "PD.INI" ? address : split.path);
    // A path without a host is a database of the local server.
    list.FieldByName("Ip").SetAsString(split.host.empty() ? kLocalServer : split.host);

    const std::string ip = list.FieldByName("Ip").AsString();
    if (w.oPING(ip)) {
        list.FieldByName("Ping").SetAsString(Sim);
        TIBDatabase& db = *w.IBDatabase1;
        db.Disconnect();
        const std::string endereco = list.FieldByName("Endereco").AsString();
        // Always through the server: a bare path would open the file
        // embedded, beside the server that owns it.
        db.SetDatabaseName(SplitAddress(endereco).host.empty() ? ip + ":" + endereco : endereco);
        try {
            db.Connect();
            list.FieldByName("Conectou").SetAsString(Sim);
            w.Log(" - Conectado com sucesso no banco de dados.");
        } catch (const std::exception& e) {
            list.FieldByName("Conectou").SetAsString(Nao);
            w.Log(" - Erro ao conectar na base de dados: " + std::string(e.what()) + " - " +
                  db.DatabaseName());
        }
        try {
            list.FieldByName("Versao").SetAsString(VersionColumn(db));
        } catch (const std::exception&) {
            list.FieldByName("Versao").Clear();
        }
    } else {
        list.FieldByName("Ping").SetAsString(Nao);
    }
    const std::string versao = list.FieldByName("Versao").AsString();
    const bool current =
        list.FieldByName("Conectou").AsString() == Sim && versao == CloudVersion && !versao.empty();
    list.FieldByName("Atualizado").SetAsString(current ? Sim : Nao);
    list.Post();
    w.conectaauditoria(list.FieldByName("nome").AsString(), list.FieldByName("IP").AsString());
}

void FillDatabaseList(TFRMFTP& w) {
    w.FileListBox1->Directory = shell::InstallDir();
    w.FileListBox1->Update();
    w.ClientDataSet1->EmptyDataSet();
    for (const std::string& name : w.FileListBox1->Items())
        if (name.size() < 7)
            AddDatabaseRow(w, name);
}

}  // namespace

void TFRMFTP::timerinicioTimer() {
    timerinicio->SetEnabled(false);
    shell::ForceFolders(shell::InstallDir());
    shell::ForceFolders(shell::DataDir());

    const std::string host = ui::ToStdString(EditHost->text());
    bool clientMissing = false;
    for (const ClientFile& file : kClientFiles) {
        const std::string local = LocalPath(file);
        if (shell::FileExists(local))
            continue;
        BaseUrl = host + file.remoteFolder;
        BAIXAARQUIVO(file.remoteName, local, false);
        clientMissing = clientMissing || file.firebirdClient;
    }
    if (!shell::FileExists(shell::InstallPath("DADOS/X.FDB"))) {
        BaseUrl = host + "/files/instalador/";
        const std::string archive = shell::InstallPath("DADOS/X.ZIP");
        BAIXAARQUIVO("x.zip", archive, false);
        // A failed download leaves no archive; the sequence goes on without it.
        // A refused or damaged archive is logged and removed like a failed
        // download (the next run fetches it again), and the sequence goes on.
        if (shell::FileExists(archive)) {
            try {
                descompactaarquivozip(shell::ResolveNoCase(archive), shell::DataDir());
                if (shell::FileExists(shell::InstallPath("DADOS/X.FDB")))
                    ShareWithDatabaseServer(
                        shell::ResolveNoCase(shell::InstallPath("DADOS/X.FDB")));
            } catch (const std::exception& e) {
                ApplicationEvents1Exception(e);
                Log(" - Falha no Download.");
                DeleteQuietly(archive);
            }
        }
    }
    if (clientMissing)
        std::this_thread::sleep_for(kClientSettleTime);
    TIMERSEQUENCIACREATE->SetEnabled(true);
}

void TFRMFTP::TIMERSEQUENCIACREATETimer() {
    TIMERSEQUENCIACREATE->SetEnabled(false);
    ZOnLine->Disconnect();
    ZOnLine->Connect();
    ZQuery1->Close();
    ZQuery1->SetSQL("SELECT * FROM ATUALIZACAO");
    ZQuery1->Open();
    Log(" - SUCESSO AO CONECTAR NA BASE DE DADOS NA NUVEM");

    CloudVolumeCount = ZQuery1->FieldAsInteger("VOLUMES_TRAVENDELSOFT");
    CloudMetadataSize = ZQuery1->FieldAsInteger("TAMANHO_METADATA");
    CloudExeSize = ZQuery1->FieldAsInteger("TAMANHO_EXE");
    CloudVersion = ZQuery1->FieldAsString("VERSAO");
    BtnAtualizaGeral->setEnabled(true);

    std::int32_t localSize = 0;
    try {
        localSize = routines::TamArquivo(shell::InstallPath("TRAVENDELSOFT.EXE"));
    } catch (const std::exception&) {
        Log(" - PROVAVELMENTE O ARQUIVO " + shell::InstallDir() +
            "/TRAVENDELSOFT.EXE ESTÁ ABERTO, A ATUALIZAÇÃO NAO PODE CONTINUAR.");
        BtnAtualizaGeral->setEnabled(false);
        localSize = 0;
    }
    Panel5->SetCaption(ui::ToQString(
        "Versão do Banco de dados na nuvem: [" + CloudVersion +
        "] Tamanho do Executável na Nuvem: [" + ZQuery1->FieldAsString("TAMANHO_EXE") +
        "] Tamanho do Executável na sua máquina: [" + std::to_string(localSize) + "]"));

    FillVolumeList(*this);
    FillDatabaseList(*this);
    StatusBar1->SetPanelText(0, serverisrunning("localhost", FirebirdServerPort)
                                    ? QStringLiteral("Firebird Detectado")
                                    : QStringLiteral("Firebird Não Detectado"));
    IBDatabase1->Disconnect();
}

}  // namespace updater
