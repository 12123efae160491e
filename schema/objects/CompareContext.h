#pragma once

// Errors: the kinds and their passes raise nothing; they report through DoError and the messages.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "schema/model/DbEnums.h"
#include "schema/model/IBServerOptions.h"
#include "schema/model/MSSQLOptions.h"
#include "schema/model/MySQLOptions.h"
#include "schema/model/Object.h"

namespace dbc {

class TObjs;
class TStatementSink;
class TStatement;

// One note of a data-type conversion: its text and the statement it explains.
struct TConversionNote {
    std::string Text;
    TStatement* Statement = nullptr;  // not owned
};

// What a compare pass reaches of the comparer. The comparer sits on a floor
// above the object kinds, so the kinds' passes see it only through this.
class TCompareContext {
  public:
    virtual ~TCompareContext() = default;

    virtual TObjs* MasterObjs() = 0;
    virtual TObjs* TargetObjs() = 0;
    // The executor every pass adds its statements to.
    virtual TStatementSink* SQLExec() = 0;
    virtual TCmpObjSetType CompareObjects() const = 0;
    virtual TDatabaseType DatabaseType() const = 0;
    // QuoteIdentifier with the comparer's type, server version and dialect.
    virtual std::string QuoteName(const std::string& name) const = 0;
    virtual void DoLog(const std::string& text) = 0;
    virtual void DoError(const std::string& text) = 0;
    // A change a pass refused or could not make safely: the comparer puts it
    // into its message list as a warning. The default only logs it.
    virtual void DoWarning(const std::string& text) { DoLog("WARNING: " + text); }
    virtual TIBComparerOptions& IBServerOptions() = 0;
    virtual TMSSQLServerOptions& MSSQLServerOptions() = 0;
    virtual TMySQLServerOptions& MySQLServerOptions() = 0;
    virtual std::vector<TConversionNote>& ConversionNotes() = 0;
};

// A compare pass. The argument is the pass table's: the kind mask of
// CreateConstraints, 0 for every other pass.
using TComparePass = std::function<void(TCompareContext& comparer, int argument)>;

// The kinds' passes by the names the comparer's pass table gives them. A
// name nobody registered (or registered empty) has no pass behind it.
class TPassRegistry {
  public:
    void Add(const std::string& name, TComparePass pass) { passes_[name] = std::move(pass); }
    const TComparePass* Find(const std::string& name) const {
        auto it = passes_.find(name);
        return it == passes_.end() || !it->second ? nullptr : &it->second;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : passes_)
            names.push_back(entry.first);
        return names;
    }

  private:
    std::map<std::string, TComparePass> passes_;
};

// Every kind's passes; each kind adds one line in ObjectPasses.cpp.
void RegisterObjectPasses(TPassRegistry& registry);

}  // namespace dbc
