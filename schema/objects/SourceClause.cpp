/*
 * Keeps a clause's own trimmed text when it has the given keyword and value, and builds the plain
 * form otherwise.
 */
#include "schema/objects/SourceClause.h"

#include <cctype>

#include "schema/model/TextHelpers.h"

namespace dbc {

std::string WrittenClause(const std::string& clause, const std::string& keyword,
                          const std::string& value) {
    const std::string text = TrimText(clause);
    // The required space keeps DEFAULTS from passing as DEFAULT.
    bool own = text.size() > keyword.size() &&
               std::isspace(static_cast<unsigned char>(text[keyword.size()])) != 0;
    // `keyword` must be given in upper case to match.
    for (std::size_t i = 0; own && i < keyword.size(); ++i)
        own = std::toupper(static_cast<unsigned char>(text[i])) == keyword[i];
    if (own && TrimText(text.substr(keyword.size())) == value)
        return text;
    return keyword + " " + value;
}

}  // namespace dbc
