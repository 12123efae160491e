#pragma once

// The statements an executor holds, as the script writes them: each one's
// lines joined by CR LF, comments included (a line-break comment is empty).
#include <string>
#include <vector>

#include "schema/execute/SQLExec.h"

namespace testsupport {

inline std::vector<std::string> StatementTexts(const dbc::TSQLExec& exec) {
    std::vector<std::string> out;
    for (int i = 0; i < exec.Count(); ++i) {
        std::string text;
        const auto& lines = exec.Statements(i)->SQL;
        for (std::size_t l = 0; l < lines.size(); ++l)
            text += (l ? "\r\n" : "") + lines[l];
        out.push_back(text);
    }
    return out;
}

// The statements as one script: each one's text, then its terminator (a
// comment has none and ends its line).
inline std::string ScriptText(const dbc::TSQLExec& exec) {
    const std::vector<std::string> texts = StatementTexts(exec);
    std::string script;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& terminator = exec.Statements(static_cast<int>(i))->Terminator;
        script += texts[i] + (terminator.empty() ? std::string("\r\n") : terminator);
    }
    return script;
}

}  // namespace testsupport
