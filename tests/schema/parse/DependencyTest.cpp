// The dependency links the parser records: column references through the
// select contexts, names of other objects, and grants.
#include <gtest/gtest.h>

#include <algorithm>

#include "schema/model/DBStructure.h"
#include "schema/model/DependObj.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/IdxData.h"
#include "schema/objects/RolData.h"
#include "schema/objects/TblData.h"
#include "schema/parse/IbExParser.h"
#include "tests/schema/model/TestKinds.h"
#include "tests/schema/parse/ParserTestSupport.h"
#include "tests/support/ListedObject.h"

namespace {

using namespace parsetest;
using K = TDbObject;
using L = TDbObj::TKindList;

// Fills a structure by hand or from a short script, runs the parser's linking methods on it and
// reads the result from the UseOf lists. The fixture puts table T with field A, view V with field
// B, procedure P and generator G into one container, which the parser reaches through Objs.
// LinkColumn and LinkDepend are called for one name at a time, while LinkDependencies works
// through a filled container, so it has to come after the objects are added. The checks on UseOf
// mostly compare the order of the links as well as their targets.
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
        // The plain pointers are taken now because the moves below leave table and view null. They
        // stay usable only while the objects live in the container.
        t = table.get();
        v = view.get();
        p = owner.get();
        // AddObject takes a reference to a unique_ptr of the base type, to which a pointer to the
        // derived kind cannot bind, hence the extra variables.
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

    // Members are destroyed in reverse order, so the parser goes before the structure whose
    // container it points to.
    TDBStructure structure;
    TObjs* objs = nullptr;
    TIbParser parser;
    TDbObj* t = nullptr;
    TDbObj* v = nullptr;
    TDbObj* p = nullptr;
};

TEST_F(Dependencies, ColumnsThroughTheSelectContexts) {
    auto ctx = std::make_unique<TSelectContext>();
    // Tables and Aliases run in parallel: T is known as X, and V has no alias.
    ctx->Tables = {"T", "V"};
    ctx->Aliases = {"X", ""};
    ctx->RelationsKnown = true;
    parser.SelectContexts.push_back(std::move(ctx));
    // X leads to T, giving T.A. The bare B is looked for among the relations of the select and
    // found in V, giving V.B. NOWHERE is a field of neither, and UNKNOWN is no alias here, so the
    // last two calls add nothing even though T has an A.
    parser.LinkColumn(p, "X", "A");
    parser.LinkColumn(p, "", "B");
    parser.LinkColumn(p, "", "NOWHERE");
    parser.LinkColumn(p, "UNKNOWN", "A");
    EXPECT_EQ(Links(), (std::vector<std::string>{"T.A", "V.B"}));
    // The star links the relations themselves, not their columns, and the new links follow the two
    // already there.
    parser.LinkColumn(p, "", "*");
    EXPECT_EQ(Links(), (std::vector<std::string>{"T.A", "V.B", "T", "V"}));
}

TEST_F(Dependencies, OutsideASelectANameIsAGenerator) {
    parser.LocalNames = {"LOCAL_G"};
    parser.LinkColumn(p, "", "G");
    // T exists, but as a table, and with no select context open it gives no link.
    parser.LinkColumn(p, "", "T");
    EXPECT_EQ(Links(), std::vector<std::string>{"G"});
    auto pending = std::make_unique<TSelectContext>();  // relations not read yet
    parser.SelectContexts.push_back(std::move(pending));
    // P already has its link to G, so the list must still hold exactly one entry after this call.
    parser.LinkColumn(p, "", "G");
    EXPECT_EQ(Links(), std::vector<std::string>{"G"});
}

TEST_F(Dependencies, LinkDependFollowsTheKindOrderAndSkipsSystemNames) {
    // The kinds are tried in the order given: there is no table V, so the search goes on to the
    // views and finds it.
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
    // Taken before the move below empties grant; the checks read the links through it.
    TDbObj* g = grant.get();
    std::unique_ptr<TDbObj> owned = std::move(grant);
    ASSERT_TRUE(objs->AddGrant(owned));
    parser.LinkDependencies();
    // Stops the test if a link is missing, as the indexed reads below would run past the end. The
    // object of the grant comes first, its grantee second.
    ASSERT_EQ(g->UseOf.size(), 2u);
    EXPECT_EQ(g->UseOf[0]->DependObj, t);
    EXPECT_EQ(g->UseOf[1]->DependObj, p);
}

// On the servers with schemas an index or constraint finds its table under
// its own schema (the referenced one's for a foreign key that names it),
// on ASA under its owner; a database user depends on its login.
TEST(LinkDependencies, TablesAreFoundUnderSchemaOrOwnerAndUsersUnderTheirLogin) {
    using D = TDatabaseType;
    // Each database type gets a fresh structure and parser, so no links carry over from one round
    // to the next.
    for (D type : {D::dbOracle, D::dbMSSQL, D::dbPostgreSQL, D::dbSybaseASA, D::dbSybaseASE}) {
        SCOPED_TRACE(static_cast<int>(type));
        TDBStructure structure;
        structure.SetDatabaseType(type);
        TObjs& objs = *structure.Objs();
        // The one name serves as both schema and owner, so the same data suits the types that
        // search by schema and the one that searches by owner.
        auto table = [&](const char* schema, const char* name) {
            return testsupport::AddListed<TTblData>(objs, [&](TTblData& t) {
                t.ObjName = name;
                t.SetSchemaName(schema);
                t.SetOwnerName(schema);
                t.AddField("ID");
            });
        };
        // ASE keys its tables by name alone; elsewhere tables of the same
        // name in another schema are not the ones meant.
        const bool ase = type == D::dbSybaseASE;
        const bool asa = type == D::dbSybaseASA;
        // A decoy added before the right table: a search by bare name could stop at it, and the
        // expected pointers below would then differ.
        if (!ase)
            table("OTHER", "ITEMS");
        TTblData* items = table("SALES", "ITEMS");
        TTblData* codes = table("REF", "CODES");
        // ASA looks the referenced table up under the constraint's owner.
        TTblData* ownCodes = ase ? codes : table("SALES", "CODES");
        TIdxData* index = testsupport::AddListed<TIdxData>(objs, [](TIdxData& i) {
            i.ObjName = "IX_ITEMS";
            i.SetSchemaName("SALES");
            i.SetOwnerName("SALES");
            i.TableName = "ITEMS";
            i.AddSegment("ID");
        });
        TCtrData* key = testsupport::AddListed<TCtrData>(objs, [&](TCtrData& c) {
            c.ObjName = "FK_ITEMS";
            c.SetSchemaName("SALES");
            c.SetOwnerName("SALES");
            c.TableName = "ITEMS";
            c.RefTableName = "CODES";
            // Differs from the constraint's own schema, so a search that ignored it would end at
            // SALES.CODES instead of REF.CODES.
            c.RefSchemaName = "REF";
            c.Fields = {"ID"};
            c.RefFields = {"ID"};
        });
        auto role = [&](const char* name, std::uint8_t kind, const char* login) {
            return testsupport::AddListed<TRolData>(objs, [&](TRolData& r) {
                r.ObjName = name;
                r.RoleKind = kind;
                r.LoginName = login;
            });
        };
        TRolData* login = role("CLERK_LOGIN", 1, "");
        // Names the role above in LoginName, which is the only tie between the two.
        TRolData* user = role("CLERK", 2, "CLERK_LOGIN");

        TIbParser parser;
        parser.Objs = &objs;
        parser.LinkDependencies();

        // Replaces a column by its table, so that links can be compared with the table pointers
        // alone.
        auto uses = [](const TDbObj* obj) {
            std::vector<const TDbObj*> out;
            for (const auto& link : obj->UseOf)
                out.push_back(link->DependObj->OwnerObj() ? link->DependObj->OwnerObj()
                                                          : link->DependObj);
            return out;
        };
        // The table and its column ID both come out as items, hence the same pointer twice.
        EXPECT_EQ(uses(index), (std::vector<const TDbObj*>{items, items}));
        const TDbObj* referenced = asa ? ownCodes : codes;
        // The same doubling for both ends of the key: ITEMS with its ID, then the referenced table
        // with its ID.
        EXPECT_EQ(uses(key), (std::vector<const TDbObj*>{items, items, referenced, referenced}));
        // Only these two types link a user to its login; for the other three the list must stay
        // empty although LoginName is set.
        const bool users = type == D::dbMSSQL || type == D::dbSybaseASE;
        EXPECT_EQ(uses(user),
                  users ? std::vector<const TDbObj*>{login} : std::vector<const TDbObj*>{});
    }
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
    // Keeps only the links to domains and sorts them, so the order in which they were made does
    // not matter. The view must exist, as the result of FindView is used unchecked.
    auto domainsOf = [&](const std::string& view) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& link : structure.Objs()->FindView(view)->UseOf)
            if (link->DependObj->ObjType == K::dboDomain)
                out.emplace_back(link->DependObj->ObjName, link->FieldName);
        std::sort(out.begin(), out.end());
        return out;
    };
    using Uses = std::vector<std::pair<std::string, std::string>>;
    // V reads only ID, which has no domain, yet both domains of T appear, with no field name in
    // the link. D_OTHER belongs to U, which V does not read, and stays out.
    EXPECT_EQ(domainsOf("V"), (Uses{{"D_CODE", ""}, {"D_NAME", ""}}));
    // W reads V and not T itself, so the domains of T do not reach it.
    EXPECT_EQ(domainsOf("W"), Uses{});
}

// A parser that read into no container has nothing to link.
TEST(ViewDependencies, WithoutAContainerNothingIsLinked) {
    TIbExParser parser;
    parser.OnErrorMessage = [](TObject*, const std::string&) {};
    // Objs was not set on this parser, so the call has to return without reporting anything.
    parser.LinkDependencies();
    EXPECT_EQ(parser.Messages.Count(), 0u);
}

}  // namespace
