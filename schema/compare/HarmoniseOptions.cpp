// After extraction, what one side of a MySQL or Oracle comparison leaves
// unsaid is taken from the other, so that options the reader of one side
// cannot see do not show as changes.
#include "schema/compare/DBComparer.h"
#include "schema/model/Objs.h"
#include "schema/objects/TblData.h"

namespace dbc {

namespace {

// An empty value on one side takes the other side's.
void FillEmpty(std::string& a, std::string& b) {
    if (a.empty())
        a = b;
    else if (b.empty())
        b = a;
}

// A value set on one side only is dropped from the other.
void EmptyBoth(std::string& a, std::string& b) {
    if (a.empty() || b.empty()) {
        a.clear();
        b.clear();
    }
}

std::vector<std::pair<TTblData*, TTblData*>> MatchedTables(TObjs& master) {
    std::vector<std::pair<TTblData*, TTblData*>> pairs;
    for (TDbObj* obj : master.Tables().Items()) {
        auto* m = dynamic_cast<TTblData*>(obj);
        auto* t = m ? dynamic_cast<TTblData*>(m->Counterpart) : nullptr;
        if (t)
            pairs.emplace_back(m, t);
    }
    return pairs;
}

}  // namespace

void TDBComparer::HarmoniseOptions() {
    TObjs* master = MasterObjs();
    TObjs* target = TargetObjs();
    if (!master || !target)
        return;
    switch (DatabaseType()) {
        case TDatabaseType::dbMySQL:
            for (auto [m, t] : MatchedTables(*master)) {
                FillEmpty(m->TableOptions.Engine, t->TableOptions.Engine);
                FillEmpty(m->TableOptions.DefaultCharset, t->TableOptions.DefaultCharset);
                FillEmpty(m->TableOptions.DefaultCollate, t->TableOptions.DefaultCollate);
            }
            break;
        case TDatabaseType::dbOracle: {
            const TConnectionOptions& o = target->ConnectionOptions;
            if (o.DatabaseName != o.HostName)
                for (TObjList* list :
                     {&master->Procedures(), &master->Tables(), &master->Views(),
                      &master->Constraints(), &master->Indices(), &master->Triggers()}) {
                    for (TDbObj* obj : list->Items())
                        obj->SetSchemaName(o.DatabaseName);
                    // The keys carry the schema: the lists look up by the new ones.
                    list->Rekey([](const TDbObj& obj) { return obj.KeyName(); });
                }
            for (auto [m, t] : MatchedTables(*master)) {
                MergeTableSpaces(m->TableSpace, t->TableSpace);
                EmptyBoth(m->TableSpace.Storage, t->TableSpace.Storage);
                EmptyBoth(m->TableSpace.StorageExtra, t->TableSpace.StorageExtra);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace dbc
