/*
 * Builds a routine for each server and kind and compares its description statement with literal
 * text, which fixes the word after COMMENT ON.
 */
#include <gtest/gtest.h>

#include "schema/model/Objs.h"
#include "schema/objects/PrcData.h"

using namespace dbc;

namespace {

struct DescriptionCase {
    TDatabaseType Type;
    bool IsFunction;
    const char* Statement;
};

// SQL Anywhere and Oracle describe a function as FUNCTION, a procedure as
// PROCEDURE.
TEST(RoutineDescription, FunctionsAndProceduresHaveTheirOwnWord) {
    // The same schema is set in each case, but only Oracle's statements carry it before the name.
    const DescriptionCase cases[] = {
        {TDatabaseType::dbSybaseASA, false, "COMMENT ON PROCEDURE GET_TOTAL IS\r\n'sums it'"},
        {TDatabaseType::dbSybaseASA, true, "COMMENT ON FUNCTION GET_TOTAL IS\r\n'sums it'"},
        {TDatabaseType::dbOracle, false, "COMMENT ON PROCEDURE SALES.GET_TOTAL IS\r\n'sums it'"},
        {TDatabaseType::dbOracle, true, "COMMENT ON FUNCTION SALES.GET_TOTAL IS\r\n'sums it'"},
    };
    for (const auto& c : cases) {
        // The database type is set on the container before the routine is made, since the
        // statement's form depends on it. Every case starts with an empty container.
        TObjs objs;
        objs.SetDatabaseType(c.Type);
        TPrcData routine(&objs);
        routine.SetObjName("GET_TOTAL");
        routine.SetSchemaName("SALES");
        routine.IsFunction = c.IsFunction;
        routine.SetDescription("sums it");
        EXPECT_EQ(routine.DescriptionStatement(), c.Statement)
            << static_cast<int>(c.Type) << " " << c.IsFunction;
    }
}

}  // namespace
