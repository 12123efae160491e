#pragma once

#include <string>

#include "schema/compare/CustomDBComparer.h"
#include "schema/model/MsgManager.h"
#include "schema/objects/CompareContext.h"

namespace dbc {

// Extraction, comparison and the script header. Compare runs the pass table
// in order; each row calls the pass registered under its name, so an object
// kind plugs in by registering its passes, never by touching Compare.
class TDBComparer : public TCustomDBComparer {
  public:
    TDBComparer();
    ~TDBComparer() override;
    std::string ClassName() const override { return "TDBComparer"; }

    TMsgManager Messages;
    bool CompareAllowed = true;

    bool Extract() override;
    // False when anything failed: a missing structure, a refused comparison
    // or an error in any pass (the error is in Messages, naming the pass).
    bool Compare() override;
    virtual void ScriptHeader();
    void CompareDatabaseCharset();

    // The passes by name: the kinds' passes and the comparer's own two.
    TPassRegistry& PassRegistry() { return passRegistry_; }

    // Also counts: every error lands in Messages, so the run fails.
    void DoError(const std::string& text) override;
    void DoWarning(const std::string& text) override;

    // Preparation and matching.
    void PrepareCompare();
    void DoAfterExtract();
    void MatchStructures();
    void MarkExists();
    void HarmoniseOptions();
    // A master of another server type than the target's is converted to the
    // target's; false (with an error) when the target's type has no
    // conversion.
    bool ConvertMaster();

  private:
    bool PrepareExtractor(TCustomExtract* extractor, TCustomDBStructure* structure, bool master);
    // The reason a comparison must not run, or empty.
    std::string RefusalReason();
    void RunPasses();
    void ScriptHeaderInterBase(TCustomSQLExec& exec, TObjs& target);
    void ScriptHeaderOther(TCustomSQLExec& exec);

    TPassRegistry passRegistry_;
};

}  // namespace dbc
