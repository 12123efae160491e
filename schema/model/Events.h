#pragma once

#include <functional>
#include <string>
#include <vector>

#include "schema/model/Object.h"

namespace dbc {

// Events published by extractors, comparer and executor. The sender comes
// first; an empty function means no handler is assigned.
using TProgressUpdateEvent = std::function<void(TObject* Sender, int Value, int MaxValue)>;
using TLogNextLineEvent = std::function<void(TObject* Sender, const std::string& LogText)>;
using TErrorMessageEvent = std::function<void(TObject* Sender, const std::string& ErrText)>;
using TLoadScriptEvent = std::function<void(TObject* Sender, const std::string& FileName,
                                            std::vector<std::string>& aScript, bool& Loaded)>;

}  // namespace dbc
