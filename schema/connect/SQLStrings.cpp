/*
 * Replaces and joins the statement lines; a replacement fires OnChange once, after all new lines
 * are in place.
 */
#include "schema/connect/SQLStrings.h"

#include "schema/model/TextHelpers.h"

namespace dbc {

void TSQLStrings::SetText(const std::string& text) {
    lines_ = TextToLines(text);
    Changed();
}

std::string TSQLStrings::Text() const {
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // No break follows the last line.
        if (i)
            text += CRLF;
        text += lines_[i];
    }
    return text;
}

}  // namespace dbc
