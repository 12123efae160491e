#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "schema/compare/DBComparer.h"
#include "schema/compare/PassTable.h"
#include "schema/model/IBCompareOptions.h"

namespace dbc {
namespace {

using C = TCmpObjType;
using D = TDatabaseType;
using V = TIBSQLServerVersionType;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PassTable, PrintEqualsTheGolden) {
    const std::string golden =
        ReadFile(std::string(QV_SOURCE_DIR) + "/tests/schema/compare/PassTable.golden");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(PassTableText(ComparePassTable()), golden);
}

// The first row of that number (the package headers share 42 with the
// constraints before them).
const TComparePassRow& RowNumber(int number) {
    for (const auto& row : ComparePassTable())
        if (row.Number == number)
            return row;
    throw std::out_of_range("no pass " + std::to_string(number));
}

bool Holds(int number, const TCmpObjSetType& objects, D type = D::dbInterBase,
           bool dbCharsetCompare = false) {
    TIBCompareOptions options;
    options.DbCharsetCompare = dbCharsetCompare;
    return PassGateHolds(RowNumber(number), objects, type, V::st_Firebird_30, options);
}

TEST(PassTable, Gates) {
    const TCmpObjSetType all = AllCmpObjTypes();
    const TCmpObjSetType noConstraints =
        all - TCmpObjSetType{C::coPrimaryKey, C::coForeignKey, C::coUnique, C::coCheck};
    // The update window's settings: InterBase, all kinds, no charset compare.
    for (int n : {3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 51, 52, 62, 63, 64, 65, 66})
        EXPECT_FALSE(Holds(n, all)) << n;
    EXPECT_TRUE(Holds(3, all, D::dbInterBase, true));
    EXPECT_FALSE(Holds(3, all, D::dbOracle, true));
    // Without coTable the table passes stay out; MarkUnchangedTables runs.
    EXPECT_TRUE(Holds(1, all - TCmpObjSetType{C::coTable}));
    EXPECT_FALSE(Holds(28, all - TCmpObjSetType{C::coTable}));
    // Constraints: any of the four opens 16 and 42; 44 needs coProcedure too.
    EXPECT_FALSE(Holds(16, noConstraints));
    EXPECT_FALSE(Holds(42, noConstraints));
    EXPECT_TRUE(Holds(42, noConstraints + TCmpObjSetType{C::coCheck}));
    EXPECT_FALSE(Holds(44, all - TCmpObjSetType{C::coProcedure}));
    EXPECT_TRUE(Holds(44, TCmpObjSetType{C::coProcedure, C::coUnique}));
    EXPECT_EQ(RowNumber(42).Argument, 223);
    EXPECT_EQ(RowNumber(44).Argument, 32);
    // Packages ignore CompareObjects; coObjGrant opens no grant pass.
    EXPECT_TRUE(Holds(55, TCmpObjSetType{}));
    EXPECT_FALSE(Holds(55, all, D::dbMSSQL));
    EXPECT_FALSE(Holds(71, TCmpObjSetType{C::coObjGrant}));
    EXPECT_TRUE(Holds(72, TCmpObjSetType{C::coUserGrant}));
}

// Compare runs a row only through the pass registered under its name: a row
// nobody registered would leave its kind out of every change script.
TEST(PassTable, EveryRowHasItsPass) {
    TDBComparer comparer;
    for (const TComparePassRow& row : ComparePassTable())
        EXPECT_NE(comparer.PassRegistry().Find(row.Pass), nullptr)
            << "row " << row.Number << " " << row.Pass;
}

// A registered pass that no row names would never run.
TEST(PassTable, EveryPassHasItsRow) {
    TDBComparer comparer;
    std::set<std::string> rows;
    for (const TComparePassRow& row : ComparePassTable())
        rows.insert(row.Pass);
    for (const std::string& name : comparer.PassRegistry().Names())
        EXPECT_TRUE(rows.contains(name)) << name;
}

TEST(PassTable, VersionGatesReadAtLeast) {
    TComparePassRow row;
    row.MinServerVersion = V::st_Firebird_25;
    const TIBCompareOptions options;
    EXPECT_FALSE(PassGateHolds(row, AllCmpObjTypes(), D::dbInterBase, V::st_Firebird_21, options));
    EXPECT_TRUE(PassGateHolds(row, AllCmpObjTypes(), D::dbInterBase, V::st_Firebird_25, options));
    EXPECT_TRUE(PassGateHolds(row, AllCmpObjTypes(), D::dbInterBase, V::st_Firebird_30, options));
}

}  // namespace
}  // namespace dbc
