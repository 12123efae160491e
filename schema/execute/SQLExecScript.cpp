// Rendering of the statement list as script text.
#include "schema/execute/PasswordClause.h"
#include "schema/execute/SQLExec.h"
#include "schema/model/SqlComments.h"
#include "schema/model/TextHelpers.h"

namespace dbc {

namespace {

// Leading and trailing blanks and control characters of the whole text;
// inner line breaks stay.
std::string TrimControls(const std::string& text) {
    auto isControl = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isControl(text[first]))
        ++first;
    while (last > first && isControl(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// Splits at every CR LF; the part after the last one is a line too, so a
// text ending with CR LF leaves an empty line behind it.
void AppendLines(std::vector<std::string>& out, const std::string& text) {
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(CRLF, from)) != std::string::npos; from = at + 2)
        out.push_back(text.substr(from, at - from));
    out.push_back(text.substr(from));
}

// A statement with a body, which ends with the changed terminator inside a
// SET TERM pair. A package created through a plain statement renders with
// "^" as well, so it needs the pair just the same.
bool IsTermBlockStatement(const TStatement& st) {
    switch (st.StatType) {
        case TStatType::stProcedure:
        case TStatType::stTrigger:
        case TStatType::stPackage:
            return true;
        case TStatType::stStatement:
            return st.ObjKind == TDbObject::dboPackage && st.Operation == TDbOperation::odbCreate;
        default:
            return false;
    }
}

bool FollowedByCommit(TStatType type) {
    switch (type) {
        case TStatType::stStatement:
        case TStatType::stProcedure:
        case TStatType::stTrigger:
        case TStatType::stDescription:
        case TStatType::stPackage:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string TSQLExec::RenderedText(const TStatement& st) const {
    const std::string terminator = StatementTerminator(DatabaseType);
    const bool interBase = DatabaseType == TDatabaseType::dbInterBase;
    // A terminator after a line comment would be commented out: it goes
    // on the next line.
    const std::string text = TrimControls(StatementText(st));
    const std::string closed = ClosedLineComment(text);
    if (IsTermBlockStatement(st)) {
        if (!interBase && DatabaseType != TDatabaseType::dbOracle)
            return closed + terminator;
        std::string body;
        for (const std::string& line : st.SQL)
            body += line + CRLF;
        return body + (interBase ? "^" : "/") + CRLF;
    }
    if (st.StatType == TStatType::stDescription)
        return closed + ";" + CRLF;
    if (st.ObjKind == TDbObject::dboView) {
        if (interBase && closed.find_first_of("\r\n") == std::string::npos)
            return text + terminator;
        return text + CRLF + terminator;
    }
    switch (st.StatType) {
        case TStatType::stConnect:
        case TStatType::stCreateDb:
            // The statement itself keeps the password for the run.
            return MaskPasswords(text, true) + st.Terminator;
        case TStatType::stSet:
        case TStatType::stStatement:
        case TStatType::stSetNames:
        case TStatType::stCharSet:
        case TStatType::stSqlDialect:
            return closed + st.Terminator;
        case TStatType::stReconnect:
        case TStatType::stSetBlobFile:
        case TStatType::stInsert:
        case TStatType::stUpdate:
        case TStatType::stDelete:
            return closed + terminator;
        default:
            return text;
    }
}

void TSQLExec::GetScript(std::vector<std::string>& lines, bool markLines) {
    const bool interBase = DatabaseType == TDatabaseType::dbInterBase;
    const bool generateCommit = interBase && IBServerOptions.IBCompareOptions().GenerateCOMMIT;
    bool blockOpen = false;
    for (int i = 0; i < Count(); ++i) {
        TStatement& st = *Statements(i);
        if (markLines)
            st.FirstLine = static_cast<int>(lines.size());
        if (st.Done)
            continue;
        const bool inBlock = IsTermBlockStatement(st);
        // Comments never close a block: they may sit between two bodies.
        if (inBlock != blockOpen && (inBlock || st.StatType != TStatType::stComment)) {
            if (interBase) {
                AppendLines(lines, std::string(inBlock ? "SET TERM ^ ;" : "SET TERM ; ^") + CRLF);
                if (markLines)
                    st.FirstLine = static_cast<int>(lines.size());
            }
            blockOpen = inBlock;
        }
        AppendLines(lines, RenderedText(st));
        if (generateCommit && FollowedByCommit(st.StatType))
            lines.push_back(blockOpen ? "COMMIT WORK ^" : "COMMIT WORK;");
    }
    if (interBase && blockOpen)
        AppendLines(lines, std::string("SET TERM ; ^") + CRLF);
}

}  // namespace dbc
