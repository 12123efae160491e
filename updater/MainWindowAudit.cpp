// Audit databases beside each local database.
#include "platform/fb/FbStatement.h"
#include "platform/shell/DatabaseFileAccess.h"
#include "platform/shell/FileOperations.h"
#include "platform/shell/InstallPaths.h"
#include "platform/shell/NoCasePath.h"
#include "platform/shell/Settings.h"
#include "platform/text/AsciiCase.h"
#include "updater/AuditConnection.h"
#include "updater/MainWindow.h"
#include "updater/routines/TextRoutines.h"

namespace updater {

namespace {

const char* const kCreateArquivos =
    "CREATE TABLE ARQUIVOS (TRAVENDELSOFT BLOB SUB_TYPE 0 SEGMENT SIZE 80)";
const char* const kAddTamanhoExe = "ALTER TABLE ARQUIVOS ADD TAMANHO_EXE INTEGER";

}  // namespace

// Works in stages: fetch the model archive, unpack it, copy the model under the configuration's
// name, connect, then add the table and column. Each stage first tests whether its result is
// already there, so a repeated call does only what is left. With the stem LOJA the file is
// DADOS/LOJA_AUDITORIA.FDB.
void TFRMFTP::conectaauditoria(const std::string& nome, const std::string& ip) {
    const std::string stem = routines::textoateocorrer(nome, ".");
    if (text::UpperAscii(nome) == "PD.INI")
        return;  // that configuration has no audit database

    const std::string modelArchive = shell::InstallPath("DADOS/modelo_auditoria.zip");
    // Logged like every download: a model that never came says why here,
    // not only through the failed connection that follows.
    if (!shell::FileExists(modelArchive))
        DownloadLogged(shell::Settings::Current().PrimaryFileServerUrl +
                           "/files/banco_de_dados/modelo_auditoria.zip",
                       modelArchive, false);
    const std::string model = shell::InstallPath("DADOS/modelo_auditoria.fdb");
    // An unpacked model is kept as it is, and the second test skips unpacking when the download
    // brought no archive.
    if (!shell::FileExists(model) && shell::FileExists(modelArchive)) {
        descompactaarquivozip(modelArchive, shell::DataDir() + "/");
        if (shell::FileExists(model))
            ShareWithDatabaseServer(shell::ResolveNoCase(model));
    }
    const std::string audit = shell::InstallPath("DADOS/" + stem + "_AUDITORIA.FDB");
    // An existing audit database is never copied over, since that would replace its records with
    // the empty model's contents.
    if (shell::FileExists(model) && !shell::FileExists(audit)) {
        shell::CopyFile(model, audit, true);
        ShareWithDatabaseServer(shell::ResolveNoCase(audit));
    }

    // One connection serves all audit databases in turn, so a different path means disconnecting
    // before the new host and file are set.
    if (ZConnectionAuditoria->Database != audit) {
        ZConnectionAuditoria->Disconnect();
        ZConnectionAuditoria->HostName = ip;
        ZConnectionAuditoria->Database = audit;
        ZConnectionAuditoria->Connect();
    }
    // Covers a call for the same database after the connection was closed in between.
    if (!ZConnectionAuditoria->Connected())
        ZConnectionAuditoria->Connect();

    fb::Statement query(ZConnectionAuditoria->Handle(), ZConnectionAuditoria->Transaction());
    if (!temtabela("ARQUIVOS")) {
        query.Prepare(kCreateArquivos);
        query.Execute();
        // Firebird completes a table's creation at commit, so this has to come before the ALTER
        // TABLE below.
        ZConnectionAuditoria->Commit();
    }
    // The table created above lacks this column too, so new and older databases both get it here.
    if (!VERIFICACAMPOEXISTE("ARQUIVOS", "TAMANHO_EXE")) {
        query.Prepare(kAddTamanhoExe);
        query.Execute();
        ZConnectionAuditoria->Commit();
    }
}

void TFRMFTP::ShareWithDatabaseServer(const std::string& path) {
    if (!shell::ShareDatabaseFile(path))
        Log(" - O usuário do servidor Firebird (firebird no serviço do Debian) precisa poder "
            "gravar o arquivo " +
            path);
}

// The catalog has one row per column, so a single fetched row proves the table exists. The name is
// upper-cased because Firebird stores unquoted names that way.
bool TFRMFTP::temtabela(const std::string& table) {
    fb::Statement query(ZConnectionAuditoria->Handle(), ZConnectionAuditoria->Transaction());
    query.Prepare(
        "select rdb$relation_name from rdb$relation_fields \r\n"
        "where rdb$relation_name = ?");
    query.SetString(0, text::UpperAscii(table));
    query.Open();
    return query.Fetch();
}

// Names are compared as given, unlike in temtabela, so callers must pass them in upper case. COUNT
// returns a row even without a match, so the number decides, not the fetch.
bool TFRMFTP::VERIFICACAMPOEXISTE(const std::string& table, const std::string& column) {
    fb::Statement query(ZConnectionAuditoria->Handle(), ZConnectionAuditoria->Transaction());
    query.Prepare(
        "SELECT COUNT(*) QTDE FROM RDB$RELATION_FIELDS A WHERE  A.RDB$SYSTEM_FLAG=0 AND "
        "A.RDB$FIELD_NAME = ? AND A.RDB$RELATION_NAME = ?");
    query.SetString(0, column);
    query.SetString(1, table);
    query.Open();
    return query.Fetch() && query.FieldByName("QTDE").AsInt64() > 0;
}

}  // namespace updater
