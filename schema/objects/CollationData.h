#pragma once

#include <string>

#include "schema/model/DbObj.h"

namespace dbc {

class TPassRegistry;

// A user collation of a character set: the base it is made from, its pad,
// case and accent attributes and the attribute string of its base.
class TCollationData : public TDbObj {
  public:
    explicit TCollationData(TObjs* objs) : TDbObj(objs) { ObjType = TDbObject::dboCollation; }
    std::string ClassName() const override { return "TCollationData"; }

    // The attribute bits the server keeps for a collation.
    static constexpr int PadSpace = 1;
    static constexpr int CaseInsensitive = 2;
    static constexpr int AccentInsensitive = 4;
    static constexpr int AllAttributes = PadSpace | CaseInsensitive | AccentInsensitive;

    std::string CharacterSet;
    std::string Base;           // the base collation, or the external name
    bool ExternalBase = false;  // FROM EXTERNAL ('...')
    int Attributes = 0;
    // The bits the definition states; the others come from the base (an
    // external base gives none, so a script states them all).
    int StatedAttributes = AllAttributes;
    std::string SpecificAttributes;

    std::string CreateSQL() const override;
    std::string DropStatement() const override;
    TKindList KindList() const override { return TKindList::Collations; }

    // Whether the two describe the same collation: what only one of them
    // states, and the version stamp the server adds, are left out.
    bool SameDefinition(const TCollationData& other) const;
};

void RegisterCollationPasses(TPassRegistry& registry);

}  // namespace dbc
