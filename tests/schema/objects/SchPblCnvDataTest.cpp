/*
 * Checks the SQL written for schemas, publications and conversions on several servers. A test
 * builds a comparer for one server type, adds objects in memory to its Master side, its Target
 * side or both, and then reads the text off an object or runs named passes and compares what they
 * wrote. The single-object tests cover quoting, owners and optional clauses, while the pass tests
 * give the two sides equal, differing and one-sided objects. Master is the wanted state: an object
 * found only there is created, one found only in Target is dropped.
 */
#include <gtest/gtest.h>

#include "schema/objects/CnvData.h"
#include "schema/objects/PblData.h"
#include "schema/objects/SchData.h"
#include "schema/objects/TblData.h"
#include "tests/schema/objects/OtherKindsContext.h"

namespace otherkinds {
namespace {

using D = TDatabaseType;

// One server and schema name with the two texts expected for it. An empty Owner stands for a
// schema without an owner.
struct SchemaTextCase {
    D Type;
    const char* Name;
    const char* Owner;
    const char* Create;
    const char* Drop;
};

TEST(SchDataTest, CreateAndDropTextsByServer) {
    // The rows show how the server type changes the same input. PostgreSQL keeps the mixed case of
    // Sales by quoting it, MSSQL writes it as SALES, and DB2 leaves its owner ADM out of the text.
    // A]B needs brackets under MSSQL, and its own closing bracket is doubled: [A]]B].
    const SchemaTextCase cases[] = {
        {D::dbPostgreSQL, "Sales", "", "CREATE SCHEMA \"Sales\"", "DROP SCHEMA \"Sales\""},
        {D::dbOracle, "SALES", "", "CREATE SCHEMA SALES", "DROP SCHEMA SALES"},
        {D::dbDB2, "SALES", "ADM", "CREATE SCHEMA SALES", "DROP SCHEMA SALES"},
        // MSSQL names the owner when it is another principal.
        {D::dbMSSQL, "Sales", "adm", "CREATE SCHEMA SALES AUTHORIZATION adm", "DROP SCHEMA SALES"},
        {D::dbMSSQL, "SALES", "SALES", "CREATE SCHEMA SALES", "DROP SCHEMA SALES"},
        {D::dbMSSQL, "SALES", "", "CREATE SCHEMA SALES", "DROP SCHEMA SALES"},
        {D::dbMSSQL, "A]B", "", "CREATE SCHEMA [A]]B]", "DROP SCHEMA [A]]B]"},
    };
    for (const auto& c : cases) {
        OtherKindsComparer comparer(c.Type);
        auto* schema = comparer.Add<TSchData>(comparer.Master, c.Name, "",
                                              [&](TSchData& s) { s.SetOwnerName(c.Owner); });
        // ASSERT leaves the whole test on a null pointer, so the lines below can use schema
        // without a check; the remaining rows are then not run.
        ASSERT_NE(schema, nullptr);
        EXPECT_EQ(schema->CreateSQL(), c.Create) << c.Name;
        EXPECT_EQ(schema->DropStatement(), c.Drop) << c.Name;
    }
}

// Master and target of one server: "kept" on both sides with another
// description, "fresh" only in the master, "stale" only in the target, and
// the server's own schema on both sides but in neither's script.
struct SchemaPassCase {
    D Type;
    const char* ServerSchema;  // "public", or the MSSQL fallback name
    const char* Script;
};

TEST(SchDataTest, PassesCreateDescribeAndDropAllButTheServersOwn) {
    // The scripts also fix how statements are separated: semicolons for PostgreSQL, GO lines for
    // MSSQL. The changed description becomes COMMENT ON in the first and a call of
    // sp_addextendedproperty in the second.
    const SchemaPassCase cases[] = {
        {D::dbPostgreSQL, "public",
         "CREATE SCHEMA fresh;\r\nCOMMENT ON SCHEMA kept IS 'new words';\r\n"
         "DROP SCHEMA stale;\r\n"},
        {D::dbMSSQL, "DBO",
         "CREATE SCHEMA FRESH\r\nGO\r\n"
         "exec sys.sp_addextendedproperty @name=N'MS_Description', @value=N'new words', "
         "@level0type=N'SCHEMA', @level0name=N'KEPT'\r\nGO\r\n"
         "DROP SCHEMA STALE\r\nGO\r\n"},
    };
    for (const auto& c : cases) {
        OtherKindsComparer comparer(c.Type);
        // MSSQL 2000 has no extended properties for schemas to describe.
        for (TObjs* side : {&comparer.Master, &comparer.Target})
            side->MSSQLServerOptions.SQLServerVersion = TMSSQLServerVersionType::st_MSSQL2008;
        // Every schema gets the same fallback name, so it equals the schema's own name just for
        // the server's one.
        auto schema = [&](TObjs& side, const char* name, const char* description) {
            comparer.Add<TSchData>(side, name, "", [&](TSchData& s) {
                s.SetDescription(description);
                s.SetFallbackName(c.ServerSchema);
            });
        };
        // The two descriptions differ on purpose: a pass that failed to leave out the server's own
        // schema would write a description statement and break the comparison.
        for (TObjs* side : {&comparer.Master, &comparer.Target})
            schema(*side, c.ServerSchema, side == &comparer.Master ? "ours" : "theirs");
        schema(comparer.Master, "kept", "new words");
        schema(comparer.Target, "kept", "old words");
        schema(comparer.Master, "fresh", "");
        schema(comparer.Target, "stale", "");
        // The whole script is compared, so an extra statement fails the test as surely as a
        // missing one.
        EXPECT_EQ(comparer.ScriptOf("CreateSchemas", "AlterSchemas", "DropSchemas"), c.Script)
            << static_cast<int>(c.Type);
    }
}

TEST(SchDataTest, ServersWithoutSchemasGetNoStatements) {
    for (D type : {D::dbInterBase, D::dbMySQL, D::dbSybaseASA, D::dbSybaseASE}) {
        OtherKindsComparer comparer(type);
        // With one schema on each side alone, both the create and the drop pass have a candidate,
        // and the zero count below proves that they held back.
        comparer.Add<TSchData>(comparer.Master, "FRESH");
        comparer.Add<TSchData>(comparer.Target, "STALE");
        // This test counts statements instead of reading a script, so it prepares the comparer
        // itself before it runs the passes.
        comparer.Prepare();
        comparer.Run({"CreateSchemas", "AlterSchemas", "DropSchemas"});
        EXPECT_EQ(comparer.Exec.Count(), 0) << static_cast<int>(type);
    }
}

// Adds a publication owned by DBA to one side of the comparer and returns it for further checks.
// The side must belong to the same comparer.
TPblData& Publication(OtherKindsComparer& c, TObjs& side, const std::string& name,
                      std::vector<TPblArtData> articles) {
    TPblData* publication = c.Add<TPblData>(side, name, "", [&](TPblData& p) {
        p.SetOwnerName("DBA");
        // The list is moved out of the parameter, so this callback can fill one publication; a
        // second call could not count on finding the articles.
        p.Articles = std::move(articles);
    });
    // A function that returns a reference can't use ASSERT, which needs a void return, so a null
    // result is raised as an exception and fails the calling test.
    if (!publication)
        throw std::runtime_error("publication not listed");
    return *publication;
}

TEST(PblDataTest, CreateTextListsTheArticlesAndTheirColumns) {
    OtherKindsComparer c(D::dbSybaseASA);
    // An article holds an owner, a table and its columns. An empty column list gives the bare
    // table name, as for ORDERS, while ITEMS is followed by (ID, QTY).
    auto& both = Publication(c, c.Master, "Orders",
                             {{"DBA", "ORDERS", {}}, {"DBA", "ITEMS", {"ID", "QTY"}}});
    EXPECT_EQ(both.CreateSQL(),
              "CREATE PUBLICATION DBA.Orders (\r\n"
              "    TABLE DBA.ORDERS, \r\n"
              "    TABLE DBA.ITEMS(ID, QTY)\r\n"
              ")");
    EXPECT_EQ(both.DropStatement(), "DROP PUBLICATION DBA.Orders");
    // Without an owner the table gets no prefix, and a single article gets no comma. The
    // publication still carries DBA.
    auto& one = Publication(c, c.Master, "One", {{"", "ITEMS", {"ID"}}});
    EXPECT_EQ(one.CreateSQL(), "CREATE PUBLICATION DBA.One (\r\n    TABLE ITEMS(ID)\r\n)");
}

TEST(PblDataTest, PassesDropAlterAndCreateInThatOrder) {
    OtherKindsComparer c(D::dbSybaseASA);
    // Both sides get the table the articles name, so it is no difference between them.
    for (TObjs* side : {&c.Master, &c.Target}) {
        auto& items = c.Add<TTblData>(*side, "ITEMS");
        items.AddField("ID")->DataType = dtInteger;
        items.AddField("QTY")->DataType = dtInteger;
    }
    // Four cases by name: Same is equal on both sides, Changed gains the column QTY, Fresh is in
    // the master alone and Stale in the target alone.
    Publication(c, c.Master, "Same", {{"DBA", "ITEMS", {}}});
    Publication(c, c.Target, "Same", {{"DBA", "ITEMS", {}}});
    Publication(c, c.Master, "Changed", {{"DBA", "ITEMS", {"ID", "QTY"}}});
    Publication(c, c.Target, "Changed", {{"DBA", "ITEMS", {"ID"}}});
    Publication(c, c.Master, "Fresh", {{"DBA", "ITEMS", {"QTY"}}});
    Publication(c, c.Target, "Stale", {{"DBA", "ITEMS", {}}});
    ExpectGolden(c.ScriptOf("DropPublications", "AlterPublications", "CreatePublications"),
                 "publication_passes.sql");
}

TEST(PblDataTest, CreatingAPublicationCreatesTheTablesItNamesFirst) {
    OtherKindsComparer c(D::dbSybaseASA);
    auto& stock = c.Add<TTblData>(c.Master, "STOCK");
    stock.AddField("ID")->DataType = dtInteger;
    Publication(c, c.Master, "Stock", {{"DBA", "STOCK", {"ID"}}});
    // No table pass is run, so a CREATE TABLE in this script can come only from creating the
    // publication.
    const std::string script = c.ScriptOf("CreatePublications");
    const auto table = script.find("CREATE TABLE");
    const auto publication = script.find("CREATE PUBLICATION");
    // Both positions must be checked first. npos is the largest value, so a missing CREATE
    // PUBLICATION would otherwise satisfy the comparison below.
    ASSERT_NE(table, std::string::npos) << script;
    ASSERT_NE(publication, std::string::npos) << script;
    EXPECT_LT(table, publication) << script;
    // The table now counts as existing although no pass for tables has run.
    EXPECT_TRUE(stock.Exists());
}

TEST(CnvDataTest, CreateAndDropTexts) {
    OtherKindsComparer c(D::dbPostgreSQL);
    // The schema conv is put before the conversion and also before the function, whose name is
    // given without one. The mixed-case name is quoted.
    auto& plain = *c.Add<TCnvData>(c.Master, "Latin_To_Utf", "conv", [](TCnvData& v) {
        v.SourceEncoding = "LATIN1";
        v.TargetEncoding = "UTF8";
        v.FunctionName = "iso8859_1_to_utf8";
    });
    EXPECT_EQ(plain.CreateSQL(),
              "CREATE CONVERSION conv.\"Latin_To_Utf\" FOR 'LATIN1' TO 'UTF8' FROM "
              "conv.iso8859_1_to_utf8");
    EXPECT_EQ(plain.DropStatement(), "DROP CONVERSION conv.\"Latin_To_Utf\"");
    // Without a schema neither name gets a prefix. IsDefault adds the word DEFAULT, and the quote
    // in the encoding is doubled because encodings are written as literals.
    auto& quoted = *c.Add<TCnvData>(c.Master, "def", "", [](TCnvData& v) {
        v.IsDefault = true;
        v.SourceEncoding = "it's";
        v.TargetEncoding = "UTF8";
        v.FunctionName = "f";
    });
    EXPECT_EQ(quoted.CreateSQL(), "CREATE DEFAULT CONVERSION def FOR 'it''s' TO 'UTF8' FROM f");
}

TEST(CnvDataTest, PassesCreateAlterAndDrop) {
    OtherKindsComparer c(D::dbPostgreSQL);
    // Encodings and schema are fixed here, so two conversions of one name can differ in nothing
    // but their function.
    auto conversion = [&c](TObjs& side, const char* name, const char* function) {
        c.Add<TCnvData>(side, name, "public", [&](TCnvData& v) {
            v.SourceEncoding = "LATIN1";
            v.TargetEncoding = "UTF8";
            v.FunctionName = function;
        });
    };
    conversion(c.Master, "same", "f");
    conversion(c.Target, "same", "f");
    // The function is g in the master and f in the target, which is the one difference the alter
    // pass has to find.
    conversion(c.Master, "changed", "g");
    conversion(c.Target, "changed", "f");
    conversion(c.Master, "fresh", "f");
    conversion(c.Target, "stale", "f");
    ExpectGolden(c.ScriptOf("CreateConversions", "AlterConversions", "DropConversions"),
                 "conversion_passes.sql");
}

}  // namespace
}  // namespace otherkinds
