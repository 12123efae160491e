/*
 * Ties a structure to the container it owns and to the extractors that write into it. The
 * extractors are held as plain pointers without ownership, and the destructor notifies those still
 * linked.
 */
#include "schema/model/DBStructure.h"

#include <algorithm>

namespace dbc {

TCustomDBStructure::~TCustomDBStructure() {
    // The loop walks a copy, because an extractor that calls UnlinkExtractor from
    // StructureDestroyed would change linked_ during the iteration.
    const auto linked = linked_;
    for (TStructureExtractor* extractor : linked)
        extractor->StructureDestroyed(this);
}

void TCustomDBStructure::LinkExtractor(TStructureExtractor* extractor) {
    // A second link of the same extractor is ignored, so it is notified once.
    if (std::find(linked_.begin(), linked_.end(), extractor) == linked_.end())
        linked_.push_back(extractor);
}

void TCustomDBStructure::UnlinkExtractor(TStructureExtractor* extractor) {
    linked_.erase(std::remove(linked_.begin(), linked_.end(), extractor), linked_.end());
}

bool TCustomDBStructure::IsLinked(const TStructureExtractor* extractor) const {
    return std::find(linked_.begin(), linked_.end(), extractor) != linked_.end();
}

void TCustomDBStructure::Clear() {
    // A plain TCustomDBStructure has no container; the TDBStructure constructor creates one.
    if (objs_)
        objs_->Clear();
    NamePrefix.clear();
}

void TCustomDBStructure::SetDatabaseType(TDatabaseType value) {
    if (objs_)
        objs_->SetDatabaseType(value);
}

TDatabaseType TCustomDBStructure::GetDatabaseType() const {
    return objs_ ? objs_->DatabaseType() : TDatabaseType::dbAbstract;
}

TDBStructure::TDBStructure() {
    objs_ = std::make_unique<TObjs>();
    objs_->DBStructure = this;
}

}  // namespace dbc
