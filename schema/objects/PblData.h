#pragma once

#include <string>
#include <vector>

#include "schema/model/DbObj.h"

namespace dbc {

class TPassRegistry;

// One table of a publication, with the columns it publishes (all of them
// when the list is empty).
struct TPblArtData {
    std::string OwnerName;
    std::string TableName;
    std::vector<std::string> Columns;
};

// A publication: named tables, or columns of them, that the server hands to
// its subscribers. Its owner is OwnerName.
class TPblData : public TDbObj {
  public:
    explicit TPblData(TObjs* objs);
    std::string ClassName() const override { return "TPblData"; }

    std::vector<TPblArtData> Articles;

    std::string CreateSQL() const override;
    // The tables and fields the articles name and the target lacks first.
    void CreateDependencies() override;
    std::string DropStatement() const override;
    TKindList KindList() const override { return TKindList::Publications; }
};

// DropPublications, AlterPublications and CreatePublications.
void RegisterPublicationPasses(TPassRegistry& registry);

}  // namespace dbc
