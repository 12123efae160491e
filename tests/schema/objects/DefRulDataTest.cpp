/*
 * Fixes the SQL text that defaults and rules produce per server, and the scripts written for them
 * when two databases differ. The text tests add one object to the master side, fill its public
 * fields and read the create and drop statements. The pass tests fill a master and a target side,
 * run named passes in a set order, and check the statement count or a golden file. The master is
 * the wanted state, so an object found only there is new and one found only in the target is
 * surplus.
 */
#include <gtest/gtest.h>

#include "schema/model/Msg.h"
#include "schema/objects/DefData.h"
#include "schema/objects/RulData.h"
#include "tests/schema/objects/OtherKindsContext.h"

namespace otherkinds {
namespace {

using D = TDatabaseType;

TEST(DefDataTest, CreateAndDropTextsByServer) {
    OtherKindsComparer mssql(D::dbMSSQL);
    // The schema dbo is given but appears in neither text. CREATE brackets even a plain name,
    // while DROP brackets only where the name needs it.
    auto& zero = mssql.Add<TDefData>(mssql.Master, "Zero", "dbo");
    zero.DefaultText = "0";
    EXPECT_EQ(zero.ObjName, "ZERO");  // MSSQL names fold without case-sensitive identifiers
    EXPECT_EQ(zero.CreateSQL(), "CREATE DEFAULT [ZERO] AS 0");
    EXPECT_EQ(zero.CreateStatement(), zero.CreateSQL());
    EXPECT_EQ(zero.DropStatement(), "/* Drop: ZERO (TDefData) */\r\nDROP DEFAULT ZERO");
    // A closing bracket inside a bracketed name is doubled, so A]B becomes [A]]B]. The comment
    // line of the drop keeps the raw name.
    auto& bracket = mssql.Add<TDefData>(mssql.Master, "A]B");
    bracket.DefaultText = "1";
    EXPECT_EQ(bracket.CreateSQL(), "CREATE DEFAULT [A]]B] AS 1");
    EXPECT_EQ(bracket.DropStatement(), "/* Drop: A]B (TDefData) */\r\nDROP DEFAULT [A]]B]");
    // Without a text there is nothing to create, and the result is an empty string rather than
    // half a statement.
    EXPECT_EQ(mssql.Add<TDefData>(mssql.Master, "EMPTY").CreateSQL(), "");

    OtherKindsComparer ase(D::dbSybaseASE);
    auto& today = ase.Add<TDefData>(ase.Master, "today");
    today.DefaultText = "getdate()";
    EXPECT_EQ(today.CreateSQL(), "CREATE DEFAULT today AS getdate()");
}

TEST(DefDataTest, ANameMSSQLCannotWriteIsReported) {
    std::vector<std::string> shown;
    SetShowErrorTextHandler([&shown](const std::string& text) { shown.push_back(text); });
    OtherKindsComparer mssql(D::dbMSSQL);
    // The length 3 keeps the zero character in the name; the bare literal would end after A.
    auto& bad = mssql.Add<TDefData>(mssql.Master, std::string("A\0B", 3));
    bad.DefaultText = "0";
    bad.CreateSQL();
    // The handler refers to the local vector, so it is removed before the vector dies. This comes
    // ahead of the ASSERT, which would leave the test at once on failure.
    SetShowErrorTextHandler({});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("cannot be written for MSSQL"), std::string::npos);
}

TEST(RulDataTest, CreateAndDropTextsByServer) {
    OtherKindsComparer mssql(D::dbMSSQL);
    auto& positive = mssql.Add<TRulData>(mssql.Master, "positive", "dbo");
    positive.RuleText = "@v > 0";
    EXPECT_EQ(positive.CreateSQL(), "CREATE RULE [POSITIVE] AS @v > 0");
    EXPECT_EQ(positive.DropStatement(), "/* Drop: POSITIVE (TRulData) */\r\nDROP RULE POSITIVE");
    EXPECT_EQ(mssql.Add<TRulData>(mssql.Master, "NOTEXT").CreateSQL(), "");

    OtherKindsComparer ase(D::dbSybaseASE);
    auto& range = ase.Add<TRulData>(ase.Master, "range");
    range.RuleText = "@v between 1 and 9";
    EXPECT_EQ(range.CreateSQL(), "CREATE RULE range AS @v between 1 and 9");

    OtherKindsComparer pg(D::dbPostgreSQL);
    auto& rule = pg.Add<TRulData>(pg.Master, "log_insert", "public");
    rule.RuleEvent = 1;
    rule.RuleTable = "Orders";
    rule.RuleTableSchema = "sales";
    rule.DoKind = "ALSO";
    rule.RuleText = "INSERT INTO log VALUES (new.id)";
    EXPECT_EQ(rule.CreateSQL(),
              "CREATE RULE log_insert AS ON INSERT TO sales.\"Orders\" DO ALSO\r\n"
              " INSERT INTO log VALUES (new.id)");
    EXPECT_EQ(rule.DropStatement(), "DROP RULE IF EXISTS log_insert ON public.\"Orders\"");
    // DoNothing puts NOTHING in place of a command, and without schemas both names are written
    // bare. The space in the rule name forces the quotes.
    auto& nothing = pg.Add<TRulData>(pg.Master, "No Select");
    nothing.RuleEvent = 5;
    nothing.RuleTable = "secret";
    nothing.DoKind = "INSTEAD";
    nothing.DoNothing = true;
    EXPECT_EQ(nothing.CreateSQL(),
              "CREATE RULE \"No Select\" AS ON SELECT TO secret DO INSTEAD NOTHING");
    EXPECT_EQ(nothing.DropStatement(), "DROP RULE IF EXISTS \"No Select\" ON secret");
    const std::pair<std::uint8_t, const char*> events[] = {
        {1, "INSERT"}, {2, "UPDATE"}, {3, "DELETE"}, {5, "SELECT"}};
    // The same object is used for each event: CreateSQL reads RuleEvent afresh on each call, so
    // changing the code is enough.
    for (const auto& [code, word] : events) {
        nothing.RuleEvent = code;
        EXPECT_NE(nothing.CreateSQL().find(std::string(" AS ON ") + word + " TO "),
                  std::string::npos)
            << word;
    }
}

TEST(DefRulPassesTest, NothingForInterBase) {
    OtherKindsComparer ib(D::dbInterBase);
    ib.Prepare();
    // Both sides are empty, and the passes must not write even a heading.
    ib.Run({"CreateRules", "CreateDefaults", "AlterRules", "AlterDefaults", "CreateRules",
            "DropDefaults", "DropRules"});
    EXPECT_EQ(ib.Exec.Count(), 0);
}

// The MSSQL passes in the comparer's order; objects of a schema are found by
// key on the other side, so unchanged ones stay untouched.
TEST(DefRulPassesTest, MSSQLScriptEqualsGolden) {
    // Each name tells its case: D_CHANGED goes from 20 to 2, D_SAME is 3 on both sides, D_OLD
    // exists only in the target.
    OtherKindsComparer c(D::dbMSSQL);
    c.Add<TDefData>(c.Master, "D_NEW", "dbo").DefaultText = "1";
    c.Add<TDefData>(c.Master, "D_CHANGED", "dbo").DefaultText = "2";
    c.Add<TDefData>(c.Master, "D_SAME", "dbo").DefaultText = "3";
    c.Add<TDefData>(c.Target, "D_CHANGED", "dbo").DefaultText = "20";
    c.Add<TDefData>(c.Target, "D_SAME", "dbo").DefaultText = "3";
    c.Add<TDefData>(c.Target, "D_OLD", "dbo").DefaultText = "4";
    c.Add<TRulData>(c.Master, "R_NEW", "dbo").RuleText = "@v > 0";
    c.Add<TRulData>(c.Master, "R_CHANGED", "dbo").RuleText = "@v < 10";
    c.Add<TRulData>(c.Target, "R_CHANGED", "dbo").RuleText = "@v < 100";
    c.Add<TRulData>(c.Target, "Order Rule", "dbo").RuleText = "@v <> 0";
    ExpectGolden(c.ScriptOf("CreateRules", "CreateDefaults", "AlterRules", "AlterDefaults",
                            "CreateRules", "DropDefaults", "DropRules"),
                 "MSSQLDefaultsRules.sql");
}

TEST(DefRulPassesTest, PostgreSQLRulesScriptEqualsGolden) {
    OtherKindsComparer c(D::dbPostgreSQL);
    auto rule = [&c](TObjs& side, const char* name, std::uint8_t event, const char* command) {
        auto& r = c.Add<TRulData>(side, name, "public");
        r.RuleEvent = event;
        r.RuleTable = "orders";
        r.DoKind = "INSTEAD";
        r.RuleText = command;
        return &r;
    };
    rule(c.Master, "r_new", 3, "DELETE FROM archive WHERE id = old.id");
    rule(c.Master, "r_changed", 2, "UPDATE totals SET n = n + 1");
    rule(c.Target, "r_changed", 2, "UPDATE totals SET n = n + 2");
    // Clearing the text on both sides leaves an equal pair of rules without a command; the word
    // passed in does not survive.
    rule(c.Master, "r_same", 1, "NOTHING")->RuleText.clear();
    rule(c.Target, "r_same", 1, "NOTHING")->RuleText.clear();
    rule(c.Target, "R_Old", 5, "SELECT 1");
    ExpectGolden(c.ScriptOf("CreateRules", "AlterRules", "DropRules"), "PostgreSQLRules.sql");
}

}  // namespace
}  // namespace otherkinds
