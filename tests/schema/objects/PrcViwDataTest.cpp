// Routine and view texts, and their passes run by the real comparer over
// structures built in memory.
#include <gtest/gtest.h>

#include <algorithm>

#include "schema/model/DependObj.h"
#include "schema/model/ErrorHook.h"
#include "schema/objects/DmnData.h"
#include "tests/schema/objects/IBObjs.h"
#include "tests/schema/objects/RoutineBuild.h"
#include "tests/support/InMemoryComparison.h"

using namespace dbc;
using namespace routinetests;

namespace {

using Comparison = testsupport::InMemoryComparison;
using Ops = std::vector<std::pair<TDbOperation, std::string>>;

TEST(PrcData, TextsOfAProcedureWithoutParameters) {
    auto objs = kindtests::MakeIBObjs();
    TPrcData* p = Routine(*objs, "P", "BEGIN\r\n  EXIT;\r\nEND");
    EXPECT_EQ(p->CreateSQL(), "CREATE PROCEDURE P AS\r\nBEGIN\r\n  EXIT;\r\nEND");
    EXPECT_EQ(p->AlterStatement(), "ALTER PROCEDURE P AS\r\nBEGIN\r\n  EXIT;\r\nEND");
    EXPECT_EQ(p->EmptyBodyText(), " BEGIN EXIT; END");
    EXPECT_EQ(p->EmptyCreateSQL(), "CREATE PROCEDURE P AS\r\n BEGIN EXIT; END");
    EXPECT_EQ(p->EmptyAlterSQL(), "ALTER PROCEDURE P AS\r\n BEGIN EXIT; END");
    EXPECT_EQ(p->DropStatement(), "DROP PROCEDURE P");
}

// Every form a parameter takes: domain, TYPE OF domain, TYPE OF COLUMN,
// default, NOT NULL, character set with collation; outputs in parentheses.
TEST(PrcData, ParametersOfEveryForm) {
    auto objs = kindtests::MakeIBObjs();
    TPrcData* p = Routine(*objs, "Order items", "BEGIN\r\n  SUSPEND;\r\nEND");
    TFldData* a = Typed(p->AddInputParam("A"), dtDomain);
    a->DomainName = "D_AMOUNT";
    TFldData* b = Typed(p->AddInputParam("B"), dtDomain);
    b->DomainName = "D_AMOUNT";
    b->TypeOf = true;
    TFldData* c = Typed(p->AddInputParam("C"), dtDomain);
    c->TypeOf = true;
    c->EditRare().TypeOfTable = "ITEMS";
    c->EditRare().TypeOfColumn = "QTY";
    Typed(p->AddInputParam("D"), dtInteger)->DefaultValue = "0";
    Typed(p->AddInputParam("E"), dtInteger)->Nullable = false;
    TFldData* f = Typed(p->AddInputParam("F"), dtVarChar, 20);
    f->CharSetName = "WIN1252";
    f->CollationName = "PXW_INTL";
    TFldData* g = Typed(p->AddInputParam("G"), dtVarChar, 5);
    g->Nullable = false;
    g->CharSetName = "WIN1252";
    g->CollationName = "PXW_INTL";
    g->DefaultValue = "'x'";
    Typed(p->AddOutputParam("X"), dtInteger);
    TFldData* y = Typed(p->AddOutputParam("Y"), dtNumeric);
    y->Precision = 15;
    y->Scale = 2;
    EXPECT_EQ(p->CreateSQL(),
              "CREATE PROCEDURE \"Order items\"(A D_AMOUNT,\r\n"
              "B TYPE OF D_AMOUNT,\r\n"
              "C TYPE OF COLUMN ITEMS.QTY,\r\n"
              "D INTEGER = 0,\r\n"
              "E INTEGER NOT NULL,\r\n"
              "F VARCHAR(20) CHARACTER SET WIN1252 COLLATE PXW_INTL,\r\n"
              "G VARCHAR(5) CHARACTER SET WIN1252 NOT NULL COLLATE PXW_INTL = 'x')\r\n"
              " RETURNS(X INTEGER,\r\n"
              "Y NUMERIC(15,2))\r\n"
              " AS\r\n"
              "BEGIN\r\n  SUSPEND;\r\nEND");
    EXPECT_EQ(p->EmptyBodyText(), " BEGIN SUSPEND; END");
    EXPECT_EQ(p->FindPart("Y"), y);
    // Read live, a TYPE OF COLUMN carries its column's character set, which
    // the server does not take in the declaration.
    c->CharSetName = "ASCII";
    EXPECT_NE(p->CreateSQL().find("C TYPE OF COLUMN ITEMS.QTY,\r\n"), std::string::npos);
    EXPECT_EQ(a->ObjType, TDbObject::dboParam);
    EXPECT_EQ(a->TableName, "Order items");
}

TEST(PrcData, OutputsOnlyAndAFunction) {
    auto objs = kindtests::MakeIBObjs();
    TPrcData* p = Routine(*objs, "P", "BEGIN SUSPEND; END");
    Typed(p->AddOutputParam("X"), dtInteger);
    EXPECT_EQ(p->CreateSQL(), "CREATE PROCEDURE P RETURNS(X INTEGER)\r\n AS\r\nBEGIN SUSPEND; END");

    TPrcData* f = Routine(*objs, "F", "BEGIN\r\n  RETURN A || 'x';\r\nEND", true);
    Typed(f->AddInputParam("A"), dtVarChar, 10);
    Typed(f->AddOutputParam(""), dtVarChar, 11);
    EXPECT_EQ(f->CreateSQL(),
              "CREATE FUNCTION F(A VARCHAR(10))\r\n RETURNS VARCHAR(11)\r\n AS\r\n"
              "BEGIN\r\n  RETURN A || 'x';\r\nEND");
    EXPECT_EQ(f->EmptyBodyText(), " BEGIN RETURN NULL; END");
    EXPECT_EQ(f->EmptyCreateSQL(),
              "CREATE FUNCTION F(A VARCHAR(10))\r\n RETURNS VARCHAR(11)\r\n AS\r\n BEGIN RETURN "
              "NULL; END");
    EXPECT_EQ(f->DropStatement(), "DROP FUNCTION F");
}

// A PSQL function is described as a function, its argument as a parameter.
TEST(PrcData, AFunctionsDescriptionNamesAFunction) {
    auto objs = kindtests::MakeIBObjs();
    TPrcData* f = Routine(*objs, "F", "BEGIN RETURN A; END", true);
    TFldData* a = Typed(f->AddInputParam("A"), dtInteger);
    Typed(f->AddOutputParam(""), dtInteger);
    f->SetDescription("Doubles");
    a->SetDescription("Input");
    EXPECT_EQ(f->DescriptionStatement(), "COMMENT ON FUNCTION F IS\r\n'Doubles'");
    EXPECT_EQ(a->DescriptionStatement(), "COMMENT ON PARAMETER F.A IS\r\n'Input'");
    TPrcData* p = Routine(*objs, "P", "BEGIN EXIT; END");
    p->SetDescription("Nothing");
    EXPECT_EQ(p->DescriptionStatement(), "COMMENT ON PROCEDURE P IS\r\n'Nothing'");
}

// The server keeps bodies trimmed; the empty body starts with a blank.
TEST(PrcData, EmptyBodiesCompareTrimmed) {
    auto objs = kindtests::MakeIBObjs();
    TPrcData* p = Routine(*objs, "P", "BEGIN EXIT; END");
    EXPECT_TRUE(p->HasEmptyBody());
    EXPECT_TRUE(SameRoutineText(p->CreateSQL(), p->EmptyCreateSQL()));
    p->Source = "BEGIN EXIT; EXIT; END";
    EXPECT_FALSE(p->HasEmptyBody());
    EXPECT_FALSE(SameRoutineText(p->CreateSQL(), p->EmptyCreateSQL()));
}

TEST(ViwData, TextsWithAndWithoutColumns) {
    auto objs = kindtests::MakeIBObjs();
    TViwData* v = View(*objs, "V", "SELECT ID, QTY FROM ITEMS");
    EXPECT_EQ(v->CreateSQL(), "CREATE VIEW V\r\n AS \r\nSELECT ID, QTY FROM ITEMS");
    v->AddColumn("A");
    v->AddColumn("b");
    EXPECT_EQ(v->CreateSQL(),
              "CREATE VIEW V(\r\nA,\r\n\"b\")\r\n AS \r\nSELECT ID, QTY FROM ITEMS");
    EXPECT_EQ(v->DropStatement(), "DROP VIEW V");
    EXPECT_EQ(v->WithoutColumnList(v->CreateSQL()),
              "CREATE VIEW V\r\n AS \r\nSELECT ID, QTY FROM ITEMS");
}

// A column list counts only when both views have one.
TEST(ViwData, ColumnListsCompareOnlyWhenBothHaveOne) {
    auto master = kindtests::MakeIBObjs();
    auto target = kindtests::MakeIBObjs();
    TViwData* script = View(*master, "V", "SELECT ID FROM T");
    TViwData* read = View(*target, "V", "SELECT ID FROM T");
    read->AddColumn("ID");
    script->SetCompareText(script->CreateSQL());
    read->SetCompareText(read->CreateSQL());
    EXPECT_FALSE(ViewTextsDiffer(script, read));
    script->AddColumn("X");
    script->SetCompareText(script->CreateSQL());
    EXPECT_TRUE(ViewTextsDiffer(script, read));
}

// The master's one table keeps the comparer from refusing an empty master.
void Base(TObjs& objs) {
    Table(objs, "ITEMS", {"ID", "QTY"});
}

// The trace lines the passes send to the error hook while it lives.
class TTraced {
  public:
    TTraced() {
        ErrorHook = [this](const std::string& text) { Lines.push_back(text); };
    }
    ~TTraced() { ErrorHook = saved_; }
    std::vector<std::string> Lines;

  private:
    TErrorHookProc saved_ = ErrorHook;
};

std::size_t IndexOf(const Ops& ops, TDbOperation op, const std::string& name) {
    const auto it = std::find(ops.begin(), ops.end(), std::make_pair(op, name));
    return it == ops.end() ? ops.size() : static_cast<std::size_t>(it - ops.begin());
}

// Two surplus procedures that call each other: both are emptied, then both
// dropped; one whose body is empty already is dropped without emptying.
TEST(ProcedurePasses, SurplusRoutinesAreEmptiedBeforeAnyDrop) {
    Comparison cmp;
    Base(cmp.Master());
    Base(cmp.Target());
    TPrcData* a = Routine(cmp.Target(), "A", "BEGIN EXECUTE PROCEDURE B; END");
    TPrcData* b = Routine(cmp.Target(), "B", "BEGIN EXECUTE PROCEDURE A; END");
    TPrcData* e = Routine(cmp.Target(), "E", "BEGIN EXIT; END");
    Uses(a, b);
    Uses(b, a);
    Uses(e, cmp.Target().FindTable("ITEMS"));
    ASSERT_TRUE(cmp.Run()) << cmp.Errors();
    EXPECT_EQ(cmp.Changes(), (Ops{{TDbOperation::odbEmpty, "A"},
                                  {TDbOperation::odbEmpty, "B"},
                                  {TDbOperation::odbDrop, "A"},
                                  {TDbOperation::odbDrop, "B"},
                                  {TDbOperation::odbDrop, "E"}}));
    const std::string script = cmp.Script();
    EXPECT_NE(script.find("ALTER PROCEDURE A AS\r\n BEGIN EXIT; END\r\n^"), std::string::npos)
        << script;
}

// A missing routine is created empty, what it uses follows, and its body is
// restored; a second AlterProcedures adds nothing.
TEST(ProcedurePasses, MissingRoutineIsCreatedEmptyThenRestored) {
    Comparison cmp;
    Base(cmp.Master());
    Base(cmp.Target());
    TPrcData* p = Routine(cmp.Master(), "P", "BEGIN\r\n  SUSPEND;\r\nEND");
    Typed(p->AddOutputParam("N"), dtInteger);
    Uses(p, cmp.Master().FindTable("ITEMS"));
    ASSERT_TRUE(cmp.Run()) << cmp.Errors();
    EXPECT_EQ(cmp.Changes(),
              (Ops{{TDbOperation::odbEmptyCreate, "P"}, {TDbOperation::odbRestore, "P"}}));
    const std::vector<std::string> comments = cmp.Comments();
    EXPECT_NE(std::find(comments.begin(), comments.end(), "/* Restore proc. body: P */"),
              comments.end());
    EXPECT_FALSE(p->BodyEmptied);
    const int before = cmp.exec.Count();
    AlterProcedures(cmp.comparer);
    for (int i = before; i < cmp.exec.Count(); ++i)
        EXPECT_EQ(cmp.exec.Statements(i)->StatType, TStatType::stComment);
}

// P's parameters change; Q calls P: Q is emptied, P altered empty with its
// new parameters, then P and Q get their full bodies. A second call of the
// pass writes nothing.
TEST(ProcedureAlter, ParameterListChangeEmptiesAndRestoresCallers) {
    Comparison cmp;
    for (TObjs* objs : {&cmp.Master(), &cmp.Target()}) {
        Base(*objs);
        const bool master = objs == &cmp.Master();
        TPrcData* p = Routine(*objs, "P", "BEGIN\r\n  N = A;\r\n  SUSPEND;\r\nEND");
        Typed(p->AddInputParam("A"), dtInteger);
        if (master)
            Typed(p->AddInputParam("B"), dtInteger)->DefaultValue = "0";
        Typed(p->AddOutputParam("N"), dtInteger);
        TPrcData* q = Routine(*objs, "Q", "BEGIN\r\n  SELECT N FROM P(1) INTO :R;\r\nEND");
        Typed(q->AddOutputParam("R"), dtInteger);
        Uses(q, p);
    }
    ASSERT_TRUE(cmp.Run()) << cmp.Errors();
    EXPECT_EQ(cmp.Changes(), (Ops{{TDbOperation::odbEmpty, "Q"},
                                  {TDbOperation::odbEmpty, "P"},
                                  {TDbOperation::odbAlter, "P"},
                                  {TDbOperation::odbAlter, "Q"}}));
    const std::vector<std::string> comments = cmp.Comments();
    for (const char* expected : {"/*  Empty Q for P(param list change)  */",
                                 "/* Alter empty procedure P with new param-list */",
                                 "/* Alter Procedure... */", "/* Alter (P) */", "/* Alter (Q) */"})
        EXPECT_NE(std::find(comments.begin(), comments.end(), expected), comments.end())
            << expected;
    const int before = cmp.exec.Count();
    AlterProcedures(cmp.comparer);
    EXPECT_EQ(cmp.exec.Count(), before);
}

// A body change of R leaves its caller S alone: S stays valid.
TEST(ProcedureAlter, BodyChangeLeavesItsCallers) {
    Comparison cmp;
    TTraced traced;
    for (TObjs* objs : {&cmp.Master(), &cmp.Target()}) {
        Base(*objs);
        TPrcData* r =
            Routine(*objs, "R", objs == &cmp.Master() ? "BEGIN EXIT; EXIT; END" : "BEGIN END");
        TPrcData* c = Routine(*objs, "S", "BEGIN EXECUTE PROCEDURE R; END");
        Uses(c, r);
    }
    ASSERT_TRUE(cmp.Run()) << cmp.Errors();
    EXPECT_EQ(cmp.Changes(), (Ops{{TDbOperation::odbAlter, "R"}}));
    EXPECT_EQ(traced.Lines, std::vector<std::string>{});
}

// A procedure that became a function is dropped and created, not altered.
TEST(ProcedureAlter, KindChangeDropsAndCreates) {
    Comparison cmp;
    for (TObjs* objs : {&cmp.Master(), &cmp.Target()}) {
        Base(*objs);
        const bool function = objs == &cmp.Master();
        TPrcData* f =
            Routine(*objs, "F", function ? "BEGIN RETURN 1; END" : "BEGIN EXIT; END", function);
        if (function)
            Typed(f->AddOutputParam(""), dtInteger);
    }
    ASSERT_TRUE(cmp.Run()) << cmp.Errors();
    EXPECT_EQ(cmp.Changes(), (Ops{{TDbOperation::odbDrop, "F"}, {TDbOperation::odbCreate, "F"}}));
}

// A caller whose link an earlier pass left inactive keeps its body through
// the first phase: the routine's own turn empties it. Called first, the
// called routine's turn clears its callers and traces each; caller first,
// the caller's turn empties it for the changed parameters it calls.
TEST(ProcedureAlter, CallersLeftByTheFirstPhaseAreEmptiedInTheirTurn) {
    struct Case {
        const char* called;
        const char* caller;
        std::vector<std::string> comments;
        std::vector<std::string> traced;
    };
    const Case cases[] = {
        {"A_CALLED",
         "B_CALLER",
         {"/* empty dependent procedure body */", "/* Clear: B_CALLER for: A_CALLED */"},
         {"Clear: B_CALLER for: A_CALLED"}},
        {"B_CALLED",
         "A_CALLER",
         {"/* Params list changed into B_CALLED...  */", "/* Empty: A_CALLER */"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caller);
        Comparison cmp;
        TTraced traced;
        for (TObjs* objs : {&cmp.Master(), &cmp.Target()}) {
            Base(*objs);
            const bool master = objs == &cmp.Master();
            TPrcData* called = Routine(*objs, c.called, "BEGIN\r\n  N = A;\r\n  SUSPEND;\r\nEND");
            Typed(called->AddInputParam("A"), dtInteger);
            if (master)
                Typed(called->AddInputParam("B"), dtInteger)->DefaultValue = "0";
            Typed(called->AddOutputParam("N"), dtInteger);
            TPrcData* caller =
                Routine(*objs, c.caller,
                        std::string("BEGIN\r\n  SELECT N FROM ") + c.called + "(1) INTO :R;\r\n" +
                            (master ? "  SUSPEND;\r\n" : "") + "END");
            Typed(caller->AddOutputParam("R"), dtInteger);
            Uses(caller, called);
            if (!master)
                called->UseIn.back()->Active = false;
        }
        ASSERT_TRUE(cmp.Run()) << cmp.Errors();
        const std::vector<std::string> comments = cmp.Comments();
        auto at = comments.begin();
        for (const std::string& expected : c.comments) {
            at = std::find(at, comments.end(), expected);
            ASSERT_NE(at, comments.end()) << expected << "\n" << cmp.Script();
        }
        EXPECT_EQ(traced.Lines, c.traced);
        // The caller is emptied before its full body comes back.
        const Ops ops = cmp.Changes();
        EXPECT_LT(IndexOf(ops, TDbOperation::odbEmpty, c.caller),
                  IndexOf(ops, TDbOperation::odbAlter, c.caller))
            << cmp.Script();
    }
}

// Parameters are found by name, the inputs before the outputs.
TEST(ProcedureParams, InputsAreFoundBeforeOutputs) {
    auto objs = kindtests::MakeIBObjs();
    TPrcData* p = Routine(*objs, "P", "BEGIN SUSPEND; END");
    TFldData* input = Typed(p->AddInputParam("X"), dtInteger);
    Typed(p->AddOutputParam("X"), dtInteger);
    TFldData* output = Typed(p->AddOutputParam("Y"), dtInteger);
    EXPECT_EQ(objs->FindProcedureParam("P", "X"), input);
    EXPECT_EQ(objs->FindProcedureParam("P", "Y"), output);
    EXPECT_EQ(objs->FindProcedureParam("P", "Z"), nullptr);
    EXPECT_EQ(objs->FindProcedureParam("Q", "X"), nullptr);
}

// A caller the target's lists do not hold is an inconsistent structure.
TEST(ProcedureAlter, UnlistedCallerFailsTheComparison) {
    Comparison cmp;
    TPrcData* loose = nullptr;
    auto unlisted = std::make_unique<TPrcData>(&cmp.Target());
    for (TObjs* objs : {&cmp.Master(), &cmp.Target()}) {
        Base(*objs);
        TPrcData* r = Routine(*objs, "R", "BEGIN END");
        // New parameters: the callers are emptied.
        if (objs == &cmp.Master())
            Typed(r->AddInputParam("X"), dtInteger);
    }
    loose = unlisted.get();
    loose->ObjName = "GHOST";
    loose->Source = "BEGIN EXECUTE PROCEDURE R; END";
    Uses(loose, cmp.Target().FindProcedure("R"));
    EXPECT_FALSE(cmp.Run());
    EXPECT_NE(cmp.Errors().find("Procedure not found: GHOST"), std::string::npos) << cmp.Errors();
}

// A view read with a column list equals the script's view without one.
TEST(ViewPasses, ViewWithoutColumnListConverges) {
    Comparison cmp;
    Base(cmp.Master());
    Base(cmp.Target());
    View(cmp.Master(), "V", "SELECT ID FROM ITEMS");
    View(cmp.Target(), "V", "SELECT ID FROM ITEMS")->AddColumn("ID");
    ASSERT_TRUE(cmp.Run()) << cmp.Errors();
    EXPECT_TRUE(cmp.Changes().empty());
}

// A view marked for re-creation is dropped and created although its text is
// unchanged.
TEST(ViewPasses, RecreateMarkDropsAndCreates) {
    Comparison cmp;
    Base(cmp.Master());
    Base(cmp.Target());
    View(cmp.Master(), "V", "SELECT ID FROM ITEMS")->Recreate = true;
    View(cmp.Target(), "V", "SELECT ID FROM ITEMS");
    ASSERT_TRUE(cmp.Run()) << cmp.Errors();
    EXPECT_EQ(cmp.Changes(), (Ops{{TDbOperation::odbDrop, "V"}, {TDbOperation::odbCreate, "V"}}));
    const std::vector<std::string> comments = cmp.Comments();
    for (const char* expected :
         {"/* Drop altered view: V (recreate) */", "/* Create altered view: V (recreate) */"})
        EXPECT_NE(std::find(comments.begin(), comments.end(), expected), comments.end())
            << expected;
}

// Creating a view creates its two master triggers with empty bodies right
// after it; the trigger pass gives them their bodies later.
TEST(ViewPasses, NewViewBringsItsTriggersEmpty) {
    Comparison cmp;
    Base(cmp.Master());
    Base(cmp.Target());
    View(cmp.Master(), "V", "SELECT ID FROM ITEMS");
    Trigger(cmp.Master(), "V_BI", "V", 1, "AS\r\nBEGIN\r\nEND");
    Trigger(cmp.Master(), "V_BU", "V", 3, "AS\r\nBEGIN\r\nEND");
    ASSERT_TRUE(cmp.Run()) << cmp.Errors();
    const Ops ops = cmp.Changes();
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops[0], std::make_pair(TDbOperation::odbCreate, std::string("V")));
    EXPECT_EQ(ops[1], std::make_pair(TDbOperation::odbEmptyCreate, std::string("V_BI")));
    EXPECT_EQ(ops[2], std::make_pair(TDbOperation::odbEmptyCreate, std::string("V_BU")));
    EXPECT_LT(IndexOf(ops, TDbOperation::odbEmptyCreate, "V_BU"),
              IndexOf(ops, TDbOperation::odbAlter, "V_BI"));
}

// Dropping a view used by a procedure gives the procedure an empty body
// first; the view's trigger goes before the view.
TEST(ViewPasses, DroppedViewEmptiesItsUsersFirst) {
    Comparison cmp;
    Base(cmp.Master());
    Base(cmp.Target());
    TViwData* v = View(cmp.Target(), "V", "SELECT ID FROM ITEMS");
    TPrcData* p = Routine(cmp.Master(), "P", "BEGIN EXIT; END");
    TPrcData* old = Routine(cmp.Target(), "P", "BEGIN\r\n  SELECT COUNT(*) FROM V INTO :N;\r\nEND");
    Typed(p->AddOutputParam("N"), dtInteger);
    Typed(old->AddOutputParam("N"), dtInteger);
    Uses(old, v);
    TTrgData* t = Trigger(cmp.Target(), "V_BI", "V", 1, "AS\r\nBEGIN\r\nEND");
    Uses(t, v);
    ASSERT_TRUE(cmp.Run()) << cmp.Errors();
    const Ops ops = cmp.Changes();
    const std::size_t drop = IndexOf(ops, TDbOperation::odbDrop, "V");
    ASSERT_LT(drop, ops.size());
    EXPECT_LT(IndexOf(ops, TDbOperation::odbEmpty, "P"), drop);
    EXPECT_LT(IndexOf(ops, TDbOperation::odbDrop, "V_BI"), drop);
}

// A computed field that calls a function whose parameters change goes
// before the change and comes back after it.
TEST(ProcedureAlter, ParameterChangeTakesComputedFieldAlong) {
    Comparison cmp;
    for (TObjs* objs : {&cmp.Master(), &cmp.Target()}) {
        TTblData* items = Table(*objs, "ITEMS", {"ID", "QTY"});
        TPrcData* f = Routine(*objs, "DOUBLED", "BEGIN\r\n  RETURN A * 2;\r\nEND", true);
        Typed(f->AddInputParam("A"), dtInteger);
        if (objs == &cmp.Master())
            Typed(f->AddInputParam("B"), dtInteger)->DefaultValue = "1";
        Typed(f->AddOutputParam(""), dtInteger);
        TFldData* twice = Typed(items->AddField("TWICE"), dtInteger);
        twice->Source = "(DOUBLED(QTY))";
        Uses(twice, f);
    }
    ASSERT_TRUE(cmp.Run()) << cmp.Errors();
    EXPECT_EQ(cmp.Changes(), (Ops{{TDbOperation::odbDrop, "TWICE"},
                                  {TDbOperation::odbAlter, "DOUBLED"},
                                  {TDbOperation::odbCreate, "TWICE"}}))
        << cmp.Script();
}

// A surplus routine that a check of a kept domain calls does not take the
// domain along: only what the master lacks is dropped with it.
TEST(ProcedurePasses, SurplusRoutineLeavesKeptDomain) {
    Comparison cmp;
    for (TObjs* objs : {&cmp.Master(), &cmp.Target()}) {
        Base(*objs);
        AddTo<TDmnData>(*objs, "D_POS")->DomainType->DataType = dtInteger;
    }
    TPrcData* surplus = Routine(cmp.Target(), "CHECKER", "BEGIN RETURN 1; END", true);
    Typed(surplus->AddOutputParam(""), dtInteger);
    Uses(cmp.Target().FindDomain("D_POS"), surplus);
    ASSERT_TRUE(cmp.Run()) << cmp.Errors();
    EXPECT_EQ(cmp.Changes(), (Ops{{TDbOperation::odbDrop, "CHECKER"}})) << cmp.Script();
}

// A routine whose only change is its description: one description
// statement with coDescription, nothing without it.
TEST(ProcedureAlter, DescriptionOnlyChange) {
    for (const bool describe : {true, false}) {
        Comparison cmp;
        if (!describe)
            cmp.comparer.SetCompareObjects(AllCmpObjTypes() -
                                           TCmpObjSetType{TCmpObjType::coDescription});
        for (TObjs* objs : {&cmp.Master(), &cmp.Target()}) {
            Base(*objs);
            TPrcData* p = Routine(*objs, "P", "BEGIN EXIT; EXIT; END");
            if (objs == &cmp.Master())
                p->SetDescription("Counts the items");
        }
        ASSERT_TRUE(cmp.Run()) << cmp.Errors();
        const Ops expected = describe ? Ops{{TDbOperation::odbDescription, "P"}} : Ops{};
        EXPECT_EQ(cmp.Changes(), expected) << cmp.Script();
    }
}

// R comes before the routine U it calls, and U's parameters change: in R's
// turn U gets its full text first, then R its body.
TEST(ProcedureAlter, CalleeWithNewParametersIsAlteredInCallersTurn) {
    Comparison cmp;
    for (TObjs* objs : {&cmp.Master(), &cmp.Target()}) {
        Base(*objs);
        const bool master = objs == &cmp.Master();
        TPrcData* u = Routine(*objs, "U", "BEGIN\r\n  EXIT;\r\nEND");
        Typed(u->AddInputParam("A"), dtInteger);
        if (master)
            Typed(u->AddInputParam("B"), dtInteger)->DefaultValue = "0";
        TPrcData* r = Routine(*objs, "R",
                              master ? "BEGIN\r\n  EXECUTE PROCEDURE U(1, 2);\r\nEND"
                                     : "BEGIN\r\n  EXECUTE PROCEDURE U(1);\r\nEND");
        Uses(r, u);
    }
    ASSERT_TRUE(cmp.Run()) << cmp.Errors();
    EXPECT_EQ(cmp.Changes(), (Ops{{TDbOperation::odbEmpty, "R"},
                                  {TDbOperation::odbEmpty, "U"},
                                  {TDbOperation::odbAlter, "U"},
                                  {TDbOperation::odbAlter, "R"}}))
        << cmp.Script();
}

// A missing view reached through a link that is no longer active is created
// with its own comment, written as a comment.
TEST(ViewPasses, ViewForViewCommentIsWrapped) {
    Comparison cmp;
    Base(cmp.Master());
    Base(cmp.Target());
    TViwData* user = View(cmp.Master(), "A_V", "SELECT ID FROM B_V");
    TViwData* used = View(cmp.Master(), "B_V", "SELECT ID FROM ITEMS");
    Uses(user, used);
    user->UseOf.front()->Active = false;
    ASSERT_TRUE(cmp.Run()) << cmp.Errors();
    EXPECT_EQ(cmp.Changes(),
              (Ops{{TDbOperation::odbCreate, "B_V"}, {TDbOperation::odbCreate, "A_V"}}));
    const std::vector<std::string> comments = cmp.Comments();
    EXPECT_NE(std::find(comments.begin(), comments.end(), "/* Create view: B_V for view: A_V */"),
              comments.end());
}

}  // namespace
