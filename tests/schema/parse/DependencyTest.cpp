// The dependency links the parser records: column references through the
// select contexts, names of other objects, and grants.
#include <gtest/gtest.h>

#include <algorithm>

#include "schema/model/DBStructure.h"
#include "schema/model/DependObj.h"
#include "schema/model/TextHelpers.h"
#include "schema/parse/IbExParser.h"
#include "tests/schema/model/TestKinds.h"
#include "tests/schema/parse/ParserTestSupport.h"

namespace {

using namespace parsetest;
using K = TDbObject;
using L = TDbObj::TKindList;

class Dependencies : public ::testing::Test {
  protected:
    Dependencies() {
        objs = structure.Objs();
        parser.Objs = objs;
        auto table = std::make_unique<testkinds::Table>(objs, "T");
        table->AddField("A");
        auto view = std::make_unique<testkinds::View>(objs, "V");
        view->AddField("B");
        std::unique_ptr<TDbObj> owner = std::make_unique<testkinds::Procedure>(objs, "P");
        std::unique_ptr<TDbObj> generator =
            std::make_unique<testkinds::Simple>(objs, K::dboGenerator, L::Generators, "G", "");
        t = table.get();
        v = view.get();
        p = owner.get();
        std::unique_ptr<TDbObj> t1 = std::move(table);
        std::unique_ptr<TDbObj> v1 = std::move(view);
        for (auto* o : {&t1, &v1, &owner, &generator})
            objs->AddObject(*o, true);
    }
    // "relation" or "relation.part" of each link of P, in order.
    std::vector<std::string> Links() const {
        std::vector<std::string> out;
        for (const auto& link : p->UseOf) {
            const TDbObj* used = link->DependObj;
            out.push_back(used->OwnerObj() ? used->OwnerObj()->ObjName + "." + used->ObjName
                                           : used->ObjName);
        }
        return out;
    }

    TDBStructure structure;
    TObjs* objs = nullptr;
    TIbParser parser;
    TDbObj* t = nullptr;
    TDbObj* v = nullptr;
    TDbObj* p = nullptr;
};

TEST_F(Dependencies, ColumnsThroughTheSelectContexts) {
    auto ctx = std::make_unique<TSelectContext>();
    ctx->Tables = {"T", "V"};
    ctx->Aliases = {"X", ""};
    ctx->RelationsKnown = true;
    parser.SelectContexts.push_back(std::move(ctx));
    parser.LinkColumn(p, "X", "A");
    parser.LinkColumn(p, "", "B");
    parser.LinkColumn(p, "", "NOWHERE");
    parser.LinkColumn(p, "UNKNOWN", "A");
    EXPECT_EQ(Links(), (std::vector<std::string>{"T.A", "V.B"}));
    parser.LinkColumn(p, "", "*");
    EXPECT_EQ(Links(), (std::vector<std::string>{"T.A", "V.B", "T", "V"}));
}

TEST_F(Dependencies, OutsideASelectANameIsAGenerator) {
    parser.LocalNames = {"LOCAL_G"};
    parser.LinkColumn(p, "", "G");
    parser.LinkColumn(p, "", "T");
    EXPECT_EQ(Links(), std::vector<std::string>{"G"});
    auto pending = std::make_unique<TSelectContext>();  // relations not read yet
    parser.SelectContexts.push_back(std::move(pending));
    parser.LinkColumn(p, "", "G");
    EXPECT_EQ(Links(), std::vector<std::string>{"G"});
}

TEST_F(Dependencies, LinkDependFollowsTheKindOrderAndSkipsSystemNames) {
    parser.LinkDepend(p, "V", {K::dboTable, K::dboView});
    parser.LinkDepend(p, "RDB$DATABASE", {K::dboTable});
    parser.LinkDepend(p, "P", {K::dboProcedure});  // never itself
    parser.LinkDepend(p, "V", {K::dboView});       // once
    EXPECT_EQ(Links(), std::vector<std::string>{"V"});
}

TEST_F(Dependencies, GrantsDependOnTheirObjectAndObjectGrantee) {
    auto grant = std::make_unique<testkinds::Grant>(objs);
    grant->ObjectName = "T";
    grant->ObjectKind = K::dboTable;
    grant->Grantee = "P";
    grant->GranteeKind = K::dboProcedure;
    grant->Privileges.set(4);
    TDbObj* g = grant.get();
    std::unique_ptr<TDbObj> owned = std::move(grant);
    ASSERT_TRUE(objs->AddGrant(owned));
    parser.LinkDependencies();
    ASSERT_EQ(g->UseOf.size(), 2u);
    EXPECT_EQ(g->UseOf[0]->DependObj, t);
    EXPECT_EQ(g->UseOf[1]->DependObj, p);
}

// A view reading a table rests on the domains of that table's fields, also
// those of the columns it does not read; a view read by another passes none.
TEST(ViewDependencies, AViewOnATableDependsOnTheDomainsOfItsFields) {
    TDBStructure structure;
    structure.SetDatabaseType(TDatabaseType::dbInterBase);
    TIbExParser parser;
    parser.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    parser.OnErrorMessage = [](TObject*, const std::string&) {};
    parser.ParseScript(TextToLines("SET SQL DIALECT 3;\n"
                                   "CREATE DOMAIN D_NAME VARCHAR(20);\n"
                                   "CREATE DOMAIN D_CODE INTEGER;\n"
                                   "CREATE DOMAIN D_OTHER SMALLINT;\n"
                                   "CREATE TABLE T (ID INTEGER, NAME D_NAME, CODE D_CODE);\n"
                                   "CREATE TABLE U (X D_OTHER);\n"
                                   "CREATE VIEW V AS SELECT ID FROM T;\n"
                                   "CREATE VIEW W AS SELECT ID FROM V;\n"),
                       structure.Objs());
    parser.LinkDependencies();
    for (std::size_t i = 0; i < parser.Messages.Count(); ++i)
        ADD_FAILURE() << parser.Messages.Items(i).Text;
    auto domainsOf = [&](const std::string& view) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& link : structure.Objs()->FindView(view)->UseOf)
            if (link->DependObj->ObjType == K::dboDomain)
                out.emplace_back(link->DependObj->ObjName, link->FieldName);
        std::sort(out.begin(), out.end());
        return out;
    };
    using Uses = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(domainsOf("V"), (Uses{{"D_CODE", ""}, {"D_NAME", ""}}));
    EXPECT_EQ(domainsOf("W"), Uses{});
}

// A parser that read into no container has nothing to link.
TEST(ViewDependencies, WithoutAContainerNothingIsLinked) {
    TIbExParser parser;
    parser.OnErrorMessage = [](TObject*, const std::string&) {};
    parser.LinkDependencies();
    EXPECT_EQ(parser.Messages.Count(), 0u);
}

}  // namespace
