// Loading a script file into the executor: the lines go to LoadFromStrings.
#include <filesystem>
#include <fstream>

#include "schema/execute/CustomSQLExec.h"

namespace dbc {

// With an OnLoadScript handler the lines come from it and the disk is not touched; otherwise the
// file is read here.
void TCustomSQLExec::LoadFromFile(const std::string& fileName) {
    if (OnLoadScript) {
        ScriptFileName = fileName;
        std::vector<std::string> lines;
        bool loaded = false;
        OnLoadScript(this, fileName, lines, loaded);
        LoadFromStrings(lines);
        return;
    }
    // Cleared first and set again only once the file is open, so a failed load leaves no earlier
    // path for OpenBlobFile to resolve relative blob names against.
    ScriptFileName.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) {
        DoError("File not found: " + fileName);
        return;
    }
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        DoError("File not found: " + fileName);
        return;
    }
    ScriptFileName = fileName;
    LoadFromStream(&in);
}

// A null stream loads an empty script.
void TCustomSQLExec::LoadFromStream(std::istream* stream) {
    std::string text;
    if (stream)
        text.assign(std::istreambuf_iterator<char>(*stream), std::istreambuf_iterator<char>());
    LoadFromStrings(SplitLines(text));
}

}  // namespace dbc
