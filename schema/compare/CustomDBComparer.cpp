/*
 * Holds the master and target structures of a comparison, together with the extractors and the SQL
 * executor, and clears its pointers to them when they are destroyed. Assigning a structure gives
 * it its role, takes over settings from its extractor and, once both sides are present, links
 * their object sets as counterparts. ExtractAndCompare then drives the work, and log lines and
 * errors go out through optional handlers.
 */
#include "schema/compare/CustomDBComparer.h"

#include "schema/model/DBStructure.h"
#include "schema/model/Msg.h"
#include "schema/model/QuoteIdentifier.h"

namespace dbc {

TCustomDBComparer::TCustomDBComparer() = default;

TCustomDBComparer::~TCustomDBComparer() {
    // Withdraws the callback registered with the executor, which captures this and must not
    // outlive the object.
    SetSQLExec(nullptr);
    NotifyRemoval();
}

void TCustomDBComparer::SetSQLExec(TCustomSQLExec* value) {
    if (value == sqlExec_)
        return;
    // The old executor would otherwise still call back when freed and clear the pointer to its
    // successor.
    if (sqlExec_)
        sqlExec_->FreeNotifier.RemoveFreeNotification(this);
    sqlExec_ = value;
    if (value)
        value->FreeNotifier.FreeNotification(this, [this] { sqlExec_ = nullptr; });
}

void TCustomDBComparer::SetStructure(TCustomDBStructure*& field, TCustomDBStructure* value,
                                     std::uint8_t role) {
    // A structure being replaced must not go on pointing at a counterpart it is no longer compared
    // with.
    if (field && field != value && field->Objs())
        field->Objs()->CounterpartObjs = nullptr;
    field = value;
    if (!value)
        return;
    if (auto* extractor = dynamic_cast<TCustomExtract*>(value->Extractor)) {
        extractor->ShowFullLog = showFullLog_;
        // The type follows the side assigned last, and QuoteName quotes names by it.
        databaseType_ = extractor->DatabaseType;
    }
    value->Objs()->SetRole(role);
    LinkStructures();
}

void TCustomDBComparer::SetDBStructureMaster(TCustomDBStructure* value) {
    SetStructure(dbStructureMaster_, value, 1);
}

void TCustomDBComparer::SetDBStructureTarget(TCustomDBStructure* value) {
    SetStructure(dbStructureTarget_, value, 2);
}

void TCustomDBComparer::LinkStructures() {
    // Nothing is linked until both sides are set, so master and target may be assigned in either
    // order.
    if (!dbStructureMaster_ || !dbStructureTarget_)
        return;
    TObjs* master = dbStructureMaster_->Objs();
    TObjs* target = dbStructureTarget_->Objs();
    master->SetRole(1);
    target->SetRole(2);
    master->CounterpartObjs = target;
    target->CounterpartObjs = master;
}

void TCustomDBComparer::SetShowFullLog(bool value) {
    showFullLog_ = value;
    for (TCustomDBStructure* structure : {dbStructureMaster_, dbStructureTarget_})
        if (structure)
            if (auto* extractor = dynamic_cast<TCustomExtract*>(structure->Extractor))
                extractor->ShowFullLog = value;
}

void TCustomDBComparer::SetExtractor(TCustomExtract*& field, TCustomExtract* value) {
    if (field == value)
        return;
    TCustomExtract* old = field;
    field = value;
    // The field already holds the new value, so this asks whether the old extractor is still used
    // by either side. One that serves both sides keeps its notification until the second side lets
    // go of it.
    if (old && old != extractorMaster_ && old != extractorTarget_)
        RemoveFreeNotification(old);
    if (value)
        FreeNotification(value);
}

void TCustomDBComparer::SetExtractorMaster(TCustomExtract* value) {
    SetExtractor(extractorMaster_, value);
}

void TCustomDBComparer::SetExtractorTarget(TCustomExtract* value) {
    SetExtractor(extractorTarget_, value);
}

TCustomSQLExec* TCustomDBComparer::SQLExec() {
    // An executor assigned from outside takes precedence over the internal one; the result is null
    // when there is neither.
    return sqlExec_ ? sqlExec_ : internalSQLExec_.get();
}

bool TCustomDBComparer::ExtractAndCompare() {
    // Compare is skipped when Extract returns false.
    return Extract() && Compare();
}

TObjs* TCustomDBComparer::MasterObjs() {
    return dbStructureMaster_ ? dbStructureMaster_->Objs() : nullptr;
}

TObjs* TCustomDBComparer::TargetObjs() {
    return dbStructureTarget_ ? dbStructureTarget_->Objs() : nullptr;
}

std::string TCustomDBComparer::QuoteName(const std::string& name) const {
    return QuoteIdentifier(name, databaseType_, ibServerOptions_.SQLServerVersion,
                           ibServerOptions_.SQLDialect);
}

void TCustomDBComparer::DoLog(const std::string& text) {
    if (OnLogNextLine)
        OnLogNextLine(this, text);
}

void TCustomDBComparer::DoError(const std::string& text) {
    // Without a handler the message is still shown, unlike a log line, which is then dropped.
    if (OnErrorMessage)
        OnErrorMessage(this, text);
    else
        ShowErrorText(text);
}

void TCustomDBComparer::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove || !AComponent)
        return;
    // The pointers are cleared directly, without the setter, as the component is already being
    // removed.
    if (extractorMaster_ && static_cast<TComponent*>(extractorMaster_) == AComponent)
        extractorMaster_ = nullptr;
    if (extractorTarget_ && static_cast<TComponent*>(extractorTarget_) == AComponent)
        extractorTarget_ = nullptr;
}

void TCustomDBComparer::Notification(TObject* AComponent, TOperation Operation) {
    if (Operation != TOperation::opRemove || !AComponent)
        return;
    // Each member is tested separately, since one object may fill several of them, such as one
    // extractor for both sides.
    if (AComponent == dbStructureMaster_)
        dbStructureMaster_ = nullptr;
    if (AComponent == dbStructureTarget_)
        dbStructureTarget_ = nullptr;
    if (AComponent == sqlExec_)
        sqlExec_ = nullptr;
    // The cast brings both pointers to the same base type, so that equal addresses mean the same
    // object.
    if (extractorMaster_ && static_cast<TObject*>(extractorMaster_) == AComponent)
        SetExtractorMaster(nullptr);
    if (extractorTarget_ && static_cast<TObject*>(extractorTarget_) == AComponent)
        SetExtractorTarget(nullptr);
}

std::string TCustomDBComparer::PropertyMissing(const std::string& property) const {
    return ClassName() + "(" + Name + "): property " + property + " not assigned.";
}

}  // namespace dbc
