#pragma once

#include <string>

#include "schema/model/DbEnums.h"
#include "schema/model/Object.h"

namespace dbc {

class TCustomDBStructure;

// What a structure reaches of the extractor that writes into it: its name
// filter, its error reporting and its log event. The extractor of the engine
// implements it.
class TStructureExtractor : public TObject {
  public:
    virtual bool DoAcceptObj(const std::string& name, TDbObject kind) = 0;
    // Reports through OnErrorMessage (else a message box) and stores the text
    // in the extractor's message list.
    virtual void DoError(const std::string& text) = 0;
    // Records a warning in the extractor's message list and logs it.
    virtual void DoWarning(const std::string& text) = 0;
    // The extractor's OnLogNextLine: false when no handler is assigned.
    virtual bool LogNextLine(TObject* sender, const std::string& text) = 0;
    // The structure the extractor is linked to is being destroyed.
    virtual void StructureDestroyed(TCustomDBStructure* /*structure*/) {}
};

}  // namespace dbc
