/*
 * Holds the steps the servers' quoting rules share: the keyword lookup and the writing of an
 * enclosed name.
 */
#include "schema/model/OtherServerQuoting.h"

#include "platform/text/AsciiCase.h"

namespace dbc {

namespace otherserver {

std::string Upper(const std::string& name) {
    return text::UpperAscii(name);
}

bool InTable(TWordTable table, const std::string& upperName) {
    // Codes start at 30, so 1 can only mean that the word is absent.
    return WordTableCode(table, upperName) != 1;
}

bool Enclose(const std::string& name, char open, char close, const char* server,
             std::string& result, std::string* errorText, char forbidden) {
    const bool hasNul = name.find('\0') != std::string::npos;
    if (hasNul || (forbidden && name.find(forbidden) != std::string::npos)) {
        // The message takes the name through c_str(), so a name with a NUL shows only up to it.
        result = name;
        if (errorText)
            *errorText = "The name " + std::string(name.c_str()) + " holds " +
                         (hasNul ? std::string("a NUL character")
                                 : std::string("the character ") + forbidden) +
                         " and cannot be written for " + server;
        return false;
    }
    // Overwrites result before name is read, so the two must be different strings. With [ and ]
    // the name a]b becomes [a]]b].
    result = open;
    for (char c : name) {
        if (c == close)
            result += close;
        result += c;
    }
    result += close;
    return true;
}

}  // namespace otherserver

int WordTableCode(TWordTable table, const std::string& word) {
    const std::string upper = otherserver::Upper(word);
    for (std::size_t i = 0; i < table.size(); ++i)
        if (upper == table[i] || word == table[i])  // the entry "_<charset>" is not upper case
            return static_cast<int>(30 + i);
    return 1;
}

}  // namespace dbc
