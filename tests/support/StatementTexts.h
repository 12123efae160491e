#pragma once

// The statements an executor holds, as the script writes them: each one's
// lines joined by CR LF, comments included (a line-break comment is empty).
#include <string>
#include <vector>

#include "schema/execute/SQLExec.h"
#include "schema/execute/Statement.h"

namespace testsupport {

inline std::vector<std::string> StatementTexts(const dbc::TSQLExec& exec) {
    std::vector<std::string> out;
    for (int i = 0; i < exec.Count(); ++i)
        out.push_back(dbc::StatementText(*exec.Statements(i)));
    return out;
}

// The statements as one script: each one's text, then its terminator (a
// comment has none and ends its line).
inline std::string ScriptText(const dbc::TSQLExec& exec) {
    std::string script;
    for (int i = 0; i < exec.Count(); ++i) {
        const dbc::TStatement& st = *exec.Statements(i);
        script +=
            dbc::StatementText(st) + (st.Terminator.empty() ? std::string("\r\n") : st.Terminator);
    }
    return script;
}

}  // namespace testsupport
