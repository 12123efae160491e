#include <algorithm>

#include "schema/model/GrantFields.h"
#include "schema/model/Objs.h"

namespace dbc {

namespace {

// Grants merge only between the same principal and the same object: a user
// X and a procedure or role X are different grantees.
// `option` stands for the grant's own option when another is looked up.
std::string GrantTargetKey(const TGrantFields& g, int option) {
    std::string key;
    key.reserve(g.ObjectName.size() + g.Grantee.size() + 5);
    key += g.ObjectName;
    key += '\0';
    key += g.Grantee;
    key += '\0';
    key += static_cast<char>(option);
    key += static_cast<char>(g.GranteeKind);
    key += static_cast<char>(g.ObjectKind);
    return key;
}

std::string GrantTargetKey(const TGrantFields& g) {
    return GrantTargetKey(g, g.GrantOption);
}

// Joins g into e as the live side joins the rows of one grantee, object and
// option: privileges on the whole object together, columns of one privilege
// together.
bool MergeGrant(TGrantFields& e, const TGrantFields& g) {
    if (e.Columns.empty() && g.Columns.empty()) {
        e.Privileges |= g.Privileges;
        return true;
    }
    if (e.Privileges == g.Privileges && !e.Columns.empty() && !g.Columns.empty()) {
        for (const std::string& column : g.Columns)
            if (std::find(e.Columns.begin(), e.Columns.end(), column) == e.Columns.end())
                e.Columns.push_back(column);
        return true;
    }
    return false;
}

// Takes out of `from` what `by` holds: privileges on the whole object, or
// the columns of one privilege. True when `from` holds nothing afterwards.
bool Subtract(TGrantFields& from, const TGrantFields& by) {
    if (from.Columns.empty() && by.Columns.empty()) {
        from.Privileges &= ~by.Privileges;
        return from.Privileges.none();
    }
    if (from.Columns.empty() || by.Columns.empty() || from.Privileges != by.Privileges)
        return false;
    std::erase_if(from.Columns, [&](const std::string& column) {
        return std::find(by.Columns.begin(), by.Columns.end(), column) != by.Columns.end();
    });
    return from.Columns.empty();
}

}  // namespace

// A Firebird server keeps one row of a privilege, with the grant option once
// it was granted with it, whichever grant came first: a privilege given with
// the option takes the same privilege out of the grant without it, and one
// given without adds nothing where it is held with. False when nothing of g
// is left.
bool TCustomObjs::ApplyGrantOption(TGrantFields& g) {
    if (DatabaseType() != TDatabaseType::dbInterBase || g.ObjectKind == TDbObject::dboRole ||
        g.GrantOption > 1)
        return true;
    const auto it = grantIndex_.find(GrantTargetKey(g, 1 - g.GrantOption));
    if (it == grantIndex_.end())
        return true;
    if (g.GrantOption == 0) {
        for (TDbObj* listed : it->second)
            if (Subtract(g, *listed->GrantFields()))
                return false;
        return true;
    }
    for (TDbObj* listed : std::vector<TDbObj*>(it->second))
        if (Subtract(*listed->GrantFields(), g))
            TakeGrant(listed);
    return true;
}

// The grants of each grantee, object and option are found through an index,
// so that adding the grants of a large schema grows linearly. The index is
// built again whenever the list changed behind it.
bool TCustomObjs::AddGrant(std::unique_ptr<TDbObj>& grant) {
    if (!grant)
        return false;
    TGrantFields* g = grant->GrantFields();
    if (!g) {
        const std::string key = grant->KeyName();
        return Grants().Add(key, grant);
    }
    if (!grantIndexValid_ || grantIndexCount_ != Grants().Count()) {
        grantIndex_.clear();
        for (TDbObj* listed : Grants().Items())
            if (TGrantFields* e = listed->GrantFields())
                grantIndex_[GrantTargetKey(*e)].push_back(listed);
        grantIndexValid_ = true;
    }
    if (!ApplyGrantOption(*g))
        return false;
    std::vector<TDbObj*>& same = grantIndex_[GrantTargetKey(*g)];
    for (TDbObj* listed : same)
        if (MergeGrant(*listed->GrantFields(), *g)) {
            grantIndexCount_ = Grants().Count();
            return false;
        }
    TDbObj* added = grant.get();
    const std::string key = grant->KeyName();
    const bool listed = Grants().Add(key, grant);
    if (listed)
        same.push_back(added);
    grantIndexCount_ = Grants().Count();
    return listed;
}

std::unique_ptr<TDbObj> TCustomObjs::TakeGrant(const TDbObj* grant) {
    const bool current = grantIndexValid_ && grantIndexCount_ == Grants().Count();
    std::unique_ptr<TDbObj> taken = Grants().Take(grant);
    if (!taken || !current)
        return taken;
    if (const TGrantFields* g = taken->GrantFields())
        if (const auto it = grantIndex_.find(GrantTargetKey(*g)); it != grantIndex_.end())
            std::erase(it->second, taken.get());
    grantIndexCount_ = Grants().Count();
    return taken;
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
