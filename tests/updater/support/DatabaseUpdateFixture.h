#pragma once

// The main window's local database list, filled as the start-up fills it,
// and a local database at an older structure with the reference script of
// the newer one: what the update of a database works on.

#include <QTimer>
#include <string>
#include <vector>

#include "tests/updater/support/FailedBackupCloser.h"
#include "tests/updater/support/UpdateFixture.h"

namespace testsupport {

// The older structure, with rows in CLIENTES and PEDIDOS and VERSAO "V2".
extern const std::vector<std::string> kOldStructure;
// The reference script of version "V3": a new table, a new column, CIDADE
// widened, the domain's default, the procedure and the trigger changed, a
// new procedure and view, a grant and a comment.
extern const char kNewStructure[];
// The rows of CLIENTES and PEDIDOS as one text each, and their values in
// the older structure.
extern const char kClientesRows[];
extern const char kOldClientes[];
extern const char kPedidosRows[];
extern const char kOldPedidos[];

class DatabaseListFixture : public UpdateFixture {
  protected:
    DatabaseListFixture();

    // The Atualizado value of each row, in order.
    std::vector<std::string> Atualizado() const;
    // The advanced button that runs the database step alone.
    void ClickDatabaseOnly();
    // Appends a row to the local database list, as the start-up fills it.
    void AddRow(const std::string& nome, const std::string& path, const std::string& conectou,
                const std::string& versao, const std::string& ip = "127.0.0.1");
    // Sets the Versao of the first row, as the next start reads it.
    void SetVersao(const std::string& versao);

    // A backup window whose backup failed waits for the user; this closes it
    // as the user would.
    QTimer backupCloser;
};

// The statements of a fresh comparison of the database `target` (a whole
// address) with the reference script `script`, in a new update window, that
// change something.
std::vector<std::string> CompareAgain(const std::string& script, const std::string& target);

// The statements of a change script that change something besides the
// VERSAO table, which each run drops first and the reference creates again.
std::vector<std::string> ChangesBesidesVersao(std::string script, const std::string& versao);

}  // namespace testsupport
