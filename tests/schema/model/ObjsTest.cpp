/*
 * Checks the container that holds the objects of a database structure: which objects it accepts,
 * who owns them afterwards, how its sorted lists find and order names, and how objects link to
 * each other. An object goes in through AddObject, which can refuse it because of the extractor's
 * filter, a callback, an option, a duplicate name or an unknown class. Refusals and errors are
 * seen through a small extractor that records them. The later tests use containers without a
 * structure and cover links, prepared texts and the roles of two containers being compared.
 */
#include <gtest/gtest.h>

#include "schema/model/ConnectionOptions.h"
#include "schema/model/DBStructure.h"
#include "schema/model/StructureExtractor.h"
#include "tests/schema/model/TestKinds.h"

using namespace dbc;
using namespace testkinds;

namespace {

// The extractor side of a structure: a name filter and what it was told.
class FilterExtractor : public TStructureExtractor {
  public:
    // Refuses one name whatever the kind of object, so a test picks the refusal simply by the name
    // it gives.
    bool DoAcceptObj(const std::string& name, TDbObject) override { return name != "HIDDEN"; }
    void DoError(const std::string& text) override { errors.push_back(text); }
    void DoWarning(const std::string& text) override { warnings.push_back(text); }
    bool LogNextLine(TObject*, const std::string&) override { return false; }
    std::vector<std::string> errors, warnings;
};

// The reference objs is bound to the container inside structure, so structure has to be declared
// before it: members are initialised in the order of their declaration. The database type is set
// to InterBase because its names are compared with regard to case, which many of the tests rely
// on.
struct Fixture : ::testing::Test {
    TDBStructure structure;
    FilterExtractor extractor;
    TObjs& objs = *structure.Objs();
    void SetUp() override {
        structure.Extractor = &extractor;
        objs.SetDatabaseType(TDatabaseType::dbInterBase);
    }
    // The new table knows its container but is not listed in it. It belongs to the caller until
    // AddObject takes it.
    std::unique_ptr<TDbObj> NewTable(const std::string& name) {
        return std::make_unique<Table>(&objs, name);
    }
    // Lists a new table; the container owns it.
    TDbObj* AddTable(const std::string& name) {
        auto t = NewTable(name);
        // The plain pointer is taken first, because AddObject gets the owning pointer by reference
        // and moves the object out of it.
        TDbObj* listed = t.get();
        EXPECT_TRUE(objs.AddObject(t, true)) << name;
        return listed;
    }
};

using ObjsTest = Fixture;

TEST_F(ObjsTest, IbeObjectsFollowTheOption) {
    // The prefix is compared with regard to case: by default IBE$LOG is refused while ibe$log is
    // listed as a normal table.
    auto upper = NewTable("IBE$LOG");
    EXPECT_FALSE(objs.AddObject(upper, true));
    EXPECT_EQ(upper, nullptr);  // freed as asked
    auto lower = NewTable("ibe$log");
    EXPECT_TRUE(objs.AddObject(lower, true));
    objs.IBServerOptions.IBCompareOptions().IgnoreIBEObjects = false;
    auto again = NewTable("IBE$LOG");
    EXPECT_TRUE(objs.AddObject(again, true));
    EXPECT_NE(objs.FindTable("IBE$LOG"), nullptr);
}

TEST_F(ObjsTest, ANameThatDialectOneCannotWriteIsReported) {
    // The table is never listed. QuoteName still finds the dialect and the extractor through the
    // container it was made with.
    auto table = NewTable("A\"B");
    objs.IBServerOptions.SQLDialect = 1;
    EXPECT_EQ(table->QuoteName("PLAIN"), "PLAIN");
    EXPECT_TRUE(extractor.errors.empty());
    // The name comes back unquoted and the problem is reported once. In dialect 3 the same name
    // can be written, so the count of errors stays at 1.
    EXPECT_EQ(table->QuoteName("A\"B"), "A\"B");
    ASSERT_EQ(extractor.errors.size(), 1u);
    EXPECT_NE(extractor.errors[0].find("A\"B"), std::string::npos);
    objs.IBServerOptions.SQLDialect = 3;
    EXPECT_EQ(table->QuoteName("A\"B"), "\"A\"\"B\"");
    EXPECT_EQ(extractor.errors.size(), 1u);
}

TEST_F(ObjsTest, DuplicateKeepsTheFirstFreesTheSecondAndWarns) {
    auto first = NewTable("T");
    TDbObj* kept = first.get();
    ASSERT_TRUE(objs.AddObject(first, false));
    auto second = NewTable("T");
    // A duplicate is freed although false was passed. That flag covers refusals by the filter or
    // the callback, where the caller keeps the object, as the next test shows.
    EXPECT_FALSE(objs.AddObject(second, false));
    EXPECT_EQ(second, nullptr);  // freed, not leaked (the sanitizer build checks)
    EXPECT_EQ(objs.FindTable("T"), kept);
    EXPECT_EQ(objs.Tables().Count(), 1u);
    ASSERT_EQ(extractor.warnings.size(), 1u);
    EXPECT_EQ(extractor.warnings[0], "Duplicate TTblData not added: T");
}

TEST_F(ObjsTest, RejectedObjectsAreFreedOnlyWhenAsked) {
    auto byFilter = NewTable("HIDDEN");
    EXPECT_FALSE(objs.AddObject(byFilter, false));
    EXPECT_NE(byFilter, nullptr);  // still the caller's
    // The same object is offered again, now with the request to free it. This works because the
    // first refusal left it with the caller.
    EXPECT_FALSE(objs.AddObject(byFilter, true));
    EXPECT_EQ(byFilter, nullptr);

    // The callback is a second gate after the extractor's filter: this name passes the filter and
    // is turned down here. Its refusal leaves the object with the caller in the same way.
    objs.OnAcceptObject = [](TObject*, TDbObj* obj, bool& accept) {
        accept = obj->ObjName != "NO";
    };
    auto byCallback = NewTable("NO");
    EXPECT_FALSE(objs.AddObject(byCallback, false));
    EXPECT_NE(byCallback, nullptr);
    EXPECT_EQ(objs.Tables().Count(), 0u);
}

TEST_F(ObjsTest, UnknownClassIsReportedThroughTheExtractor) {
    // A field belongs to a table and has no list of its own in the container, so AddObject reports
    // it by its class name and, as asked, frees it.
    std::unique_ptr<TDbObj> field = std::make_unique<Field>(&objs, nullptr, "F");
    EXPECT_FALSE(objs.AddObject(field, true));
    EXPECT_EQ(field, nullptr);
    ASSERT_EQ(extractor.errors.size(), 1u);
    EXPECT_EQ(extractor.errors[0], "Unknown DbObject to add (TFldData)");
}

TEST_F(ObjsTest, CaseRuleFollowsTheDatabaseType) {
    auto t = NewTable("CUSTOMERS");
    TDbObj* customers = t.get();
    objs.AddObject(t, true);
    EXPECT_EQ(objs.FindTable("customers"), nullptr);
    // The change of type applies to tables that are already listed: the same object is now found
    // under a spelling that failed one line earlier.
    objs.SetDatabaseType(TDatabaseType::dbMSSQL);
    EXPECT_EQ(objs.FindTable("customers"), customers);
    auto dup = NewTable("Customers");  // equal under the case-insensitive rule
    EXPECT_FALSE(objs.AddObject(dup, true));
}

TEST_F(ObjsTest, SwitchingTheCaseRuleKeepsBothVariantsFindable) {
    TDbObj* lower = AddTable("customers");
    TDbObj* upper = AddTable("CUSTOMERS");
    AddTable("ORDERS");
    // Under MSSQL both names fold to the same key, so the lookup has to prefer the exact spelling
    // to tell them apart. Going back to InterBase then shows that the first switch lost neither of
    // them.
    for (TDatabaseType type : {TDatabaseType::dbMSSQL, TDatabaseType::dbInterBase}) {
        objs.SetDatabaseType(type);
        EXPECT_EQ(objs.FindTable("customers"), lower);
        EXPECT_EQ(objs.FindTable("CUSTOMERS"), upper);
        EXPECT_NE(objs.FindTable("ORDERS"), nullptr);
    }
}

// Dropping one of two names that only the case tells apart leaves the other
// findable under either spelling.
TEST_F(ObjsTest, TakingOneOfTwoEqualKeysLeavesTheOther) {
    TDbObj* lower = AddTable("customers");
    TDbObj* upper = AddTable("CUSTOMERS");
    objs.SetDatabaseType(TDatabaseType::dbMSSQL);
    // Take goes by the object and not by its key, since both keys are equal under this rule. It
    // hands over ownership, and the temporary result destroys the table at the end of the
    // statement.
    EXPECT_EQ(objs.Tables().Take(lower).get(), lower);
    EXPECT_EQ(objs.FindTable("customers"), upper);
    EXPECT_EQ(objs.FindTable("Customers"), upper);
    EXPECT_EQ(objs.Tables().Count(), 1u);
    EXPECT_EQ(objs.Tables().Take(lower), nullptr);
}

TEST_F(ObjsTest, ARekeyedObjectIsFoundAndOrderedUnderItsNewKey) {
    const std::vector<TDbObj*> made = {AddTable("A"), AddTable("B"), AddTable("C")};
    // A changed key also changes the place in the sorted list: A, B, C becomes A, C, Z, so the
    // middle object moves to the end.
    objs.Tables().Rekey(made[1], "Z");
    EXPECT_EQ(objs.FindTable("B"), nullptr);
    EXPECT_EQ(objs.FindTable("Z"), made[1]);
    EXPECT_EQ(objs.Tables().Items(), (std::vector<TDbObj*>{made[0], made[2], made[1]}));
    AddTable("B");  // the old key is free
}

TEST_F(ObjsTest, KindListsSortByBytesOrByFoldedKeys) {
    // By bytes, A is 65, the underscore 95, a 97 and b 98, which gives A, _X, a, b. With keys
    // folded to lower case, A counts as 97 too and falls behind the underscore, giving _X, A, a,
    // b. The keys keep their own spelling; only the comparison folds.
    for (const char* name : {"b", "_X", "A", "a"}) {
        auto t = NewTable(name);
        objs.AddObject(t, true);
    }
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < objs.Tables().Count(); ++i)
        keys.push_back(objs.Tables().Keys(i));
    EXPECT_EQ(keys, (std::vector<std::string>{"A", "_X", "a", "b"}));
    objs.SetDatabaseType(TDatabaseType::dbSybaseASE);
    keys.clear();
    for (std::size_t i = 0; i < objs.Tables().Count(); ++i)
        keys.push_back(objs.Tables().Keys(i));
    EXPECT_EQ(keys, (std::vector<std::string>{"_X", "A", "a", "b"}));
}

TEST_F(ObjsTest, ClearFreesObjectsAndKeepsSettings) {
    auto t = NewTable("T");
    objs.AddObject(t, true);
    objs.CompareObjects.Exclude(TCmpObjType::coView);
    objs.IBServerOptions.DatabaseOptions().ODSMajorVersion = 12;
    objs.Terminator = "^";
    structure.NamePrefix = "X_";
    // Clearing the structure reaches its container as well. The database facts, the terminator and
    // the name prefix belong to what was loaded and go back to their defaults, while the choice of
    // object kinds to compare is a setting and stays.
    structure.Clear();
    EXPECT_EQ(objs.Tables().Count(), 0u);
    EXPECT_FALSE(objs.CompareObjects.Contains(TCmpObjType::coView));
    EXPECT_EQ(objs.IBServerOptions.DatabaseOptions().ODSMajorVersion, 0);
    EXPECT_EQ(objs.Terminator, ";");
    EXPECT_EQ(structure.NamePrefix, "");
}

TEST(ObjsLogin, NewContainersTakeTheAdministratorPasswordHandedIn) {
    EXPECT_EQ(TObjs().ConnectionOptions.Password, "");  // none handed in
    SetDefaultAdminPassword("handed-in");
    TObjs objs;
    // The default password is emptied before the checks, to show that a container takes its copy
    // when it is made and does not ask again later. It also keeps the value from reaching other
    // tests, as it is shared by the whole process.
    SetDefaultAdminPassword({});
    EXPECT_EQ(objs.ConnectionOptions.UserName, "SYSDBA");
    EXPECT_EQ(objs.ConnectionOptions.Password, "handed-in");
    EXPECT_EQ(TObjs().ConnectionOptions.Password, "");
}

TEST(ObjsFreeStanding, AcceptsEverythingAndReportsNothing) {
    TObjs objs;
    // There is no structure and so no extractor here: nothing can refuse the table, and there is
    // no master or target to ask.
    std::unique_ptr<TDbObj> t = std::make_unique<Table>(&objs, "T");
    EXPECT_TRUE(objs.AddObject(t, true));
    EXPECT_EQ(objs.MasterObjs(), nullptr);
    EXPECT_EQ(objs.TargetObjs(), nullptr);
    EXPECT_EQ(objs.TargetODSMajorVersion(), 0);
    std::unique_ptr<TDbObj> f = std::make_unique<Field>(&objs, nullptr, "F");
    EXPECT_FALSE(objs.AddObject(f, true));  // reported nowhere, no crash
}

TEST(ObjsRoles, TargetODSMajorVersionComesOnlyFromTheTarget) {
    TObjs a, b;
    a.IBServerOptions.DatabaseOptions().ODSMajorVersion = 11;
    b.IBServerOptions.DatabaseOptions().ODSMajorVersion = 12;
    a.CounterpartObjs = &b;
    b.CounterpartObjs = &a;
    struct Case {
        std::uint8_t roleA, roleB;
        int expected;  // as seen from a
    };
    // Role 2 marks the target. With 1/2 it is b, so the answer is its 12; with 2/1 it is a itself,
    // so 11. With 0/0 or 1/0 neither side is the target and the answer is 0, although both
    // containers know their version.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 2, 12}, Case{2, 1, 11}, Case{1, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.roleA) + "/" + std::to_string(c.roleB));
        a.SetRole(c.roleA);
        b.SetRole(c.roleB);
        EXPECT_EQ(a.TargetODSMajorVersion(), c.expected);
    }
}

TEST(ObjsLinks, DestroyingAnObjectRemovesTheLinksPointingAtIt) {
    TObjs objs;
    auto view = std::make_unique<View>(&objs, "V");
    auto table = std::make_unique<Table>(&objs, "T");
    // A link is written on both sides, as UseOf in the view and as UseIn in the table. A second
    // link between the same two objects adds nothing, even with other numbers.
    objs.LinkDependency(view.get(), table.get(), {}, 1, 2);
    objs.LinkDependency(view.get(), table.get(), {}, 3, 4);  // recorded once
    ASSERT_EQ(view->UseOf.size(), 1u);
    ASSERT_EQ(table->UseIn.size(), 1u);
    EXPECT_EQ(table->UseIn[0]->DependObj, view.get());
    // The table's entry points at the view, so the view has to take it out when it is destroyed;
    // otherwise the table would keep a pointer to freed memory.
    view.reset();  // e.g. an extractor rejected the view after linking it
    EXPECT_TRUE(table->UseIn.empty());
}

TEST(ObjsLinks, FieldNamesResolveToFieldsOrAreDropped) {
    TObjs objs;
    // The objects are declared after the container and are therefore destroyed before it, while
    // the container they point to still exists.
    Table table(&objs, "T");
    Field* a = table.AddField("A");
    Procedure proc(&objs, "P");
    Simple domain(&objs, TDbObject::dboDomain, TDbObj::TKindList::Domains, "D", "");
    objs.LinkDependency(&proc, &table, "A", 0, 0);
    ASSERT_EQ(proc.UseOf.size(), 1u);
    EXPECT_EQ(proc.UseOf[0]->DependObj, a);
    // The table has no such field, so the whole link is dropped; it does not fall back to a link
    // to the table itself.
    objs.LinkDependency(&proc, &table, "MISSING", 0, 0);
    EXPECT_EQ(proc.UseOf.size(), 1u);
    // Here the field name belongs to the first object, the one that uses the other. Both the table
    // and its field A get a link, so the domain is used in two places.
    objs.LinkDependency(&table, &domain, "A", 0, 0);  // table and its field both use D
    ASSERT_EQ(table.UseOf.size(), 1u);
    EXPECT_EQ(table.UseOf[0]->DependObj, &domain);
    ASSERT_EQ(a->UseOf.size(), 1u);
    EXPECT_EQ(a->UseOf[0]->DependObj, &domain);
    EXPECT_EQ(domain.UseIn.size(), 2u);
}

TEST(ObjsRareTexts, EachTextIsKeptApartFromTheOthers) {
    using Getter = const std::string& (TDbObj::*)() const;
    using Setter = void (TDbObj::*)(std::string);
    // Pairs each getter with its setter. The loops below write one text and read all five, so a
    // setter that stored into the place of another text would show up twice: where it wrote and
    // where it did not.
    const struct {
        Getter get;
        Setter set;
    } texts[] = {
        {&TDbObj::GetDescription, &TDbObj::SetDescription},
        {&TDbObj::GetCompareText, &TDbObj::SetCompareText},
        {&TDbObj::GetSchemaName, &TDbObj::SetSchemaNameAsIs},
        {&TDbObj::GetFallbackName, &TDbObj::SetFallbackName},
        {&TDbObj::GetOwnerName, &TDbObj::SetOwnerName},
    };
    for (const auto& written : texts) {
        // A new table for each round starts with all texts empty, so nothing written in an earlier
        // round can hide a mix-up.
        TObjs objs;
        Table table(&objs, "T");
        (table.*written.set)("text");
        for (const auto& other : texts)
            EXPECT_EQ((table.*other.get)(), &other == &written ? "text" : "");
        (table.*written.set)("");
        EXPECT_EQ((table.*written.get)(), "");
    }
}

TEST(ObjsRareTexts, PreparedBodyTextOutlivesAChangedComparisonText) {
    TObjs objs;
    std::unique_ptr<TDbObj> owned = std::make_unique<Procedure>(&objs, "P");
    TDbObj* proc = owned.get();
    ASSERT_TRUE(objs.AddObject(owned, true));
    // Keeps the text as a copy, so the later checks compare with what the procedure gave before
    // anything was changed.
    const std::string made = proc->CreateSQL();
    objs.PrepareTexts();
    EXPECT_EQ(proc->GetCompareText(), made);
    EXPECT_EQ(proc->BodyText(), made);
    proc->SetCompareText("CREATE PROCEDURE P AS\r\nBEGIN END");  // as a pass does
    EXPECT_EQ(proc->GetCompareText(), "CREATE PROCEDURE P AS\r\nBEGIN END");
    EXPECT_EQ(proc->BodyText(), made);
    // Changing the source after the first preparation shows that PrepareTexts builds both texts
    // again and keeps neither the old body nor the comparison text set by hand.
    proc->Source = "BEGIN SUSPEND; END";
    objs.PrepareTexts();  // a second comparison prepares anew
    EXPECT_EQ(proc->BodyText(), proc->CreateSQL());
    EXPECT_EQ(proc->GetCompareText(), proc->CreateSQL());
}

TEST(ObjsLinks, ALinkNamesTheObjectAsItIsNamedNow) {
    TObjs objs;
    View view(&objs, "V");
    Table table(&objs, "T");
    objs.LinkDependency(&view, &table, {}, 1, 2);
    ASSERT_EQ(view.UseOf.size(), 1u);
    // The field is written directly, so nothing tells the link about the rename. It can give the
    // new name only by asking the object it points to, and not from a name stored when it was
    // made.
    table.ObjName = "T2";  // a rename after the link was made
    EXPECT_EQ(view.UseOf[0]->LinkedName(), "T2");
    EXPECT_EQ(table.UseIn[0]->LinkedName(), "V");
    EXPECT_EQ(view.UseOf[0]->DisplayName(), table.DisplayName());
}

}  // namespace
