/*
 * Checks the set type used to choose what a comparison covers, by its counts, membership and
 * operators, and the test that tells object kinds from the other values of the same enum.
 */
#include <gtest/gtest.h>

#include "schema/model/DbEnums.h"

namespace dbc {
namespace {

using C = TCmpObjType;

TEST(EnumSetTest, FullCompareSetAndSetAlgebra) {
    const TCmpObjSetType all = AllCmpObjTypes();
    EXPECT_EQ(all.Count(), 23u);
    EXPECT_TRUE(all.Contains(C::coDomain));
    EXPECT_TRUE(all.Contains(C::coDescription));

    // A copy, so that Exclude leaves the full set at 23 for the checks below.
    TCmpObjSetType noDescriptions = all;
    noDescriptions.Exclude(C::coDescription);
    EXPECT_EQ(noDescriptions.Count(), 22u);
    EXPECT_FALSE(noDescriptions.Contains(C::coDescription));

    const TCmpObjSetType tables{C::coTable, C::coView};
    // Minus takes the two members out, 23 - 2 = 21. The product is the intersection: neither table
    // nor view was excluded, so both remain.
    EXPECT_EQ((all - tables).Count(), 21u);
    EXPECT_EQ(tables * noDescriptions, tables);
    EXPECT_EQ(TCmpObjSetType{} + tables, tables);
    EXPECT_TRUE(TCmpObjSetType{}.Empty());
    EXPECT_FALSE(tables.Contains(C::coProcedure));
}

// dboDepend itself still counts as an object kind; the two list values do not.
TEST(EnumSetTest, ObjectKindsEndAtDepend) {
    EXPECT_TRUE(IsObjectKind(TDbObject::dboDepend));
    EXPECT_TRUE(IsObjectKind(TDbObject::dboTable));
    EXPECT_FALSE(IsObjectKind(TDbObject::dboPrkList));
    EXPECT_FALSE(IsObjectKind(TDbObject::dboTblLIst));
}

}  // namespace
}  // namespace dbc
