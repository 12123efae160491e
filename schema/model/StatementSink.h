#pragma once

#include <string>

#include "schema/model/DbEnums.h"
#include "schema/model/Object.h"

namespace dbc {

class TDbObj;
class TStatement;

// What the object model reaches of the executor: the building operations the
// objects and passes add their statements through. The executor of the
// engine implements it; the model never runs anything itself.
class TStatementSink : public TObject {
  public:
    virtual TStatement* AddStatement(const std::string& SQL, TStatType StatType,
                                     const std::string& ObjName, TDbObject ObjKind,
                                     TDbOperation Operation, const std::string& ParentName = {},
                                     const std::string& Terminator = {}) = 0;
    virtual TStatement* AddComment(const std::string& text) = 0;
    virtual void AddReconnect() = 0;
    virtual void AddCommit() = 0;
    virtual TStatement* AddDescription(TDbObj* obj) = 0;
    virtual void SetCurrentSchema(const std::string& name) = 0;
    // The executor's OnLogNextLine: false when no handler is assigned.
    virtual bool LogNextLine(TObject* sender, const std::string& text) = 0;
};

}  // namespace dbc
