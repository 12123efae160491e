#include "schema/extract/IBDBExtract.h"

namespace dbc {

// Every index's columns in one result: the index, unique, primary and
// foreign key steps would otherwise ask once per index, a trip to the server
// each time.
std::vector<std::string> TIBDBExtract::AllIndexSegmentsQueryLines() {
    return {"select rdb$index_name, rdb$field_name from rdb$index_segments",
            "order by rdb$index_name, rdb$field_position"};
}

const std::vector<std::string>& TIBDBExtract::IndexSegments(const std::string& indexName) {
    if (!indexSegments_) {
        indexSegments_.emplace();
        std::unique_ptr<TDBCQuery> q = dbcConnection_->CreateQuery();
        SetQueryLines(*q, AllIndexSegmentsQueryLines());
        for (q->Open(); !q->Eof(); q->Next())
            (*indexSegments_)[FieldName(*q, "RDB$INDEX_NAME")].push_back(
                FieldName(*q, "RDB$FIELD_NAME"));
        q->Close();
    }
    static const std::vector<std::string> none;
    const auto it = indexSegments_->find(indexName);
    return it == indexSegments_->end() ? none : it->second;
}

}  // namespace dbc
