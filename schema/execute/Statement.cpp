/*
 * Turns script text into lines and a statement's lines back into text, and makes the short caption
 * that logs show for a statement. SplitLines and StatementText are near inverses, with CR LF as
 * the joining break. The caption comes from the object's name and operation, and falls back to the
 * statement's own text, masked for passwords, when these give nothing.
 */
#include "schema/execute/Statement.h"

#include "schema/execute/PasswordClause.h"

namespace dbc {

// CR LF, a lone CR and a lone LF each end one line, so "a\r\n\r\nb" gives "a", "" and "b". A break
// at the very end adds no empty line: "a\n" gives just "a".
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    bool open = false;  // a line has started and not yet been ended by a break
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            lines.push_back(current);
            current.clear();
            open = false;
        } else {
            current += c;
            open = true;
        }
    }
    if (open)
        lines.push_back(current);
    return lines;
}

// No break follows the last line, and a statement without lines gives an empty string.
std::string StatementText(const TStatement& st) {
    std::string text;
    for (std::size_t i = 0; i < st.SQL.size(); ++i) {
        if (i)
            text += "\r\n";
        text += st.SQL[i];
    }
    return text;
}

bool IsLoginStatement(const TStatement& st) {
    return st.StatType == TStatType::stConnect || st.StatType == TStatType::stCreateDb;
}

std::string StatementCaption(const TStatement& st) {
    const char* suffix = "";
    switch (st.Operation) {
        case TDbOperation::odbCreate:
            suffix = ": create";
            break;
        case TDbOperation::odbAlter:
            suffix = ": alter";
            break;
        case TDbOperation::odbDrop:
            suffix = ": drop";
            break;
        case TDbOperation::odbEmpty:
            suffix = ": empty body";
            break;
        case TDbOperation::odbRestore:
            suffix = ": restore body";
            break;
        case TDbOperation::odbEmptyCreate:
            suffix = ": create empty";
            break;
        case TDbOperation::odbEmptyDrop:
            suffix = ": empty before drop";
            break;
        case TDbOperation::odbDescription:
            suffix = ": description";
            break;
        case TDbOperation::odbInsert:
            suffix = ": insert";
            break;
        case TDbOperation::odbUpdate:
            suffix = ": update";
            break;
        case TDbOperation::odbDelete:
            suffix = ": delete";
            break;
        default:
            break;
    }
    std::string caption = st.ObjName + suffix;
    // A field replaces the caption built above, so it reads as an alter of its parent whatever the
    // operation is: "T (F): alter".
    if (st.ObjKind == TDbObject::dboField)
        caption = st.ParentName + " (" + st.ObjName + ")" + ": alter";
    // Reached only without a name and without a suffix, since either one makes the caption
    // non-empty.
    if (caption.empty() && !st.SQL.empty()) {
        // Masked as a whole, so that a value running over lines or a user
        // name holding a quote cannot bring the password into the line.
        const std::string text = MaskPasswords(StatementText(st), IsLoginStatement(st));
        // Without a line break the search gives npos, and substr then takes the whole text.
        caption = text.substr(0, text.find_first_of("\r\n"));
    }
    return caption;
}

}  // namespace dbc
