#pragma once

#include <optional>
#include <string>
#include <vector>

namespace shell {

// An INI file read with Windows' rules: sections and keys are matched without
// regard to (ASCII) case, the first of two equal keys wins, values are bytes
// with surrounding blanks trimmed, a UTF-8 byte order mark at the start is
// skipped, and ReadString gives a value in double quotes without them. Writing keeps the order and
// the case of what was read, so a file written back differs only where a value changed.
class IniFile {
  public:
    IniFile() = default;

    // Reads `path`; a missing file gives an empty INI (as Windows does).
    static IniFile Load(const std::string& path);
    static IniFile Parse(const std::string& text);

    // The value as written in the file (quotes kept).
    std::optional<std::string> Find(const std::string& section, const std::string& key) const;
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& fallback = {}) const;
    bool HasSection(const std::string& section) const;

    void WriteString(const std::string& section, const std::string& key, const std::string& value);

    std::string Text() const;  // CR LF line ends, as the Windows routines write
    // Writes the text into a new file that takes the place of the old one;
    // `ownerOnly` makes it readable by its owner only, else it is shared as
    // GroupAccess.h says.
    void Save(const std::string& path, bool ownerOnly = false) const;

  private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    Section* FindSection(const std::string& name);
    const Section* FindSection(const std::string& name) const;

    std::vector<Section> sections_;
};

}  // namespace shell
