/*
 * Checks, without a server, the script text and statement order that the routine passes produce
 * for MSSQL, ASE, MySQL, Oracle and PostgreSQL. Each test fills the master and target structures
 * of an OtherKindsComparer with a small function named calc, runs the create or alter passes, and
 * compares the result with literal text or with the list from Steps. A routine put only in the
 * master has to be created, and one with different bodies on the two sides has to be changed. The
 * last two tests add constraints and triggers to see how objects around a changed routine are
 * handled.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "schema/execute/Statement.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/DataTypes.h"
#include "schema/objects/PrcData.h"
#include "schema/objects/TrgData.h"
#include "tests/schema/objects/OtherKindsContext.h"

namespace otherkinds {
namespace {

using D = TDatabaseType;

// A function "calc" of schema "sales" with one INTEGER input and an INTEGER
// result, or a table-valued one.
TPrcData& AddFunction(OtherKindsComparer& c, TObjs& objs, const std::string& body,
                      bool returnsTable = false) {
    // Transact-SQL parameter names begin with @, so the bodies given for these two servers say @n
    // and the others n; the parameter has to match the body.
    const bool at = c.DatabaseType() == D::dbMSSQL || c.DatabaseType() == D::dbSybaseASE;
    return *c.Add<TPrcData>(objs, "calc", "sales", [&](TPrcData& f) {
        f.IsFunction = true;
        f.ReturnsTable = returnsTable;
        f.AddInputParam(at ? "@n" : "n")->DataType = dtInteger;
        // A table-valued function has no scalar result, so it gets no unnamed output parameter and
        // the script says RETURNS TABLE.
        if (!returnsTable)
            f.AddOutputParam("")->DataType = dtInteger;
        f.Source = body;
    });
}

// Operation and object name of every statement; a comment by its text,
// without operation.
std::vector<std::pair<TDbOperation, std::string>> Steps(const OtherKindsComparer& c) {
    // Keeps the execution order, so a comparison with an expected list checks the sequence as well
    // as the contents. Only the first line of a comment is used, and a comment without lines gives
    // an empty text.
    std::vector<std::pair<TDbOperation, std::string>> steps;
    for (int i = 0; i < c.Exec.Count(); ++i) {
        const TStatement& st = *c.Exec.Statements(i);
        if (st.StatType == TStatType::stComment)
            steps.emplace_back(TDbOperation::odbUnknown, st.SQL.empty() ? "" : st.SQL.front());
        else
            steps.emplace_back(st.Operation, st.ObjName);
    }
    return steps;
}

// A missing routine: created empty and given its body later where the
// server can alter it; ASE and PostgreSQL create it whole, MSSQL a
// table-valued function too.
TEST(ProcedurePassesOtherServers, MissingRoutinesAreCreated) {
    // Cases called "whole" expect the real body in the CREATE and nothing under the alter heading,
    // which is printed all the same. In the "empty first" cases the body appears only under that
    // heading. MySQL can't alter a function's body, so its second step is a DROP and a new CREATE.
    struct Case {
        const char* Label;
        D Type;
        const char* Body;
        bool ReturnsTable;
        const char* Script;
    } const cases[] = {
        {"pg whole", D::dbPostgreSQL, "BEGIN RETURN n; END", false,
         "/* Create Procedure... */\r\n"
         "CREATE FUNCTION sales.calc(n integer)\r\nRETURNS integer\r\nAS $$BEGIN RETURN n; "
         "END$$;\r\n\r\n/* Alter Procedure... */\r\n"},
        {"ase whole", D::dbSybaseASE, "AS RETURN @n", false,
         "/* Create Procedure... */\r\n"
         "CREATE FUNCTION calc (@n INTEGER NULL)\r\n RETURNS INTEGER NULL\r\n AS RETURN @n"
         "\r\ngo\r\n\r\n/* Alter Procedure... */\r\n"},
        {"mssql table-valued whole", D::dbMSSQL, "AS RETURN (SELECT @n AS N)", true,
         "/* Create Procedure (returns table)... */\r\n"
         "CREATE FUNCTION SALES.CALC (@n INTEGER)\r\n RETURNS TABLE\r\n"
         " AS RETURN (SELECT @n AS N)\r\nGO\r\n\r\n/* Alter Procedure... */\r\n"},
        {"mssql scalar empty first", D::dbMSSQL, "AS BEGIN RETURN @n END", false,
         "/* Create Procedure... */\r\n"
         "CREATE FUNCTION SALES.CALC (@n INTEGER)\r\n RETURNS INTEGER\r\nas\r\n"
         "begin Return 0 end\r\nGO\r\n\r\n/* Alter Procedure... */\r\n"
         "/* Restore proc. body: CALC */\r\n"
         "ALTER FUNCTION SALES.CALC (@n INTEGER)\r\n RETURNS INTEGER\r\n"
         " AS BEGIN RETURN @n END\r\nGO\r\n"},
        {"mysql empty first, then dropped and made whole", D::dbMySQL, "BEGIN RETURN n; END", false,
         "/* Create Procedure... */\r\n"
         "CREATE FUNCTION `calc`(`n` INTEGER)\r\nRETURNS INTEGER\r\n BEGIN END;\r\n\r\n"
         "/* Alter Procedure... */\r\n/* Restore proc. body: calc */\r\n"
         "DROP FUNCTION  IF EXISTS `calc`;\r\n"
         "CREATE FUNCTION `calc`(`n` INTEGER)\r\nRETURNS INTEGER\r\nBEGIN RETURN n; END;\r\n"},
    };
    // The target is left without the function, which is what makes it count as one to create. Both
    // passes are run because the body may come from either of them. A new comparer per case keeps
    // statements from mixing.
    for (const Case& c : cases) {
        OtherKindsComparer comparer(c.Type);
        AddFunction(comparer, comparer.Master, c.Body, c.ReturnsTable);
        EXPECT_EQ(comparer.ScriptOf("CreateProcedures", "AlterProcedures"), c.Script) << c.Label;
    }
}

// A changed routine: replaced where the server has no ALTER for it (ASE,
// MySQL), else altered with the server's own text; PostgreSQL replaces it
// in its own schema.
TEST(ProcedurePassesOtherServers, ChangedRoutinesAreAlteredOrReplaced) {
    // OldBody goes to the target and NewBody to the master. The signature is the same on both
    // sides, so the body is the only reason for a change, and the new text must appear in the
    // script.
    struct Case {
        D Type;
        const char* OldBody;
        const char* NewBody;
        const char* Script;
    } const cases[] = {
        {D::dbSybaseASE, "AS RETURN @n", "AS RETURN @n + 1",
         "DROP FUNCTION calc\r\ngo\r\n"
         "CREATE FUNCTION calc (@n INTEGER NULL)\r\n RETURNS INTEGER NULL\r\n AS RETURN @n + 1"
         "\r\ngo\r\n"},
        {D::dbMySQL, "BEGIN RETURN n; END", "BEGIN RETURN n + 1; END",
         "DROP FUNCTION  IF EXISTS `calc`;\r\n"
         "CREATE FUNCTION `calc`(`n` INTEGER)\r\nRETURNS INTEGER\r\nBEGIN RETURN n + 1; END;\r\n"},
        {D::dbOracle, "BEGIN RETURN n; END;", "BEGIN RETURN n + 1; END;",
         "/* Alter Procedure... */\r\n/* Alter (calc) */\r\n"
         "CREATE OR REPLACE FUNCTION \"sales\".\"calc\"(\"n\" INTEGER)\r\n RETURNS INTEGER\r\n"
         "\r\nBEGIN RETURN n + 1; END;;\r\n"},
        {D::dbPostgreSQL, "BEGIN RETURN n; END", "BEGIN RETURN n + 1; END",
         "/* Alter Procedure... */\r\n/* Alter (calc) */\r\n"
         "CREATE OR REPLACE FUNCTION sales.calc(n integer)\r\nRETURNS integer\r\n"
         "AS $$BEGIN RETURN n + 1; END$$;\r\n"},
    };
    for (const Case& c : cases) {
        OtherKindsComparer comparer(c.Type);
        AddFunction(comparer, comparer.Master, c.NewBody);
        AddFunction(comparer, comparer.Target, c.OldBody);
        // Only the alter pass is named: the function exists on both sides, so nothing has to be
        // created.
        EXPECT_EQ(comparer.ScriptOf("AlterProcedures", "AlterProcedures"), c.Script)
            << static_cast<int>(c.Type);
        // The replacement has to run in the function's schema, so the executor must have been
        // switched to "sales" by the pass.
        if (c.Type == D::dbPostgreSQL) {
            EXPECT_EQ(comparer.Exec.CurrentSchema, "sales");
        }
    }
}

// MSSQL alters no function a check constraint uses: the constraint is
// dropped before the ALTER and made again after it.
TEST(ProcedurePassesOtherServers, MSSQLConstraintUsingAChangedFunctionComesBackAfterIt) {
    OtherKindsComparer c(D::dbMSSQL);
    TPrcData& master = AddFunction(c, c.Master, "AS BEGIN RETURN @n + 1 END");
    TPrcData& target = AddFunction(c, c.Target, "AS BEGIN RETURN @n END");
    // The loop overwrites this pointer, and the target comes second, so afterwards it refers to
    // the target's constraint. Both later uses of check rely on that order.
    TCtrData* check = nullptr;
    for (TObjs* objs : {&c.Master, &c.Target}) {
        check = c.Add<TCtrData>(*objs, "CK_QTY", "sales", [](TCtrData& k) {
            k.SetConstraintType(3);
            k.SetTableName("ITEMS");
            k.Source = "(dbo.calc(QTY) > 0)";
        });
    }
    c.Target.AddDependencyPair(check, &target, {}, 0, 0);
    // The master's constraint is fetched from the list because its pointer was overwritten;
    // front() is the right one as long as the master holds a single constraint.
    c.Master.AddDependencyPair(c.Master.Constraints().Items().front(), &master, {}, 0, 0);
    // Both structures and their dependencies are complete before Prepare, and the pass runs only
    // after it.
    c.Prepare();
    c.Run({"AlterProcedures"});
    // The ALTER must stand between the DROP and the CREATE of CK_QTY. Comments appear with
    // odbUnknown, as Steps reports them.
    const std::vector<std::pair<TDbOperation, std::string>> expected = {
        {TDbOperation::odbUnknown, "/* Alter Procedure... */"},
        {TDbOperation::odbDrop, "CK_QTY"},
        {TDbOperation::odbUnknown, "/* Alter (CALC) */"},
        {TDbOperation::odbAlter, "CALC"},
        {TDbOperation::odbCreate, "SALES.CK_QTY"},
    };
    EXPECT_EQ(Steps(c), expected) << c.Script();
    // The drop and the creation cancel out, so the target's constraint has to count as existing
    // once the pass is over.
    EXPECT_TRUE(check->Exists());
}

// Emptying a target routine or trigger marks the master one for its body
// again, also where the server keys them by schema or signature.
TEST(ProcedurePassesOtherServers, EmptyingMarksTheMasterWhereKeysCarryTheSchema) {
    // Each server finds the counterpart of an object by a different key, so the same steps are
    // repeated for all three.
    for (const D type : {D::dbMSSQL, D::dbPostgreSQL, D::dbOracle}) {
        OtherKindsComparer c(type);
        TPrcData& master = AddFunction(c, c.Master, "BEGIN RETURN n; END");
        TPrcData& target = AddFunction(c, c.Target, "BEGIN RETURN n + 1; END");
        // Index 0 is the master's trigger and index 1 the target's, following the choice by side
        // in the loop.
        TTrgData* triggers[2] = {};
        for (int side = 0; side < 2; ++side)
            triggers[side] =
                c.Add<TTrgData>(side ? c.Target : c.Master, "items_bi", "sales", [](TTrgData& t) {
                    t.SetTableName("items");
                    t.TriggerEvents = 2;
                    t.Source = "BEGIN x; END";
                });
        c.Prepare();
        // EmptyBody is called on target objects only, while the checks below look at the master
        // ones: the mark has to cross over to the counterpart, or the real body would not be put
        // back later. Two statements are expected, one for each emptied object.
        target.EmptyBody(true);
        triggers[1]->EmptyBody(true);
        EXPECT_TRUE(master.BodyEmptied) << static_cast<int>(type);
        EXPECT_TRUE(triggers[0]->BodyEmptied) << static_cast<int>(type);
        EXPECT_EQ(c.Exec.Count(), 2) << static_cast<int>(type);
    }
}

}  // namespace
}  // namespace otherkinds
