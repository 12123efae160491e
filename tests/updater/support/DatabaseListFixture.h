#pragma once

// The main window with its local database list, and the button that runs
// the database step alone: the path the update button takes for each
// database, through the update window's automatic run.
#include <QGroupBox>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/DataSet.h"
#include "tests/updater/support/FailedBackupCloser.h"
#include "tests/updater/support/UpdateFixture.h"
#include "updater/MainWindow.h"

namespace testsupport {

class DatabaseListFixture : public UpdateFixture {
  protected:
    DatabaseListFixture() {
        w->groupadvanced->setVisible(true);
        CloseFailedBackupWindows(backupCloser);
    }

    QTimer backupCloser;

    std::vector<std::string> Atualizado() const {
        std::vector<std::string> values;
        ui::TClientDataSet& list = *w->ClientDataSet1;
        for (list.First(); !list.Eof(); list.Next())
            values.push_back(list.FieldByName("Atualizado").AsString());
        return values;
    }

    void ClickDatabaseOnly() { QTest::mouseClick(w->BitBtn2, Qt::LeftButton); }

    // Appends a row to the local database list, as the start-up fills it.
    void AddRow(const std::string& nome, const std::string& path, const std::string& conectou,
                const std::string& versao) {
        ui::TClientDataSet& list = *w->ClientDataSet1;
        list.Append();
        list.FieldByName("Nome").SetAsString(nome);
        list.FieldByName("Ip").SetAsString("127.0.0.1");
        list.FieldByName("Endereco").SetAsString(path);
        list.FieldByName("Conectou").SetAsString(conectou);
        list.FieldByName("Versao").SetAsString(versao);
        list.FieldByName("Atualizado").SetAsString("NAO");
        list.Post();
    }

    // The current row's version, as the start-up read it from the database.
    void SetVersao(const std::string& versao) {
        w->ClientDataSet1->Edit();
        w->ClientDataSet1->FieldByName("Versao").SetAsString(versao);
        w->ClientDataSet1->Post();
    }
};

// The statements of a change script that change something besides the
// VERSAO table, which each run drops first and the reference creates again.
inline std::vector<std::string> ChangesBesidesVersao(std::string script,
                                                     const std::string& versao) {
    const std::size_t at = script.find(versao);
    if (at != std::string::npos)
        script.erase(at, versao.size());
    std::vector<std::string> changes;
    for (const char* change : {"CREATE ", "ALTER ", "DROP ", "GRANT ", "COMMENT ", "UPDATE "})
        if (script.find(change) != std::string::npos)
            changes.push_back(change);
    return changes;
}

}  // namespace testsupport
