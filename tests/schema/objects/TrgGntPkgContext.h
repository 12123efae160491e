#pragma once

// The real comparer driven pass by pass for the trigger, role, grant and
// package passes, and the script text those statements make for isql.
#include <string>
#include <vector>

#include "schema/execute/Statement.h"
#include "tests/support/TwoSidedComparer.h"

namespace trggntpkg {

using namespace dbc;

class TestComparer : public testsupport::TwoSidedComparer {
  public:
    explicit TestComparer(TIBSQLServerVersionType version = TIBSQLServerVersionType::st_Firebird_30)
        : TwoSidedComparer(TDatabaseType::dbInterBase) {
        Master.IBServerOptions.SQLServerVersion = version;
        Target.IBServerOptions.SQLServerVersion = version;
        IB.SQLServerVersion = version;
        Exec.OnErrorMessage = [this](TObject*, const std::string& text) { Errors.push_back(text); };
    }

    // Every statement that is no comment, its lines joined by CR LF.
    std::vector<std::string> Statements() const {
        std::vector<std::string> out;
        for (int i = 0; i < Exec.Count(); ++i) {
            const TStatement* st = Exec.Statements(i);
            if (st->StatType != TStatType::stComment)
                out.push_back(StatementText(*st));
        }
        return out;
    }
    // Every statement, comments included, as (operation, text).
    std::vector<std::pair<TDbOperation, std::string>> All() const {
        std::vector<std::pair<TDbOperation, std::string>> out;
        for (int i = 0; i < Exec.Count(); ++i)
            out.emplace_back(Exec.Statements(i)->Operation, StatementText(*Exec.Statements(i)));
        return out;
    }

    // The script for isql: each statement with its terminator, trigger,
    // procedure and package statements inside SET TERM.
    std::string IsqlScript() const {
        std::string script;
        for (int i = 0; i < Exec.Count(); ++i) {
            const TStatement& st = *Exec.Statements(i);
            const std::string text = StatementText(st);
            switch (st.StatType) {
                case TStatType::stComment:
                    script += text + "\r\n";
                    break;
                case TStatType::stTrigger:
                case TStatType::stProcedure:
                case TStatType::stPackage:
                    script += "SET TERM ^ ;\r\n" + text + "\r\n^\r\nSET TERM ; ^\r\n";
                    break;
                default:
                    script += text + st.Terminator;
                    break;
            }
        }
        return script + "COMMIT;\r\n";
    }
};

}  // namespace trggntpkg
