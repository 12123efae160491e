#include "schema/model/CommentPayload.h"

namespace dbc {

std::string CommentPayload(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '*' && i + 1 < text.size() && text[i + 1] == '/')
            out += ' ';
    }
    return out;
}

}  // namespace dbc
