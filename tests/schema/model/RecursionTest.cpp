/*
 * Adds linked objects to a master and a target structure and checks which statements one create or
 * drop call produces, and in what order. A test marks objects as missing with SetExists(false),
 * links them with LinkDependency, where the first object uses the second, and then calls
 * CreateInTarget on a master object or DropFromTarget on a target one. The calls walk the links
 * and send statements to the executor shared by both sides, which Log turns into short captions.
 * The Exists flags change on the way, and they are what makes a repeated call add nothing.
 */
#include <gtest/gtest.h>

#include "schema/execute/SQLExec.h"
#include "schema/model/DBStructure.h"
#include "tests/schema/model/TestKinds.h"

using namespace dbc;
using namespace testkinds;

namespace {

// A master and a target structure linked as the comparer links them, with
// one executor receiving the statements.
struct RecursionTest : ::testing::Test {
    TDBStructure master, target;
    TSQLExec exec;
    // These references are bound while the fixture is built, so they must stay declared after
    // master and target.
    TObjs& m = *master.Objs();
    TObjs& t = *target.Objs();

    void SetUp() override {
        exec.DatabaseType = TDatabaseType::dbInterBase;
        // Both sides get the same executor, so Log shows the statements of a walk across either
        // side as one sequence.
        for (TObjs* o : {&m, &t}) {
            o->SetDatabaseType(TDatabaseType::dbInterBase);
            o->SQLExec = &exec;
        }
        m.SetRole(1);
        t.SetRole(2);
        m.CounterpartObjs = &t;
        t.CounterpartObjs = &m;
    }
    // "operation name" of every statement, in order.
    std::vector<std::string> Log() const {
        // Captions leave out the SQL text, so a test that cares about the text reads
        // exec.Statements(i) itself.
        std::vector<std::string> out;
        for (int i = 0; i < exec.Count(); ++i)
            out.push_back(StatementCaption(*exec.Statements(i)));
        return out;
    }
};

// TR needs V1, V1 needs V2 and T, and V2 needs T. The walk goes to the bottom first, so T comes
// out before V2, then V1, then TR. T is reached by two paths but has one create, since it exists
// after the first.
TEST_F(RecursionTest, DependenciesAreCreatedFirstInUseOfOrderAndOnce) {
    View* v1 = AddTo<View>(m, "V1");
    View* v2 = AddTo<View>(m, "V2");
    Table* tab = AddTo<Table>(m, "T");
    Trigger* trg = AddTo<Trigger>(m, "TR", "T");
    for (TDbObj* o : {static_cast<TDbObj*>(v1), static_cast<TDbObj*>(v2), static_cast<TDbObj*>(tab),
                      static_cast<TDbObj*>(trg)})
        o->SetExists(false);
    m.LinkDependency(v1, v2, {}, 0, 0);
    m.LinkDependency(v1, tab, {}, 0, 0);
    m.LinkDependency(v2, tab, {}, 0, 0);
    m.LinkDependency(trg, v1, {}, 0, 0);
    trg->CreateInTarget();
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"T: create", "V2: create", "V1: create", "TR: create"}));
    // Trigger::NoteCreatedSource fills CreatedSource, so this shows that the hook ran with the
    // source that was written.
    EXPECT_EQ(trg->CreatedSource, trg->Source);
    trg->CreateInTarget();
    v1->CreateInTarget();
    EXPECT_EQ(exec.Count(), 4);  // a second call adds nothing
}

// The pair is linked in both directions by hand, and a change made through the master table must
// be readable from the target table too.
TEST_F(RecursionTest, ExistsFlagsStayEqualOnBothSides) {
    Table* mt = AddTo<Table>(m, "T");
    Table* tt = AddTo<Table>(t, "T");
    mt->Counterpart = tt;
    tt->Counterpart = mt;
    mt->SetExists(false);
    EXPECT_EQ(mt->Exists(), tt->Exists());
    mt->CreateInTarget();
    EXPECT_TRUE(mt->Exists());
    EXPECT_EQ(mt->Exists(), tt->Exists());
}

// A is started first and asks for B, which asks for A again. As A is already under way, the walk
// turns back there, B is written, and A follows.
TEST_F(RecursionTest, ACycleEndsWithEachObjectCreatedOnce) {
    View* a = AddTo<View>(m, "A");
    View* b = AddTo<View>(m, "B");
    a->SetExists(false);
    b->SetExists(false);
    m.LinkDependency(a, b, {}, 0, 0);
    m.LinkDependency(b, a, {}, 0, 0);
    a->CreateInTarget();
    EXPECT_EQ(Log(), (std::vector<std::string>{"B: create", "A: create"}));
}

// A trigger that uses a missing procedure needs it to exist, but not yet with its real body. The
// procedure is therefore created with the empty body, and the SUSPEND body is in neither of the
// two statements.
TEST_F(RecursionTest, AMissingProcedureIsCreatedEmptyFirst) {
    Procedure* p = AddTo<Procedure>(m, "P", "BEGIN SUSPEND; END");
    Trigger* trg = AddTo<Trigger>(m, "TR", "T");
    p->SetExists(false);
    trg->SetExists(false);
    m.LinkDependency(trg, p, {}, 0, 0);
    trg->CreateInTarget();
    // An assertion, because the lines below index the statements and must not run with fewer than
    // two.
    ASSERT_EQ(exec.Count(), 2);
    EXPECT_EQ(exec.Statements(0)->Operation, TDbOperation::odbEmptyCreate);
    EXPECT_EQ(exec.Statements(0)->SQL.back(), " BEGIN EXIT; END");
    // Exists is true from here on, so BodyEmptied is what still tells that the real body was not
    // written.
    EXPECT_TRUE(p->BodyEmptied);
    EXPECT_TRUE(p->Exists());
    EXPECT_EQ(StatementCaption(*exec.Statements(1)), "TR: create");
}

// The objects that use the table go first: the trigger stays and loses its body, while the view is
// dropped. The second call finds the table gone and leaves the count at three.
TEST_F(RecursionTest, DroppingATableEmptiesTriggersAndDropsViewsFirst) {
    Table* tab = AddTo<Table>(t, "OLD");
    Trigger* trg = AddTo<Trigger>(t, "TR", "OLD");
    View* view = AddTo<View>(t, "V");
    t.LinkDependency(trg, tab, {}, 0, 0);
    t.LinkDependency(view, tab, {}, 0, 0);
    tab->DropFromTarget();
    EXPECT_EQ(Log(), (std::vector<std::string>{"TR: empty body", "V: drop", "OLD: drop"}));
    EXPECT_EQ(trg->Source, trg->EmptyBodyText());
    EXPECT_FALSE(view->Exists());
    EXPECT_FALSE(tab->Exists());
    tab->DropFromTarget();
    EXPECT_EQ(exec.Count(), 3);
}

TEST_F(RecursionTest, ATableStillInTheMasterIsNeverDropped) {
    // The same name in the master is what protects the target table. The test sets no Counterpart
    // on the two tables, so the sides are joined through the containers.
    AddTo<Table>(m, "KEEP");
    Table* tab = AddTo<Table>(t, "KEEP");
    View* view = AddTo<View>(t, "V");
    t.LinkDependency(view, tab, {}, 0, 0);
    tab->DropFromTarget();
    EXPECT_EQ(exec.Count(), 0);
    EXPECT_TRUE(tab->Exists());
    // The view must survive as well, so the refusal has to come before any dependent object is
    // touched.
    EXPECT_TRUE(view->Exists());
}

// Dropping A first drops its user B. B is in turn used by A, whose drop is already under way, so
// the walk ends there and B is written before A.
TEST_F(RecursionTest, DroppingViewsThatUseEachOtherEnds) {
    View* a = AddTo<View>(t, "A");
    View* b = AddTo<View>(t, "B");
    t.LinkDependency(a, b, {}, 0, 0);
    t.LinkDependency(b, a, {}, 0, 0);
    a->DropFromTarget();
    EXPECT_EQ(Log(), (std::vector<std::string>{"B: drop", "A: drop"}));
}

TEST_F(RecursionTest, WithoutExecutorOrContainerNothingCrashes) {
    // With a null container there is no executor to find, yet the Exists flag must still follow
    // both calls.
    Table free(nullptr, "T");
    free.SetExists(false);
    free.CreateInTarget();
    EXPECT_TRUE(free.Exists());
    free.DropFromTarget();
    EXPECT_FALSE(free.Exists());
    EXPECT_EQ(free.DescriptionStatement(), "");
    // Here the container exists but has no executor, so the create must not reach the fixture's
    // exec by another way.
    m.SQLExec = nullptr;
    Table* tab = AddTo<Table>(m, "X");
    tab->SetExists(false);
    tab->CreateInTarget();
    EXPECT_EQ(exec.Count(), 0);
}

// A new field gives two statements, the ALTER TABLE from Field::CreateStatement and then the
// description. Both carry the table as parent name.
TEST_F(RecursionTest, CreatingAFieldAddsItsDescription) {
    Table* tab = AddTo<Table>(m, "T");
    Field* f = tab->AddField("F");
    f->SetDescription("it's");
    f->SetExists(false);
    f->CreateInTarget();
    ASSERT_EQ(exec.Count(), 2);
    EXPECT_EQ(exec.Statements(0)->SQL[0], "ALTER TABLE T ADD F INTEGER");
    EXPECT_EQ(exec.Statements(0)->ParentName, "T");
    EXPECT_EQ(exec.Statements(1)->StatType, TStatType::stDescription);
    EXPECT_EQ(exec.Statements(1)->ParentName, "T");
    // The description is kept as plain text here, with its single quote not doubled.
    EXPECT_EQ(exec.Statements(1)->Description, "it's");
    EXPECT_EQ(StatementCaption(*exec.Statements(1)), "T (F): alter");
}

}  // namespace
