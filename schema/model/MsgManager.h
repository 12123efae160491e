#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dbc {

class TDbObj;

// One message of a run: a warning (Kind 1) or an error (Kind 2).
struct TMsgData {
    std::string Text;
    std::uint8_t Kind = 0;
    std::string ScriptName;  // empty for messages about objects or from extractors
    int Column = 0;          // zero-based
    int Line = 0;
    TDbObj* DbObj = nullptr;  // the object whose body was parsed; not owned
};

// The messages of one run of a parser, extractor, comparer or executor, in
// the order they were added. Whether the run failed is read from it after
// the fact (HasErrors).
class TMsgManager {
  public:
    static constexpr std::uint8_t KindWarning = 1;
    static constexpr std::uint8_t KindError = 2;

    void Clear() { FMessages.clear(); }
    void AddMessage(const std::string& text, std::uint8_t kind, TDbObj* obj);
    void AddScriptMessage(const std::string& text, const std::string& scriptName, int column,
                          int line, std::uint8_t kind);
    void AddObjectMessage(const std::string& text, TDbObj* obj, int column, int line,
                          std::uint8_t kind);
    bool HasKind(std::uint8_t kind) const;
    bool HasErrors() const { return HasKind(KindError); }
    // Appends a copy of each message of `other` (none: nothing happens); the
    // object reference is shared. `other` may be this manager.
    void AddMessages(const TMsgManager* other);

    std::size_t Count() const { return FMessages.size(); }
    const TMsgData& Items(std::size_t index) const { return *FMessages.at(index); }

  private:
    std::vector<std::unique_ptr<TMsgData>> FMessages;
};

}  // namespace dbc
