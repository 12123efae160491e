/*
 * Checks the CREATE and DROP texts of packages and the statements that the package passes write
 * for a master and a target built in memory. A package is a header and a body kept as separate
 * texts, and much of the testing is about which of the two gets written. The passes need Prepare
 * first. They may run on their own, or after CreatePackageHeaders, which writes the headers early
 * and leaves the bodies to the later passes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "schema/objects/CompareContext.h"
#include "schema/objects/PkgData.h"
#include "tests/schema/objects/TrgGntPkgContext.h"

namespace dbc {
namespace {

using trggntpkg::TestComparer;

// Header and body texts begin after the AS of the CREATE statement, which the package adds itself.
// Body and OtherBody differ only in the value returned, 1 against 2, so swapping them changes the
// body and leaves the header alone.
const char* Header = "BEGIN\r\n  FUNCTION F RETURNS INTEGER;\r\nEND";
const char* Body = "BEGIN\r\n  FUNCTION F RETURNS INTEGER AS BEGIN RETURN 1; END\r\nEND";
const char* OtherBody = "BEGIN\r\n  FUNCTION F RETURNS INTEGER AS BEGIN RETURN 2; END\r\nEND";

// Lists a package and returns a plain pointer to it. The container owns the package after
// AddObject, so the pointer must not be deleted and lasts only as long as the container keeps the
// object.
TPkgData* AddPackage(TObjs& objs, const std::string& name, const std::string& header,
                     const std::string& body) {
    auto package = std::make_unique<TPkgData>(&objs);
    TPkgData* raw = package.get();
    raw->ObjName = name;
    raw->Header = header;
    raw->Source = body;
    // AddObject works on a pointer to the base type, so the package is first moved into a variable
    // of that type.
    std::unique_ptr<TDbObj> obj = std::move(package);
    EXPECT_TRUE(objs.AddObject(obj, true));
    return raw;
}

TEST(PkgDataTest, FirebirdTextsGolden) {
    // Firebird forms whatever version the container names: Firebird has no
    // CREATE OR REPLACE PACKAGE.
    for (auto version :
         {TIBSQLServerVersionType::st_Firebird_30, TIBSQLServerVersionType::st_Firebird_25}) {
        TestComparer c(version);
        TPkgData* package = AddPackage(c.Master, "PK", Header, Body);
        EXPECT_EQ(package->HeaderSQL(),
                  "CREATE OR ALTER PACKAGE PK\r\n    AS\r\nBEGIN\r\n  FUNCTION F RETURNS "
                  "INTEGER;\r\nEND");
        EXPECT_EQ(package->BodySQL(), std::string("RECREATE PACKAGE BODY PK\r\n    AS\r\n") + Body);
        // Header and body are two statements, so CREATE puts a ^ line between them; a semicolon
        // would not do, as both texts contain semicolons.
        EXPECT_EQ(package->CreateSQL(),
                  package->HeaderSQL() + "\r\n^\r\n\r\n" + package->BodySQL());
        EXPECT_EQ(package->DropStatement(), "DROP PACKAGE PK");
    }
    TestComparer c;
    // A blank and lower-case letters force quotes around the name. The empty body leaves only the
    // header, with no ^ after it.
    TPkgData* quoted = AddPackage(c.Master, "Pk lower", Header, "");
    EXPECT_EQ(quoted->CreateSQL(),
              std::string("CREATE OR ALTER PACKAGE \"Pk lower\"\r\n    AS\r\n") + Header);
    EXPECT_EQ(quoted->DropStatement(), "DROP PACKAGE \"Pk lower\"");
}

TEST(PkgDataTest, OracleTexts) {
    TObjs objs;
    objs.SetDatabaseType(TDatabaseType::dbOracle);
    // For Oracle both texts bring their own AS, and a line with / parts the header from the body.
    TPkgData* package = AddPackage(objs, "PK", "AS X NUMBER; END;", "AS BEGIN NULL; END;");
    EXPECT_EQ(package->CreateSQL(),
              "CREATE OR REPLACE PACKAGE PK\r\nAS X NUMBER; END;\r\n/\r\n\r\n"
              "CREATE OR REPLACE PACKAGE BODY PK\r\nAS BEGIN NULL; END;");
}

TEST(PkgDataTest, PassesAreRegisteredUnderTheirNames) {
    TPassRegistry registry;
    RegisterObjectPasses(registry);
    for (const char* name : {"DropPackages", "AlterPackages", "CreatePackages"})
        EXPECT_NE(registry.Find(name), nullptr) << name;
}

// Runs the three passes in the order drop, alter, create, called as functions instead of through
// the registry.
void RunPackagePasses(TestComparer& c) {
    c.Prepare();
    DropPackages(c);
    AlterPackages(c);
    CreatePackages(c);
}

TEST(PkgDataTest, PackagesCreatedDroppedAndRewritten) {
    TestComparer c;
    // NEW_PK and HEAD_ONLY exist only in the master and are to be created, the second without a
    // body statement. OLD_PK exists only in the target and is to be dropped.
    AddPackage(c.Master, "NEW_PK", Header, Body);
    AddPackage(c.Master, "HEAD_ONLY", Header, "");
    AddPackage(c.Target, "OLD_PK", Header, Body);
    // The header changes: header and body are written.
    AddPackage(c.Master, "PK_H",
               "BEGIN\r\n  FUNCTION F RETURNS INTEGER;\r\n  FUNCTION G RETURNS "
               "INTEGER;\r\nEND",
               Body);
    AddPackage(c.Target, "PK_H", Header, Body);
    // The body alone changes.
    AddPackage(c.Master, "PK_B", Header, OtherBody);
    AddPackage(c.Target, "PK_B", Header, Body);
    // The body goes.
    AddPackage(c.Master, "PK_NOBODY", Header, "");
    AddPackage(c.Target, "PK_NOBODY", Header, Body);
    // Texts as the server keeps them, trimmed: no change.
    AddPackage(c.Master, "PK_SAME", std::string(Header) + "\r\n", std::string(Body) + " \r\n");
    AddPackage(c.Target, "PK_SAME", Header, Body);
    RunPackagePasses(c);

    TPkgData* h = static_cast<TPkgData*>(c.Master.FindPackage("PK_H"));
    TPkgData* b = static_cast<TPkgData*>(c.Master.FindPackage("PK_B"));
    TPkgData* created = static_cast<TPkgData*>(c.Master.FindPackage("NEW_PK"));
    TPkgData* headOnly = static_cast<TPkgData*>(c.Master.FindPackage("HEAD_ONLY"));
    // Each pass that writes something frames it with a title comment and an empty one. Within a
    // pass the packages come in name order, not in the order added: PK_B before PK_H, HEAD_ONLY
    // before NEW_PK. PK_SAME must not appear at all. Dropping only the body belongs to the alter
    // pass, yet it is recorded as a drop.
    std::vector<std::pair<TDbOperation, std::string>> want = {
        {TDbOperation::odbComment, "/* Drop package... */"},
        {TDbOperation::odbDrop, "DROP PACKAGE OLD_PK"},
        {TDbOperation::odbComment, ""},
        {TDbOperation::odbComment, "/* Alter package... */"},
        {TDbOperation::odbAlter, b->BodySQL()},
        {TDbOperation::odbAlter, h->HeaderSQL()},
        {TDbOperation::odbAlter, h->BodySQL()},
        {TDbOperation::odbDrop, "DROP PACKAGE BODY PK_NOBODY"},
        {TDbOperation::odbComment, ""},
        {TDbOperation::odbComment, "/* Create package... */"},
        {TDbOperation::odbCreate, headOnly->HeaderSQL()},
        {TDbOperation::odbCreate, created->HeaderSQL()},
        {TDbOperation::odbCreate, created->BodySQL()},
        {TDbOperation::odbComment, ""},
    };
    EXPECT_EQ(c.All(), want);
    // Only creations and alterations are checked for the package type; drops and comments are
    // passed over.
    for (int i = 0; i < c.Exec.Count(); ++i) {
        const TStatement* st = c.Exec.Statements(i);
        if (st->Operation == TDbOperation::odbCreate || st->Operation == TDbOperation::odbAlter) {
            EXPECT_EQ(st->StatType, TStatType::stPackage);
        }
    }
}

// With the header pass run first, headers come early and the later passes
// write only the bodies; nothing is written twice.
TEST(PkgDataTest, HeadersFirstThenBodies) {
    TestComparer c;
    TPkgData* created = AddPackage(c.Master, "NEW_PK", Header, Body);
    AddPackage(c.Master, "HEAD_ONLY", Header, "");
    TPkgData* changed = AddPackage(c.Master, "PK_H", std::string(Header) + " ", OtherBody);
    // Replaces the header given above, so PK_H now differs from the target in both header and
    // body.
    changed->Header = "BEGIN\r\n  FUNCTION G RETURNS INTEGER;\r\nEND";
    AddPackage(c.Target, "PK_H", Header, Body);
    TPkgData* headOnly = static_cast<TPkgData*>(c.Master.FindPackage("HEAD_ONLY"));
    c.Prepare();
    // Writes new headers under the create title and changed ones under the alter title, before any
    // body.
    CreatePackageHeaders(c);
    const int early = c.Exec.Count();
    DropPackages(c);
    AlterPackages(c);
    CreatePackages(c);
    // HEAD_ONLY is finished after the header pass, so the last create block holds just the body of
    // NEW_PK.
    std::vector<std::pair<TDbOperation, std::string>> want = {
        {TDbOperation::odbComment, "/* Create package... */"},
        {TDbOperation::odbCreate, headOnly->HeaderSQL()},
        {TDbOperation::odbCreate, created->HeaderSQL()},
        {TDbOperation::odbComment, ""},
        {TDbOperation::odbComment, "/* Alter package... */"},
        {TDbOperation::odbAlter, changed->HeaderSQL()},
        {TDbOperation::odbComment, ""},
        {TDbOperation::odbComment, "/* Alter package... */"},
        {TDbOperation::odbAlter, changed->BodySQL()},
        {TDbOperation::odbComment, ""},
        {TDbOperation::odbComment, "/* Create package... */"},
        {TDbOperation::odbCreate, created->BodySQL()},
        {TDbOperation::odbComment, ""},
    };
    // The create block has a title, two headers and an empty comment, the alter block a title, one
    // header and an empty comment: 4 + 3 = 7.
    EXPECT_EQ(early, 7);
    EXPECT_EQ(c.All(), want);
    // A second comparison of the same structures starts afresh.
    EXPECT_FALSE(created->HeaderWritten);
}

}  // namespace
}  // namespace dbc
