/*
 * Ties an extractor to the structure it fills and decides which objects get in. SetDBStructure
 * installs a callback in the structure's object container, which leads through
 * AcceptExtractedObject to the name filter in DoAcceptObj. AddExtractedObject applies that filter
 * itself before it hands an object to the container. A run begins with ExtractDatabase, which
 * resets the state that progress, StopRequested and LastRunFailed rely on. Errors and warnings end
 * up in Messages, which a descendant may redirect.
 */
#include "schema/extract/CustomExtract.h"

#include <algorithm>

#include "schema/model/DBStructure.h"
#include "schema/model/Msg.h"
#include "schema/model/Objs.h"
#include "schema/model/StopFlag.h"
#include "schema/model/TextHelpers.h"

namespace dbc {

namespace {

// Trims the list as one text, so only its outer blanks go: the lines " A", "", "B " become "A",
// "", "B". The empty line that stays inside matches no name, because MaskMatches rejects an empty
// mask.
std::vector<std::string> TrimmedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\r\n" : "") + lines[i];
    return TextToLines(TrimText(text));
}

}  // namespace

TCustomExtract::TCustomExtract() = default;

TCustomExtract::~TCustomExtract() {
    // Listeners are told while the structure is still linked; Unlink then removes the callback
    // that holds a pointer to this object.
    NotifyRemoval();
    Unlink();
}

// A structure going away first: forget it without touching it further.
void TCustomExtract::StructureDestroyed(TCustomDBStructure* structure) {
    if (dbStructure_ != structure)
        return;
    if (structure->Extractor == this)
        structure->Extractor = nullptr;
    dbStructure_ = nullptr;
}

// A structure must not keep calling an extractor that is gone.
void TCustomExtract::Unlink() {
    if (!dbStructure_)
        return;
    dbStructure_->UnlinkExtractor(this);
    // Another extractor may have taken over the structure since. Its pointer and its accept
    // callback must then stay, or its filter would be lost.
    if (dbStructure_->Extractor == this) {
        dbStructure_->Extractor = nullptr;
        if (TObjs* objs = dbStructure_->Objs())
            objs->OnAcceptObject = nullptr;
    }
    dbStructure_ = nullptr;
}

void TCustomExtract::SetIncludeObjsNames(const std::vector<std::string>& lines) {
    includeObjsNames_ = TrimmedLines(lines);
}

void TCustomExtract::SetExcludeObjsNames(const std::vector<std::string>& lines) {
    excludeObjsNames_ = TrimmedLines(lines);
}

void TCustomExtract::SetOnProgressUpdate(TProgressUpdateEvent value) {
    onProgressUpdate_ = std::move(value);
}

void TCustomExtract::SetOnErrorMessage(TErrorMessageEvent value) {
    onErrorMessage_ = std::move(value);
}

void TCustomExtract::SetOnLogNextLine(TLogNextLineEvent value) {
    onLogNextLine_ = std::move(value);
}

void TCustomExtract::SetDBStructure(TCustomDBStructure* value) {
    // Assigning the same structure again skips the unlinking but still sets the Extractor pointer
    // and the callback anew, which takes them back from another extractor.
    if (dbStructure_ && dbStructure_ != value)
        Unlink();
    dbStructure_ = value;
    if (!value)
        return;
    // Paired with UnlinkExtractor in Unlink.
    value->LinkExtractor(this);
    value->Extractor = this;
    if (TObjs* objs = value->Objs())
        objs->OnAcceptObject = [this](TObject* sender, TDbObj* obj, bool& accept) {
            ObjAcceptCallback(sender, obj, accept);
        };
}

// At most one event per 1 % of the maximum, and one whenever the maximum
// changes or a new step begins: a big schema does not spend its time
// repainting a progress bar.
void TCustomExtract::DoProgress(int Value, int MaxValue) {
    if (!onProgressUpdate_)
        return;
    // With a maximum of 1000 the step is 10: after a report at 0, the values 1 to 9 are silent and
    // 10 is reported. A maximum below 100 would give 0, which is raised to 1, so each advance is
    // reported.
    const int step = std::max(1, MaxValue / 100);
    // A value lower than the last one means that a new count has begun; reaching the maximum is
    // reported even when less than a step was made, so the bar can end full.
    const bool due = MaxValue != progressMax_ || Value < progressValue_ || Value >= MaxValue ||
                     Value - progressValue_ >= step;
    if (!due)
        return;
    progressValue_ = Value;
    progressMax_ = MaxValue;
    onProgressUpdate_(this, Value, MaxValue);
}

void TCustomExtract::DoProgressStep(int Level, const std::string& Text, int Value, int MaxValue) {
    // Forgetting the last report at a top-level step makes the next DoProgress go out even if its
    // maximum is the same as before.
    if (Level == 0)
        progressMax_ = progressValue_ = -1;
    // The event takes the maximum before the value, the reverse of this method's parameters.
    if (OnExtractStep)
        OnExtractStep(this, Level, MaxValue, Value, Text);
}

void TCustomExtract::DoDebugMessage(const std::string& Text) {
    if (OnDebugMessage)
        OnDebugMessage(this, Text);
}

// Shows the error through the handler, or through ShowErrorText without one, and records it in
// either case. The record is what makes LastRunFailed report the run as failed.
void TCustomExtract::DoError(const std::string& Text) {
    if (onErrorMessage_)
        onErrorMessage_(this, Text);
    else
        ShowErrorText(Text);
    Messages().AddMessage(Text, TMsgManager::KindError, nullptr);
}

void TCustomExtract::DoWarning(const std::string& text) {
    // Recorded under its own kind, apart from the errors; the log line is dropped when no log
    // handler is set.
    Messages().AddMessage(text, TMsgManager::KindWarning, nullptr);
    DoLog(text);
}

bool TCustomExtract::LogNextLine(TObject* sender, const std::string& text) {
    if (!onLogNextLine_)
        return false;
    onLogNextLine_(sender, text);
    return true;
}

void TCustomExtract::DoLog(const std::string& text) {
    LogNextLine(this, text);
}

bool TCustomExtract::ExtractDatabase() {
    Messages().Clear();
    // Lets StopRequested record a stop again in the new run.
    stopped_ = false;
    progressMax_ = progressValue_ = -1;
    return false;
}

bool TCustomExtract::StopRequested() {
    if (!StopFlag)
        return false;
    // Callers poll this repeatedly, and stopped_ keeps the error to one per run. It stays set even
    // if StopFlag is cleared later, so LastRunFailed still holds until the next ExtractDatabase.
    if (!stopped_) {
        stopped_ = true;
        DoError("Extraction stopped.");
    }
    return true;
}

bool TCustomExtract::MaskMatches(const std::string& Name, const std::string& Mask) {
    if (Mask.empty())
        return false;
    std::string mask = Mask;
    // Both wildcards become one sign, so "EMP*" is handled as "EMP%" and matches the names that
    // begin with "EMP".
    std::replace(mask.begin(), mask.end(), '*', '%');
    const std::size_t p = mask.find('%');
    if (p == std::string::npos)
        return Name == mask;  // a plain name matches itself
    // A lone wildcard and a mask with two or more match nothing; neither does a wildcard in the
    // middle, such as "A%B", which falls through to the last return.
    if (mask.size() == 1 || mask.find('%', p + 1) != std::string::npos)
        return false;
    if (p == mask.size() - 1)
        return Name.starts_with(mask.substr(0, p));
    if (p == 0)
        return Name.ends_with(mask.substr(1));
    return false;
}

bool TCustomExtract::IsIncluded(const std::string& Name) const {
    // An empty include list admits every name, whereas an empty exclude list excludes none.
    if (includeObjsNames_.empty())
        return true;
    return std::any_of(includeObjsNames_.begin(), includeObjsNames_.end(),
                       [&](const std::string& mask) { return MaskMatches(Name, mask); });
}

bool TCustomExtract::IsExcluded(const std::string& Name) const {
    return std::any_of(excludeObjsNames_.begin(), excludeObjsNames_.end(),
                       [&](const std::string& mask) { return MaskMatches(Name, mask); });
}

bool TCustomExtract::DoAcceptObj(const std::string& name, TDbObject kind) {
    // Exclusion wins over inclusion when a name matches both lists.
    bool accept = !IsExcluded(name) && IsIncluded(name);
    const std::string prefix = dbStructure_ ? dbStructure_->NamePrefix : std::string();
    // The prefix can only narrow the choice. With "APP_", the table "APP_USERS" passes and "USERS"
    // does not; kinds not listed here, such as triggers, are not tested for it.
    if (accept && !prefix.empty()) {
        switch (kind) {
            case TDbObject::dboTable:
            case TDbObject::dboProcedure:
            case TDbObject::dboFunction:
            case TDbObject::dboException:
            case TDbObject::dboDomain:
            case TDbObject::dboView:
            case TDbObject::dboGenerator:
            case TDbObject::dboEvent:
                accept = name.starts_with(prefix);
                break;
            default:
                break;
        }
    }
    // The event gets the filter's verdict and has the last word: it may admit a rejected name as
    // well as refuse an accepted one.
    if (OnAcceptObj)
        OnAcceptObj(this, name, kind, accept);
    return accept;
}

bool TCustomExtract::AcceptExtractedObject(TDbObj* Obj) {
    // This handler decides alone; the masks, the prefix and OnAcceptObj are not consulted.
    if (OnAccept_Obj) {
        bool accept = true;
        OnAccept_Obj(this, Obj, accept);
        return accept;
    }
    struct TClassKind {
        const char* ClassName;
        TDbObject Kind;
        bool ByTable;  // indices and constraints are filtered by their table
    };
    // Maps the class name to the kind passed to DoAcceptObj. An index or constraint is judged as
    // its table, so excluding "ORDERS" also keeps out the indices of ORDERS, whatever their own
    // names are.
    static const TClassKind classes[] = {
        {"TDmnData", TDbObject::dboDomain, false},
        {"TUdfData", TDbObject::dboFunction, false},
        {"TGnrData", TDbObject::dboGenerator, false},
        {"TTblData", TDbObject::dboTable, false},
        {"TViwData", TDbObject::dboView, false},
        {"TTrgData", TDbObject::dboTrigger, false},
        {"TPrcData", TDbObject::dboProcedure, false},
        {"TIdxData", TDbObject::dboTable, true},
        {"TExcData", TDbObject::dboException, false},
        {"TCollationData", TDbObject::dboCollation, false},
        {"TDefData", TDbObject::dboDefault, false},
        {"TRulData", TDbObject::dboRule, false},
        {"TPkgData", TDbObject::dboPackage, false},
        {"TRolData", TDbObject::dboRole, false},
        {"TPblData", TDbObject::dboPublication, false},
        {"TSchData", TDbObject::dboSchema, false},
        {"TOprData", TDbObject::dboOperator, false},
        {"TOpcData", TDbObject::dboOperatorClass, false},
        {"TCnvData", TDbObject::dboConversion, false},
        {"TEvtData", TDbObject::dboEvent, false},
        {"TCtrData", TDbObject::dboTable, true},
    };
    const std::string cls = Obj->ClassName();
    for (const TClassKind& c : classes)
        if (cls == c.ClassName)
            return DoAcceptObj(c.ByTable ? Obj->OwnerTableName() : Obj->ObjName, c.Kind);
    // An object of a class not in the table is accepted.
    return true;
}

void TCustomExtract::ObjAcceptCallback(TObject* /*Sender*/, TDbObj* aObj, bool& Accept) {
    Accept = AcceptExtractedObject(aObj);
}

bool TCustomExtract::AddExtractedObject(std::unique_ptr<TDbObj>& Obj) {
    if (!Obj)
        return false;
    TObjs* objs = dbStructure_ ? dbStructure_->Objs() : nullptr;
    // Judged here by its own name and type. Without a linked structure there is nowhere to list
    // the object, so it is freed like a rejected one, and the caller's pointer is null afterwards.
    if (!objs || !DoAcceptObj(Obj->ObjName, Obj->ObjType)) {
        Obj.reset();
        return false;
    }
    return objs->AddObject(Obj, true);
}

void TCustomExtract::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
}

void TCustomExtract::Notification(TCustomDBStructure* AStructure, TOperation Operation) {
    // Unlink still calls methods of the structure, so this must arrive before the structure is
    // freed. Other structures are ignored.
    if (Operation == TOperation::opRemove && AStructure && AStructure == dbStructure_)
        Unlink();
}

}  // namespace dbc
