/*
 * Builds the DDL of a user collation and runs the two passes that bring the target's collations in
 * line with the master's. The create pass pairs collations by name, compares their definitions and
 * then leaves, describes, refuses or remakes each one. The drop pass removes those whose name the
 * master lacks. Both passes call Begin on their section just before they write something and End
 * after the loop.
 */
#include "schema/objects/CollationData.h"

#include <sstream>

#include "platform/text/AsciiCase.h"
#include "schema/model/CommentPayload.h"
#include "schema/model/Objs.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/DmnData.h"
#include "schema/objects/FldData.h"
#include "schema/objects/PassSection.h"

namespace dbc {

namespace {

// The server stamps the library version of a collation it builds on; the
// stamp is not part of the definition and is made anew on create.
std::string WithoutVersion(const std::string& attributes) {
    // Items keep their order and empty ones vanish: "A=1;COLL-VERSION=5;;B=2" becomes "A=1;B=2".
    // The prefix is matched in any letter case.
    std::string kept;
    std::istringstream in(attributes);
    for (std::string item; std::getline(in, item, ';');) {
        if (item.empty() || text::UpperAscii(item).starts_with("COLL-VERSION="))
            continue;
        kept += (kept.empty() ? "" : ";") + item;
    }
    return kept;
}

}  // namespace

std::string TCollationData::CreateSQL() const {
    std::string text = "CREATE COLLATION " + QuoteName(ObjName) + " FOR " + CharacterSet;
    if (ExternalBase)
        text += " FROM EXTERNAL (" + SingleQuoted(Base) + ")";
    else if (!Base.empty())
        text += " FROM " + QuoteName(Base);
    // A bit that is not stated writes nothing, so the base decides it. With StatedAttributes 3 and
    // Attributes 1 the text is " PAD SPACE CASE SENSITIVE", with no accent clause.
    auto clause = [&](int bit, const char* on, const char* off) {
        if (StatedAttributes & bit)
            text += std::string(" ") + ((Attributes & bit) ? on : off);
    };
    clause(PadSpace, "PAD SPACE", "NO PAD");
    clause(CaseInsensitive, "CASE INSENSITIVE", "CASE SENSITIVE");
    clause(AccentInsensitive, "ACCENT INSENSITIVE", "ACCENT SENSITIVE");
    const std::string specific = WithoutVersion(SpecificAttributes);
    if (!specific.empty())
        text += " " + SingleQuoted(specific);
    return text;
}

std::string TCollationData::DropStatement() const {
    return "/* Drop: " + CommentPayload(ObjName + " (" + ClassName() + ")") + " */" + CRLF +
           "DROP COLLATION " + QuoteName(ObjName);
}

bool TCollationData::SameDefinition(const TCollationData& other) const {
    // Only bits stated on both sides can make a difference. With 7 and 3 stated the mask is 3, so
    // Attributes 5 and 1, which differ in bit 4 alone, count as equal.
    const int stated = StatedAttributes & other.StatedAttributes;
    // Without FROM the server looks the collation up by its own name.
    auto base = [](const TCollationData& c) { return c.Base.empty() ? c.ObjName : c.Base; };
    return text::UpperAscii(CharacterSet) == text::UpperAscii(other.CharacterSet) &&
           base(*this) == base(other) && ((Attributes ^ other.Attributes) & stated) == 0 &&
           WithoutVersion(SpecificAttributes) == WithoutVersion(other.SpecificAttributes);
}

namespace {

bool UsesCollation(const TFldData* field, const std::string& name) {
    return field && field->CollationName == name;
}

// Whether a domain or a table column of the target names the collation.
bool UsedInTarget(TObjs* target, const std::string& name) {
    // A domain may have no type and a table's parts need not be columns. Both cases reach
    // UsesCollation as a null pointer, which it answers with false.
    for (TDbObj* domain : target->Domains().Items())
        if (auto* d = dynamic_cast<TDmnData*>(domain);
            d && UsesCollation(d->DomainType.get(), name))
            return true;
    for (TDbObj* table : target->Tables().Items())
        for (TDbObj* field : table->Parts())
            if (UsesCollation(dynamic_cast<TFldData*>(field), name))
                return true;
    return false;
}

// The description follows the CREATE, because the server can only describe an object that already
// exists.
void AddCreate(TCompareContext& comparer, TDbObj* collation) {
    comparer.SQLExec()->AddStatement(collation->CreateSQL(), TStatType::stStatement,
                                     collation->ObjName, TDbObject::dboCollation,
                                     TDbOperation::odbCreate);
    if (Describes(comparer) && !collation->GetDescription().empty())
        comparer.SQLExec()->AddDescription(collation);
}

// A collation cannot be altered: a changed one is made anew when nothing
// uses it, else the change is refused by name rather than scripted wrong.
void CreateCollations(TCompareContext& comparer) {
    TPassSection section(comparer, "/* Create Collation... */");
    TObjs* target = comparer.TargetObjs();
    for (TDbObj* obj : comparer.MasterObjs()->Collations().Items()) {
        auto* collation = static_cast<TCollationData*>(obj);
        auto* other = dynamic_cast<TCollationData*>(target->FindCollation(obj->ObjName));
        // An equal definition needs no DDL, so at most the description is written again.
        if (other && other->SameDefinition(*collation)) {
            if (Describes(comparer) && other->GetDescription() != obj->GetDescription()) {
                section.Begin();
                comparer.SQLExec()->AddDescription(obj);
            }
            continue;
        }
        // This test comes before any drop is written, so a refused collation stays untouched in
        // the target and the pass goes on with the next one.
        if (other && UsedInTarget(target, other->ObjName)) {
            comparer.DoError("The collation " + obj->ObjName +
                             " differs from the database's, which is in use and cannot be "
                             "changed");
            continue;
        }
        // The old collation has the same name as the new one, so its drop has to be scripted
        // before the CREATE.
        section.Begin();
        if (other)
            other->DropFromTarget();
        AddCreate(comparer, collation);
    }
    section.End();
}

void DropCollations(TCompareContext& comparer) {
    TPassSection section(comparer, "/* Drop Collation... */");
    TObjs* master = comparer.MasterObjs();
    for (TDbObj* collation : comparer.TargetObjs()->Collations().Items()) {
        // Collations found in the master belong to the create pass. One that no longer exists in
        // the target gets no second DROP.
        if (master->FindCollation(collation->ObjName) || !collation->Exists())
            continue;
        section.Begin();
        collation->DropFromTarget();
    }
    section.End();
}

}  // namespace

void RegisterCollationPasses(TPassRegistry& registry) {
    registry.Add("CreateCollations", [](TCompareContext& c, int) { CreateCollations(c); });
    registry.Add("DropCollations", [](TCompareContext& c, int) { DropCollations(c); });
}

}  // namespace dbc
