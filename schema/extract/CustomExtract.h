#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "schema/extract/Component.h"
#include "schema/model/DbEnums.h"
#include "schema/model/DbObj.h"
#include "schema/model/Events.h"
#include "schema/model/MsgManager.h"
#include "schema/model/StructureExtractor.h"

namespace dbc {

class TCustomDBStructure;

using TExtractStepEvent = std::function<void(TObject* Sender, int Level, int MaxValue, int Value,
                                             const std::string& Text)>;
using TAcceptObjEvent = std::function<void(TObject* Sender, const std::string& aObjName,
                                           TDbObject aObjType, bool& Accept)>;
using TAccept_ObjEvent = std::function<void(TObject* Sender, TDbObj* aObj, bool& Accept)>;

// Base of the components that fill one structure: the structure it writes
// into, the name filter, the accept events, progress, log and error reports
// and the messages of the last run.
class TCustomExtract : public TStructureExtractor, public TComponent {
  public:
    TCustomExtract();
    ~TCustomExtract() override;
    std::string ClassName() const override { return "TCustomExtract"; }

    // Fields, in declared order.
    TExtractStepEvent OnExtractStep;
    TLogNextLineEvent OnDebugMessage;
    int StepCount = 0;
    int CurrentStep = 0;
    bool ShowFullLog = true;
    TDatabaseType DatabaseType = TDatabaseType::dbAbstract;
    TCmpObjSetType ExtractSet = AllCmpObjTypes();
    TAcceptObjEvent OnAcceptObj;
    TAccept_ObjEvent OnAccept_Obj;

    const TProgressUpdateEvent& OnProgressUpdate() const { return onProgressUpdate_; }
    const TLogNextLineEvent& OnLogNextLine() const { return onLogNextLine_; }
    const TErrorMessageEvent& OnErrorMessage() const { return onErrorMessage_; }
    TCustomDBStructure* DBStructure() const { return dbStructure_; }
    const std::vector<std::string>& IncludeObjsNames() const { return includeObjsNames_; }
    const std::vector<std::string>& ExcludeObjsNames() const { return excludeObjsNames_; }
    // The lines' whole text, trimmed at both ends, becomes the list (blank
    // lines inside stay).
    void SetIncludeObjsNames(const std::vector<std::string>& lines);
    void SetExcludeObjsNames(const std::vector<std::string>& lines);

    // Virtual operations, in slot order.
    virtual void SetOnProgressUpdate(TProgressUpdateEvent value);
    virtual void SetOnErrorMessage(TErrorMessageEvent value);
    virtual void SetOnLogNextLine(TLogNextLineEvent value);
    // Links the structure: it asks this extractor about every object added
    // to its container from now on.
    virtual void SetDBStructure(TCustomDBStructure* value);
    virtual TCmpObjSetType GetCompareSet() const { return ExtractSet; }
    virtual void DoProgress(int Value, int MaxValue);
    virtual void DoProgressStep(int Level, const std::string& Text, int Value, int MaxValue);
    virtual TMsgManager& Messages() { return messages_; }
    virtual void DoDebugMessage(const std::string& Text);
    void DoError(const std::string& Text) override;
    // The base empties Messages and returns false; descendants call it first.
    virtual bool ExtractDatabase();

    // Case-sensitive name masks: "PREFIX%" (or "*"), "%SUFFIX", or a name
    // without wildcard, which matches itself only.
    static bool MaskMatches(const std::string& Name, const std::string& Mask);
    bool IsIncluded(const std::string& Name) const;
    bool IsExcluded(const std::string& Name) const;
    bool DoAcceptObj(const std::string& name, TDbObject kind) override;
    bool AcceptExtractedObject(TDbObj* Obj);
    void ObjAcceptCallback(TObject* Sender, TDbObj* aObj, bool& Accept);
    // Lists an accepted object in the linked structure; a rejected one is
    // freed. True when listed.
    bool AddExtractedObject(std::unique_ptr<TDbObj>& Obj);

    void DoWarning(const std::string& text) override;
    void StructureDestroyed(TCustomDBStructure* structure) override;
    bool LogNextLine(TObject* sender, const std::string& text) override;
    void DoLog(const std::string& text);

    // Tests the global StopFlag; the first time it is seen set in a run, the
    // run records it as an error, so a stopped extraction never passes for a
    // complete one.
    bool StopRequested();
    // The last run collected an error or was stopped: its structure is not
    // complete and must not be compared.
    bool LastRunFailed() { return stopped_ || Messages().HasErrors(); }

    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The structure is no component: its owner calls this before freeing it.
    void Notification(TCustomDBStructure* AStructure, TOperation Operation);

  private:
    void Unlink();

    TProgressUpdateEvent onProgressUpdate_;
    TLogNextLineEvent onLogNextLine_;
    TErrorMessageEvent onErrorMessage_;
    TCustomDBStructure* dbStructure_ = nullptr;  // not owned
    TMsgManager messages_;
    std::vector<std::string> includeObjsNames_;
    std::vector<std::string> excludeObjsNames_;
    bool stopped_ = false;
    // Progress throttle: the last value and maximum reported.
    int progressValue_ = -1;
    int progressMax_ = -1;
};

}  // namespace dbc
