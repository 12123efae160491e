/*
 * Reads the collations that are not the system's, one object per row, and passes each through the
 * name filter into the container. The step runs before the domains and is gated by the same kind.
 */
#include "schema/extract/IBDBExtract.h"
#include "schema/objects/CollationData.h"

namespace dbc {

std::vector<std::string> TIBDBExtract::CollationsQueryLines() {
    // A null system flag counts as a user's collation, the same as 0. The join brings in the
    // character set's name, as the collation row holds only its id.
    return {"select c.rdb$collation_name, s.rdb$character_set_name,",
            "c.rdb$base_collation_name, c.rdb$collation_attributes,",
            "c.rdb$specific_attributes, c.rdb$description",
            "from rdb$collations c join rdb$character_sets s",
            "on s.rdb$character_set_id = c.rdb$character_set_id",
            "where (c.rdb$system_flag = 0 or c.rdb$system_flag is null)",
            "order by c.rdb$collation_name"};
}

// The server keeps every attribute of a collation, those of its base
// included, so all of them are stated.
void TIBDBExtract::ExtractCollations() {
    LogLine("Extracting collations...");
    OpenQuery(CollationsQueryLines());
    TDBCQuery& q = *query_;
    for (; !q.Eof(); q.Next()) {
        auto collation = std::make_unique<TCollationData>(Objs());
        collation->SetObjName(FieldName(q, "RDB$COLLATION_NAME"));
        collation->CharacterSet = FieldName(q, "RDB$CHARACTER_SET_NAME");
        collation->Base = FieldName(q, "RDB$BASE_COLLATION_NAME");
        // A null attribute value is stored as 0, so the two cannot be told apart afterwards.
        collation->Attributes = FieldOptInt(q, "RDB$COLLATION_ATTRIBUTES").value_or(0);
        collation->SpecificAttributes = FieldText(q, "RDB$SPECIFIC_ATTRIBUTES");
        collation->SetDescription(FieldText(q, "RDB$DESCRIPTION"));
        std::unique_ptr<TDbObj> obj = std::move(collation);
        // The log line is built before the call, while obj still holds the object; afterwards the
        // filter may have freed it.
        AddReadObject(obj, TDbObject::dboCollation, "---" + obj->ObjName);
        if (StopAfterObject())
            break;
    }
    CloseQuery();
}

}  // namespace dbc
