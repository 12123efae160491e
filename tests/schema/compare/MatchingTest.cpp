/*
 * Checks how the comparer pairs the objects of two structures in memory and what it derives from
 * the pairs. SetUp links both structures to the comparer, the tests add objects with AddTo, and
 * MatchStructures then sets Counterpart on both partners. MarkExists builds on those links, so it
 * runs after matching. PrepareCompare is used where the compare texts are needed as well.
 */
#include <gtest/gtest.h>

#include "schema/compare/DBComparer.h"
#include "schema/model/DBStructure.h"
#include "tests/schema/model/TestKinds.h"

namespace dbc {
namespace {

using testkinds::AddTo;
using K = TDbObj::TKindList;

class Matching : public ::testing::Test {
  protected:
    // Both sides start as InterBase, where names match by exact case. Tests for another server
    // change the type on the lists before adding objects.
    void SetUp() override {
        master.SetDatabaseType(TDatabaseType::dbInterBase);
        target.SetDatabaseType(TDatabaseType::dbInterBase);
        comparer.SetDBStructureMaster(&master);
        comparer.SetDBStructureTarget(&target);
    }
    TObjs& M() { return *master.Objs(); }
    TObjs& T() { return *target.Objs(); }

    TDBStructure master, target;
    TDBComparer comparer;
};

// Runs no matching: the two setter calls in SetUp alone must give the roles and cross-links.
TEST_F(Matching, LinkStructuresSetsRolesAndCounterpartContainers) {
    EXPECT_EQ(M().Role, 1);
    EXPECT_EQ(T().Role, 2);
    EXPECT_EQ(M().CounterpartObjs, &T());
    EXPECT_EQ(T().CounterpartObjs, &M());
    EXPECT_EQ(comparer.MasterObjs(), &M());
    EXPECT_EQ(comparer.TargetObjs(), &T());
}

// Each side gets a matched table, a field the other lacks and an unmatched table, so links and
// Exists are checked for hits and misses alike.
TEST_F(Matching, CounterpartsByKeyFieldsToo) {
    auto* mt = AddTo<testkinds::Table>(M(), "CUSTOMER");
    auto* mId = mt->AddField("ID");
    auto* mName = mt->AddField("NAME");
    auto* tt = AddTo<testkinds::Table>(T(), "CUSTOMER");
    auto* tId = tt->AddField("ID");
    auto* tOld = tt->AddField("OLD");
    auto* onlyMaster = AddTo<testkinds::Table>(M(), "ORDERS");
    auto* onlyTarget = AddTo<testkinds::Table>(T(), "customer");  // case counts here

    comparer.MatchStructures();
    // Reads the links just set: a master object exists if it has a counterpart, so NAME and ORDERS
    // do not.
    comparer.MarkExists();

    EXPECT_EQ(mt->Counterpart, tt);
    EXPECT_EQ(tt->Counterpart, mt);
    EXPECT_EQ(mId->Counterpart, tId);
    EXPECT_EQ(tId->Counterpart, mId);
    EXPECT_EQ(mName->Counterpart, nullptr);
    EXPECT_EQ(tOld->Counterpart, nullptr);
    EXPECT_EQ(onlyMaster->Counterpart, nullptr);
    EXPECT_EQ(onlyTarget->Counterpart, nullptr);

    EXPECT_TRUE(mt->Exists());
    EXPECT_TRUE(mId->Exists());
    EXPECT_FALSE(mName->Exists());
    EXPECT_FALSE(onlyMaster->Exists());
    // Every target object exists, matched or not.
    EXPECT_TRUE(tOld->Exists());
    EXPECT_TRUE(onlyTarget->Exists());
}

// Views are checked with their columns, and eight further kinds with one pair each.
TEST_F(Matching, ViewColumnsAndEveryKindListAreLinked) {
    auto* mv = AddTo<testkinds::View>(M(), "V");
    auto* mc = mv->AddField("C");
    auto* tv = AddTo<testkinds::View>(T(), "V");
    auto* tc = tv->AddField("C");
    struct KindCase {
        TDbObject kind;
        K list;
        const char* cls;
    };
    const KindCase kinds[] = {
        {TDbObject::dboGenerator, K::Generators, "TGnrData"},
        {TDbObject::dboException, K::Exceptions, "TExcData"},
        {TDbObject::dboDomain, K::Domains, "TDmnData"},
        {TDbObject::dboIndex, K::Indices, "TIdxData"},
        {TDbObject::dboRole, K::Roles, "TRolData"},
        {TDbObject::dboPackage, K::Packages, "TPkgData"},
        {TDbObject::dboPKey, K::Constraints, "TCtrData"},
        {TDbObject::dboFunction, K::UDFs, "TUdfData"},
    };
    std::vector<std::pair<TDbObj*, TDbObj*>> pairs;
    // All pairs share the name X, so a match that ignored the kind could link a generator to an
    // exception. The raw pointers are kept to check each pair after matching.
    for (const KindCase& k : kinds)
        pairs.emplace_back(AddTo<testkinds::Simple>(M(), k.kind, k.list, "X", std::string("S"),
                                                    std::string(k.cls)),
                           AddTo<testkinds::Simple>(T(), k.kind, k.list, "X", std::string("S"),
                                                    std::string(k.cls)));
    // Kinds outside the compare set are linked and marked all the same.
    comparer.SetCompareObjects(TCmpObjSetType{TCmpObjType::coTable});
    comparer.MatchStructures();
    comparer.MarkExists();
    EXPECT_EQ(mv->Counterpart, tv);
    EXPECT_EQ(mc->Counterpart, tc);
    for (const auto& [m, t] : pairs) {
        EXPECT_EQ(m->Counterpart, t) << m->ClassName();
        EXPECT_EQ(t->Counterpart, m) << m->ClassName();
        EXPECT_TRUE(m->Exists()) << m->ClassName();
    }
}

// With MSSQL lists, keys that differ in case alone must match, for tables, fields and constraints
// alike.
TEST_F(Matching, KeysFollowTheListsCaseRule) {
    M().SetDatabaseType(TDatabaseType::dbMSSQL);
    T().SetDatabaseType(TDatabaseType::dbMSSQL);
    auto* mt = AddTo<testkinds::Table>(M(), "Customer");
    auto* mId = mt->AddField("Id");
    auto* tt = AddTo<testkinds::Table>(T(), "CUSTOMER");
    // Added before ID so that the positions differ: Id is first in the master and ID second in the
    // target. Pairing by position would link the wrong fields.
    tt->AddField("NAME");
    auto* tId = tt->AddField("ID");
    auto* mk = AddTo<testkinds::Simple>(M(), TDbObject::dboPKey, K::Constraints, "pk_customer",
                                        std::string("S"), std::string("TCtrData"));
    auto* tk = AddTo<testkinds::Simple>(T(), TDbObject::dboPKey, K::Constraints, "PK_CUSTOMER",
                                        std::string("S"), std::string("TCtrData"));
    comparer.MatchStructures();
    EXPECT_EQ(mt->Counterpart, tt);
    EXPECT_EQ(mId->Counterpart, tId);
    EXPECT_EQ(mk->Counterpart, tk);
}

// MatchStructures sets links for the pairs it finds but does not clear the others. A and B share
// no key, so the link made by hand survives, and a caller must not take a link as proof of a match
// in the latest run.
TEST_F(Matching, AnUnmatchedObjectKeepsItsCounterpart) {
    auto* mt = AddTo<testkinds::Table>(M(), "A");
    auto* other = AddTo<testkinds::Table>(T(), "B");
    mt->SetCounterpart(other);
    other->SetCounterpart(mt);
    comparer.MatchStructures();
    EXPECT_EQ(mt->Counterpart, other);
}

// The target's view text is brought to the master's when the two differ only in the case of the
// check option. W differs in a real value, 0 against 1, and must stay different.
TEST_F(Matching, WithCheckOptionInOtherCaseIsNoChange) {
    auto* mv = AddTo<testkinds::View>(M(), "V", "SELECT A FROM T WHERE A > 0 WITH CHECK OPTION");
    auto* tv = AddTo<testkinds::View>(T(), "V", "SELECT A FROM T WHERE A > 0 with check option");
    auto* mw = AddTo<testkinds::View>(M(), "W", "SELECT A FROM T WHERE A > 0");
    auto* tw = AddTo<testkinds::View>(T(), "W", "SELECT A FROM T WHERE A > 1");
    // Does the matching and also prepares the texts that GetCompareText returns, which the check
    // below needs.
    comparer.PrepareCompare();
    EXPECT_EQ(tv->Source, mv->Source);
    EXPECT_EQ(tv->GetCompareText(),
              mv->GetCompareText());  // the texts were prepared after matching
    EXPECT_NE(tw->Source, mw->Source);
}

// Only the master's list becomes Oracle here and the target's stays InterBase; that is enough to
// leave the target's text as it was.
TEST_F(Matching, CheckOptionCaseStaysForOtherServers) {
    M().SetDatabaseType(TDatabaseType::dbOracle);
    auto* mv = AddTo<testkinds::View>(M(), "V", "SELECT 1 FROM DUAL WITH CHECK OPTION");
    auto* tv = AddTo<testkinds::View>(T(), "V", "SELECT 1 FROM DUAL with check option");
    comparer.MatchStructures();
    EXPECT_NE(tv->Source, mv->Source);
}

}  // namespace
}  // namespace dbc
