/*
 * Checks how one index is written for servers other than Firebird, where clauses, quoting and the
 * form of DROP INDEX differ. A table of cases starts from the same plain index, lets a function
 * change it and compares the create and drop texts. A second test runs the index alter pass on two
 * SQL Server containers, to show that the pass uses the server's own drop form as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "schema/objects/CompareContext.h"
#include "schema/objects/IdxData.h"
#include "tests/support/ListedObject.h"
#include "tests/support/StatementTexts.h"
#include "tests/support/TwoSidedComparer.h"

namespace dbc {
namespace {

using D = TDatabaseType;

// The container keeps the index; the pointer is for changing it afterwards.
TIdxData* AddIndex(TObjs& objs, const std::string& name, const std::string& table,
                   const std::vector<std::string>& segments) {
    return testsupport::AddListed<TIdxData>(objs, [&](TIdxData& index) {
        index.ObjName = name;
        index.TableName = table;
        for (const std::string& segment : segments)
            index.AddSegment(segment);
    });
}

// Index IX on T(A), changed by each case.
TEST(IdxDataOtherServers, CreateAndDropTextsByServer) {
    // The set function works on an index that already has segment A on table T, so a case states
    // only what it adds or replaces.
    struct Case {
        const char* label;
        D type;
        std::function<void(TIdxData&)> set;
        const char* create;
        const char* drop;
    };
    const std::vector<Case> cases = {
        {"mssql clauses", D::dbMSSQL,
         [](TIdxData& i) {
             i.SetSchemaNameAsIs("sales");
             i.Unique = true;
             i.Clustered = true;
             // The 2 is the sort order and gives "B DESC"; A has none and stays bare.
             i.AddSegment("B", 2);
             // Included columns are listed apart from the key segments and appear in INCLUDE, not
             // in the column list after the table.
             i.IncludedColumns.push_back(std::make_unique<TFldData>(i.Objs));
             i.IncludedColumns.back()->ObjName = "C";
             i.FilterCondition = "A > 0";
             i.WithOptions = "WITH (FILLFACTOR = 80)";
             i.FileGroup = "PRIMARY";
         },
         "CREATE UNIQUE CLUSTERED INDEX IX ON sales.T(A, B DESC)\r\n  INCLUDE (C)\r\nWHERE A > "
         "0\r\n   WITH (FILLFACTOR = 80)\r\nON [PRIMARY]",
         "DROP INDEX sales.T.IX"},
        {"mssql primary xml", D::dbMSSQL,
         [](TIdxData& i) {
             i.PrimaryXml = true;
             i.Xml = true;
         },
         "CREATE PRIMARY XML INDEX IX ON T(A)", "DROP INDEX T.IX"},
        {"oracle schema and clauses", D::dbOracle,
         [](TIdxData& i) {
             i.SetSchemaNameAsIs("SALES");
             i.Bitmap = true;
             i.Compress = true;
             i.NoLogging = true;
             i.TablespaceName = "USERS";
             i.TableSpace.PctFree = 10;
         },
         "CREATE BITMAP INDEX SALES.IX ON SALES.T(A)\r\nCOMPRESS\r\nNOLOGGING\r\nTABLESPACE "
         "USERS\r\npctfree 10",
         "/* Drop: IX (TIdxData) */\r\nDROP INDEX IX"},
        {"oracle expression with index type", D::dbOracle,
         [](TIdxData& i) {
             // The segment every case starts with has to go, as the expression takes the place of
             // the column list.
             i.ClearSegments();
             i.Source = "(UPPER(A))";
             i.IndexTypeName = "CTXSYS.CONTEXT";
             i.Parameters = "('SYNC (ON COMMIT)')";
             i.NoCompress = true;
         },
         "CREATE INDEX IX ON T(UPPER(A))\r\n   INDEXTYPE IS CTXSYS.CONTEXT\r\n   PARAMETERS "
         "('SYNC (ON COMMIT)')\r\nNOCOMPRESS",
         "/* Drop: IX (TIdxData) */\r\nDROP INDEX IX"},
        {"mysql method and prefix", D::dbMySQL,
         [](TIdxData& i) {
             i.Unique = true;
             i.UsingOptions.IndexMethod = "BTREE";
             // A length on a segment indexes just a prefix of the column, here A(10).
             i.Segments[0]->Length = 10;
         },
         "CREATE UNIQUE INDEX IX USING BTREE ON T(A(10))", "DROP INDEX IX ON T"},
        {"mysql fulltext on a mixed-case table", D::dbMySQL,
         [](TIdxData& i) {
             i.FullText = true;
             // The capital and small letters bring the backticks; the plain T of the case above is
             // written bare.
             i.TableName = "Orders";
         },
         "CREATE FULLTEXT INDEX IX ON `Orders`(A)", "DROP INDEX IX ON `Orders`"},
        {"postgresql schema", D::dbPostgreSQL,
         [](TIdxData& i) {
             // Lower case names need no quotes here, because PostgreSQL folds unquoted names to
             // lower case. An index lives in its table's schema, so CREATE puts the schema on the
             // table, while DROP, which names no table, puts it on the index.
             i.ObjName = "ix";
             i.TableName = "t";
             i.Segments[0]->ObjName = "a";
             i.SetSchemaNameAsIs("sales");
         },
         "CREATE INDEX ix ON sales.t(a)", "DROP INDEX sales.ix"},
        {"asa owner", D::dbSybaseASA,
         [](TIdxData& i) {
             i.SetOwnerName("DBA");
             i.Unique = true;
         },
         "CREATE UNIQUE INDEX IX ON DBA.T(A)", "DROP INDEX DBA.T.IX"},
        {"ase", D::dbSybaseASE, [](TIdxData&) {}, "CREATE INDEX IX ON T(A)", "DROP INDEX T.IX"},
        {"db2 reverse scans", D::dbDB2, [](TIdxData& i) { i.AllowReverseScans = true; },
         "CREATE INDEX IX ON T(A)\r\n  ALLOW REVERSE SCANS",
         "/* Drop: IX (TIdxData) */\r\nDROP INDEX IX"},
    };
    for (const Case& c : cases) {
        // A new container for each case keeps the settings of one server out of the next. Its type
        // is set before the index is added and any text is built.
        TObjs objs;
        objs.SetDatabaseType(c.type);
        TIdxData* index = AddIndex(objs, "IX", "T", {"A"});
        c.set(*index);
        EXPECT_EQ(index->CreateSQL(), c.create) << c.label;
        EXPECT_EQ(index->DropStatement(), c.drop) << c.label;
    }
}

// MSSQL compares index texts without regard to case; a changed index is
// dropped in the server's form, with no reconnect, and created again.
TEST(IdxDataOtherServers, MSSQLAlterIndexesDropsInItsOwnForm) {
    testsupport::TwoSidedComparer c(D::dbMSSQL);
    // T(A) against t(a) must produce no statement, so IX_SAME is absent from the expected list.
    AddIndex(c.Master, "IX_SAME", "T", {"A"});
    AddIndex(c.Target, "IX_SAME", "t", {"a"});
    // One segment against two is a real difference, which leads to a drop and a create.
    AddIndex(c.Master, "IX_CHANGED", "T", {"A", "B"});
    AddIndex(c.Target, "IX_CHANGED", "T", {"A"});
    c.Prepare();
    ASSERT_TRUE(c.RunPass("AlterIndexes"));
    // The drop names the table, T.IX_CHANGED, and lacks the comment line that the Firebird form
    // carries. The empty text at the end closes the pass.
    EXPECT_EQ(
        testsupport::StatementTexts(c.Exec),
        (std::vector<std::string>{"/* Alter index (Drop, Create)... */", "DROP INDEX T.IX_CHANGED",
                                  "CREATE INDEX IX_CHANGED ON T(A, B)", ""}));
}

}  // namespace
}  // namespace dbc
