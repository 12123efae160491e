#pragma once

// One comparison by the real comparer of two structures built in memory:
// Firebird 3, dialect 3, WIN1252 on both sides unless a builder says
// otherwise, one executor, and the script and changes it made.
#include <string>
#include <utility>
#include <vector>

#include "schema/compare/DBComparer.h"
#include "schema/execute/SQLExec.h"
#include "schema/execute/Statement.h"
#include "schema/model/DBStructure.h"
#include "schema/model/Objs.h"
#include "tests/support/IsqlScript.h"

namespace testsupport {

class InMemoryComparison {
  public:
    InMemoryComparison() {
        for (dbc::TDBStructure* structure : {&master_, &target_}) {
            dbc::TObjs& objs = *structure->Objs();
            structure->SetDatabaseType(dbc::TDatabaseType::dbInterBase);
            objs.IBServerOptions.SQLServerVersion = dbc::TIBSQLServerVersionType::st_Firebird_30;
            objs.IBServerOptions.SQLDialect = 3;
            objs.IBServerOptions.SetDBCharSet("WIN1252");
        }
        comparer.SetDatabaseType(dbc::TDatabaseType::dbInterBase);
        comparer.SetDBStructureMaster(&master_);
        comparer.SetDBStructureTarget(&target_);
        comparer.OnLogNextLine = [this](dbc::TObject*, const std::string& line) {
            Log.push_back(line);
        };
        exec.DatabaseType = dbc::TDatabaseType::dbInterBase;
        comparer.SetSQLExec(&exec);
    }

    dbc::TObjs& Master() { return *master_.Objs(); }
    dbc::TObjs& Target() { return *target_.Objs(); }
    dbc::TDBStructure& TargetStructure() { return target_; }

    // Runs the comparison; false, with the messages in Errors(), on failure.
    // The comparer first takes the target's database settings, as its
    // extraction step hands them over.
    bool Run() {
        dbc::TObjs& target = Target();
        comparer.IBServerOptions().DatabaseOptions().Assign(
            target.IBServerOptions.DatabaseOptions());
        comparer.IBServerOptions().SetDBCharSet(target.IBServerOptions.DBCharSet());
        return comparer.Compare();
    }

    std::string Errors() const {
        std::string text;
        for (std::size_t i = 0; i < comparer.Messages.Count(); ++i)
            text += comparer.Messages.Items(i).Text + "\n";
        return text;
    }

    // The rendered script, lines joined by CR LF, ending in a COMMIT,
    // without the CONNECT line (isql connects by itself); isql cannot
    // reconnect, so the commit a reconnect stands for does.
    std::string Script() {
        for (int i = 0; i < exec.Count(); ++i)
            if (exec.Statements(i)->StatType == dbc::TStatType::stConnect)
                exec.Statements(i)->Done = true;
        std::vector<std::string> lines;
        exec.GetScript(lines, false);
        std::string text;
        for (const std::string& line : lines)
            text += (line == "RECONNECT;" ? "COMMIT;" : line) + "\r\n";
        return text + "COMMIT;\r\n";
    }

    // The statements one by one, each with its terminator, for isql.
    std::string IsqlScript() const { return RenderScript(exec); }

    // The statements that change something: (operation, object name).
    std::vector<std::pair<dbc::TDbOperation, std::string>> Changes() const {
        std::vector<std::pair<dbc::TDbOperation, std::string>> out;
        for (int i = 0; i < exec.Count(); ++i) {
            const dbc::TStatement& st = *exec.Statements(i);
            if (st.StatType != dbc::TStatType::stComment &&
                st.Operation != dbc::TDbOperation::odbUnknown)
                out.emplace_back(st.Operation, st.ObjName);
        }
        return out;
    }

    // Every comment line of the script, in order.
    std::vector<std::string> Comments() const {
        std::vector<std::string> out;
        for (int i = 0; i < exec.Count(); ++i) {
            const dbc::TStatement& st = *exec.Statements(i);
            if (st.StatType == dbc::TStatType::stComment)
                for (const std::string& line : st.SQL)
                    out.push_back(line);
        }
        return out;
    }

    dbc::TDBComparer comparer;
    dbc::TSQLExec exec;
    std::vector<std::string> Log;  // the comparer's log lines

  private:
    dbc::TDBStructure master_, target_;
};

}  // namespace testsupport
