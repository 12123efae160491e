#include <algorithm>

#include "schema/model/GrantFields.h"
#include "schema/model/Objs.h"

namespace dbc {

namespace {

// Grants merge only between the same principal and the same object: a user
// X and a procedure or role X are different grantees.
bool SameGrantTarget(const TGrantFields& a, const TGrantFields& b) {
    return a.ObjectName == b.ObjectName && a.Grantee == b.Grantee &&
           a.GrantOption == b.GrantOption && a.GranteeKind == b.GranteeKind &&
           a.ObjectKind == b.ObjectKind;
}

}  // namespace

bool TCustomObjs::AddGrant(std::unique_ptr<TDbObj>& grant) {
    if (!grant)
        return false;
    if (const TGrantFields* g = grant->GrantFields()) {
        // Walked in place: copying the list for every grant added made
        // reading a large schema's grants slow.
        const TObjList& grants = Grants();
        for (std::size_t i = 0; i < grants.Count(); ++i) {
            TGrantFields* e = grants.Objects(i)->GrantFields();
            if (!e || !SameGrantTarget(*e, *g))
                continue;
            if (e->Columns.empty() && g->Columns.empty()) {
                e->Privileges |= g->Privileges;
                return false;
            }
            if (e->Privileges == g->Privileges && !e->Columns.empty() && !g->Columns.empty()) {
                for (const std::string& column : g->Columns)
                    if (std::find(e->Columns.begin(), e->Columns.end(), column) == e->Columns.end())
                        e->Columns.push_back(column);
                return false;
            }
        }
    }
    const std::string key = grant->KeyName();
    return Grants().Add(key, grant);
}

void TCustomObjs::RekeyGrants() {
    Grants().Rekey([](const TDbObj& grant) { return grant.KeyName(); });
}

void TCustomObjs::MarkGrantsOnObjectMissing(const std::string& objectName) {
    for (TDbObj* grant : Grants().Items())
        if (TGrantFields* fields = grant->GrantFields(); fields && fields->ObjectName == objectName)
            grant->SetExists(false);
}

}  // namespace dbc
