#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "schema/model/TextConversion.h"

namespace dbc {

// One stretch of a script in one character set: from Offset (0-based) on,
// up to the next SET NAMES, the text is in CharSet.
struct TScriptNames {
    std::size_t Offset = 0;
    std::string CharSet;
};

// The SET NAMES statements of a script, in order (comments, strings and
// quoted names are passed over).
std::vector<TScriptNames> ScriptNamesStatements(const std::string& text);

// Converts a script's text into the target database's character set: each
// stretch from the set its SET NAMES declares, the text before the first
// one taken as the target's. Characters the target cannot hold are kept and
// listed. False with `error` when a named set is unknown.
bool ConvertScriptText(std::string& text, const std::string& targetCharSet,
                       std::vector<TUnheldChar>& unheld, std::string& error);

}  // namespace dbc
