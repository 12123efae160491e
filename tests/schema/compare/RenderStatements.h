#pragma once

// Until the executor renders scripts itself, the tests join each statement's
// lines with its terminator.
#include <string>

#include "schema/execute/CustomSQLExec.h"

namespace comparetest {

inline std::string RenderStatement(const dbc::TStatement& st) {
    std::string text;
    for (std::size_t i = 0; i < st.SQL.size(); ++i)
        text += (i ? "\r\n" : "") + st.SQL[i];
    return text + (st.Terminator.empty() ? "\r\n" : st.Terminator);
}

inline std::string RenderStatements(const dbc::TCustomSQLExec& exec) {
    std::string text;
    for (int i = 0; i < exec.Count(); ++i)
        text += RenderStatement(*exec.Statements(i));
    return text;
}

}  // namespace comparetest
