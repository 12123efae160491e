/*
 * Turns INI text into an ordered list of sections with their entries, and back. Load hands the
 * file's bytes to Parse; lookups and WriteString then work on that list in memory, and the disk
 * changes only in Save, which passes Text() to WriteNewFile. Reading and writing match names
 * through the same FindSection and text::EqualsNoCase, so they agree on which section or key is
 * meant.
 */
#include "platform/shell/IniFile.h"
#include "platform/text/AsciiCase.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/shell/FileError.h"
#include "platform/shell/FileOperations.h"

namespace shell {

namespace {

std::string Trim(const std::string& s) {
    const char* blanks = " \t\r\n";
    const auto first = s.find_first_not_of(blanks);
    // Without this return, substr would be called at npos and throw.
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

}  // namespace

IniFile IniFile::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Any failure to open counts as an empty INI, so the caller sees absent values and no error.
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

IniFile IniFile::Parse(const std::string& text) {
    IniFile ini;
    Section* current = nullptr;
    // A UTF-8 byte order mark (Notepad writes one) is not part of the first
    // line: it would hide the first section.
    const bool bom = text.rfind("\xEF\xBB\xBF", 0) == 0;
    std::istringstream lines(bom ? text.substr(3) : text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == ';')
            continue;
        if (trimmed.front() == '[') {
            const auto close = trimmed.find(']');
            // Text after the bracket is dropped, and without a bracket the rest of the line is the
            // name. In "[Main] x" the bracket is at 5, so 4 characters from index 1 give "Main".
            const std::string name =
                Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            current = ini.FindSection(name);
            if (!current) {
                ini.sections_.push_back({name, {}});
                // Taken after push_back, which may move the sections and leave an older pointer
                // dangling. A section named twice gets here once; its later entries join the
                // first.
                current = &ini.sections_.back();
            }
            continue;
        }
        const auto eq = trimmed.find('=');
        if (!current || eq == std::string::npos)
            continue;
        // Only the first '=' splits: "Url=a?b=c" keeps "a?b=c" as its value. Equal keys are both
        // stored, and Find returns the earlier.
        current->entries.push_back({Trim(trimmed.substr(0, eq)), Trim(trimmed.substr(eq + 1))});
    }
    return ini;
}

IniFile::Section* IniFile::FindSection(const std::string& name) {
    for (auto& s : sections_)
        if (text::EqualsNoCase(s.name, name))
            return &s;
    return nullptr;
}

const IniFile::Section* IniFile::FindSection(const std::string& name) const {
    return const_cast<IniFile*>(this)->FindSection(name);
}

bool IniFile::HasSection(const std::string& section) const {
    return FindSection(section);
}

std::optional<std::string> IniFile::Find(const std::string& section, const std::string& key) const {
    if (const Section* s = FindSection(section))
        for (const auto& e : s->entries)
            if (text::EqualsNoCase(e.key, key))
                return e.value;
    return std::nullopt;
}

// The fallback serves a missing key only: "Key=" gives an empty string, and so does a value of
// just two quotes. A lone quote is kept.
std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& fallback) const {
    const std::optional<std::string> value = Find(section, key);
    if (!value)
        return fallback;
    // Windows' rule: a value in double quotes is read without them.
    if (value->size() >= 2 && value->front() == '"' && value->back() == '"')
        return value->substr(1, value->size() - 2);
    return *value;
}

void IniFile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value) {
    Section* s = FindSection(section);
    if (!s) {
        sections_.push_back({section, {}});
        s = &sections_.back();
    }
    // Changes the first equal key, the one Find returns, and keeps its spelling.
    for (auto& e : s->entries)
        if (text::EqualsNoCase(e.key, key)) {
            e.value = value;
            return;
        }
    s->entries.push_back({key, value});
}

std::string IniFile::Text() const {
    std::string out;
    for (const auto& s : sections_) {
        out += "[" + s.name + "]\r\n";
        for (const auto& e : s.entries)
            out += e.key + "=" + e.value + "\r\n";
        out += "\r\n";
    }
    return out;
}

void IniFile::Save(const std::string& path, bool ownerOnly) const {
    WriteNewFile(path, Text(), ownerOnly ? 0600 : 0644);
}

}  // namespace shell
