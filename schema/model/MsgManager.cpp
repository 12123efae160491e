/*
 * Collects messages in order of arrival, each in its own allocation owned by the list. The three
 * add methods differ only in which origin they record: an object, a script with a position, or an
 * object with a position.
 */
#include "schema/model/MsgManager.h"

#include <algorithm>

namespace dbc {

void TMsgManager::AddMessage(const std::string& text, std::uint8_t kind, TDbObj* obj) {
    FMessages.push_back(std::make_unique<TMsgData>(TMsgData{text, kind, {}, 0, 0, obj}));
}

void TMsgManager::AddScriptMessage(const std::string& text, const std::string& scriptName,
                                   int column, int line, std::uint8_t kind) {
    FMessages.push_back(
        std::make_unique<TMsgData>(TMsgData{text, kind, scriptName, column, line, nullptr}));
}

void TMsgManager::AddObjectMessage(const std::string& text, TDbObj* obj, int column, int line,
                                   std::uint8_t kind) {
    FMessages.push_back(std::make_unique<TMsgData>(TMsgData{text, kind, {}, column, line, obj}));
}

bool TMsgManager::HasKind(std::uint8_t kind) const {
    // An empty list gives false.
    return std::any_of(FMessages.begin(), FMessages.end(),
                       [kind](const auto& m) { return m->Kind == kind; });
}

void TMsgManager::AddMessages(const TMsgManager* other) {
    if (!other)
        return;
    // Counted before copying, so a manager appended to itself doubles once.
    const std::size_t count = other->FMessages.size();
    FMessages.reserve(FMessages.size() + count);
    // Indexes stay valid when other is this manager and the vector grows inside the loop. Each
    // message is copied into a new TMsgData, so the two managers never own the same one.
    for (std::size_t i = 0; i < count; ++i)
        FMessages.push_back(std::make_unique<TMsgData>(*other->FMessages[i]));
}

}  // namespace dbc
