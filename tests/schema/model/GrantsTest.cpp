/*
 * Checks when two grants in a TObjs become one. Each test adds a first grant, keeps a raw pointer
 * to it, adds a second and then looks at the first one's privileges or columns and at the number
 * of grants stored. Grants that differ in option, grantee kind or object kind stay apart, as does
 * a column grant beside a whole-table one. AddGrant and AddObject both return false for a merge,
 * but differ in what happens to the pointer passed in.
 */
#include <gtest/gtest.h>

#include "tests/schema/model/TestKinds.h"

using namespace dbc;
using namespace testkinds;

namespace {

// The privileges are bit positions, not masks: {4} sets bit 4. The object name is fixed to T, so
// the cases differ just in what they pass.
std::unique_ptr<TDbObj> MakeGrant(TObjs& objs, std::initializer_list<int> privileges,
                                  const std::string& grantee, TDbObject granteeKind,
                                  std::vector<std::string> columns = {}, int option = 0,
                                  TDbObject objectKind = TDbObject::dboTable) {
    auto g = std::make_unique<Grant>(&objs);
    for (int p : privileges)
        g->Privileges.set(static_cast<std::size_t>(p));
    g->ObjectName = "T";
    g->ObjectKind = objectKind;
    g->Grantee = grantee;
    g->GranteeKind = granteeKind;
    g->GrantOption = option;
    g->Columns = std::move(columns);
    return g;
}

struct Case {
    const char* what;
    // A function and not a finished grant, since the grant must be built on the TObjs made anew
    // for each case. The lambdas capture nothing, so they convert to this pointer type.
    std::unique_ptr<TDbObj> (*second)(TObjs&);
    bool merged;
    // The highest bit comes first, as in to_string: 001000 is bit 4 alone, 001010 is bits 4 and 2
    // after a merge.
    std::string privileges;  // of the first grant afterwards, bits 6..1
    std::vector<std::string> columns;
};

TEST(AddGrant, MergeTable) {
    const Case cases[] = {
        {"privileges of equal grants without columns merge",
         [](TObjs& o) { return MakeGrant(o, {2}, "U", TDbObject::dboUser); },
         true,
         "001010",
         {}},
        {"another grant option stays apart",
         [](TObjs& o) { return MakeGrant(o, {2}, "U", TDbObject::dboUser, {}, 1); },
         false,
         "001000",
         {}},
        {"a procedure of the same name stays apart",
         [](TObjs& o) { return MakeGrant(o, {2}, "U", TDbObject::dboProcedure); },
         false,
         "001000",
         {}},
        {"a role of the same name stays apart",
         [](TObjs& o) { return MakeGrant(o, {2}, "U", TDbObject::dboRole); },
         false,
         "001000",
         {}},
        {"another object kind stays apart",
         [](TObjs& o) {
             return MakeGrant(o, {2}, "U", TDbObject::dboUser, {}, 0, TDbObject::dboView);
         },
         false,
         "001000",
         {}},
        {"a column grant does not merge into a whole-table grant",
         [](TObjs& o) { return MakeGrant(o, {4}, "U", TDbObject::dboUser, {"A"}); },
         false,
         "001000",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TObjs objs;
        auto first = MakeGrant(objs, {4}, "U", TDbObject::dboUser);  // SELECT
        // Taken before the call, because a stored grant moves out of first and leaves it null; the
        // pointer stays good while objs holds the grant.
        auto* e = static_cast<Grant*>(first.get());
        ASSERT_TRUE(objs.AddGrant(first));
        auto second = c.second(objs);
        EXPECT_EQ(objs.AddGrant(second), !c.merged);
        EXPECT_EQ(second != nullptr, c.merged);  // a merged grant stays with the caller
        EXPECT_EQ(e->Privileges.to_string().substr(41, 6), c.privileges);
        EXPECT_EQ(objs.Grants().Count(), c.merged ? 1u : 2u);
    }
}

TEST(AddGrant, ColumnListsOfEqualPrivilegesMerge) {
    TObjs objs;
    auto first = MakeGrant(objs, {2}, "U", TDbObject::dboUser, {"A", "B"});
    auto* e = static_cast<Grant*>(first.get());
    ASSERT_TRUE(objs.AddGrant(first));
    auto second = MakeGrant(objs, {2}, "U", TDbObject::dboUser, {"B", "C"});
    EXPECT_FALSE(objs.AddGrant(second));
    // B is in both lists but is kept once, and the new column C goes to the end.
    EXPECT_EQ(e->Columns, (std::vector<std::string>{"A", "B", "C"}));
    auto other = MakeGrant(objs, {4}, "U", TDbObject::dboUser, {"D"});  // other privileges
    EXPECT_TRUE(objs.AddGrant(other));
    // The merge changed the columns of a grant already stored. After the rekeying it must be found
    // under the key it gives now.
    objs.RekeyGrants();
    EXPECT_EQ(objs.Grants().Find(e->KeyName()), e);
}

// The extractors list grants through AddObject: they merge there too, also
// after the container was emptied and filled again.
TEST(AddGrant, AddObjectMergesGrantsAcrossAClear) {
    TObjs objs;
    // The second round repeats the first on the emptied container: its first grant must be taken
    // as new, not merged into one that Clear removed.
    for (int round = 0; round < 2; ++round) {
        objs.Clear();
        auto first = MakeGrant(objs, {4}, "U", TDbObject::dboUser);
        auto* e = static_cast<Grant*>(first.get());
        ASSERT_TRUE(objs.AddObject(first, true));
        auto second = MakeGrant(objs, {1}, "U", TDbObject::dboUser);
        EXPECT_FALSE(objs.AddObject(second, true));
        // Unlike AddGrant, which leaves a merged grant with the caller, AddObject takes it, so the
        // pointer is null although the result is false.
        EXPECT_EQ(second, nullptr);
        // From position 42 on these are bits 5 to 0, one lower than in the table above: 010010 is
        // bit 4 of the first grant and bit 1 of the second.
        EXPECT_EQ(e->Privileges.to_string().substr(42), "010010");
        EXPECT_EQ(objs.Grants().Count(), 1u);
    }
}

}  // namespace
