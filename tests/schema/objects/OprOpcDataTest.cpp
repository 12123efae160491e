/*
 * Checks the texts that PostgreSQL operators and operator classes give for their keys and for
 * CREATE and DROP, then the script their passes write, and last the member texts of an Oracle
 * object type. The text tests list objects in one side of an OtherKindsComparer and read the
 * strings straight from them. The golden test fills both sides and lets the comparer run the
 * passes by name, so the order of the names is the order of the script. Fields that belong to a
 * key have to be set before the object is listed; the others can follow through the returned
 * reference.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "schema/objects/OpcData.h"
#include "schema/objects/OprData.h"
#include "schema/objects/PrcData.h"
#include "tests/schema/objects/OtherKindsContext.h"

namespace otherkinds {
namespace {

using D = TDatabaseType;

// Lists an operator with its argument types set inside the setup callback, because both types are
// part of the key. An empty type stands for a missing operand. The procedure is the same for each
// operator, so two sides differ only in what the caller passes or sets on the returned reference.
TOprData& Operator(OtherKindsComparer& c, TObjs& side, const std::string& name,
                   const std::string& left, const std::string& right) {
    TOprData* op = c.Add<TOprData>(side, name, "public", [&](TOprData& o) {
        o.OperatorProcedure = "Int4Eq";
        o.LeftArg = left;
        o.RightArg = right;
    });
    // Add gives null when the object was not listed; throwing ends the test here instead of
    // dereferencing null below.
    if (!op)
        throw std::runtime_error("operator not listed");
    return *op;
}

TEST(OprDataTest, KeyCreateAndDropTexts) {
    OtherKindsComparer c(D::dbPostgreSQL);
    auto& op = Operator(c, c.Master, "===", "int4", "int4");
    op.Commutator = "===";
    op.Negator = "!==";
    op.RestrictProc = "eqsel";
    op.JoinProc = "eqjoinsel";
    op.Hashes = true;
    op.Merges = true;
    op.Sort1 = "<";
    op.Sort2 = "<";
    op.LtCmp = "<";
    op.GtCmp = ">";
    // The key puts a blank between name and argument list, while the DROP text further down joins
    // them without one.
    EXPECT_EQ(op.KeyName(), "public.=== (int4, int4)");
    EXPECT_EQ(op.DisplayName(), op.KeyName());
    // Each attribute that is set takes its own line, in a fixed order, with a comma after all but
    // the last. Int4Eq is quoted for its capitals; the lower-case eqsel and eqjoinsel stay bare.
    EXPECT_EQ(op.CreateSQL(),
              "CREATE OPERATOR public.===(\r\n"
              "PROCEDURE = \"Int4Eq\",\r\n"
              "LEFTARG = int4,\r\n"
              "RIGHTARG = int4,\r\n"
              "COMMUTATOR = ===,\r\n"
              "NEGATOR = !==,\r\n"
              "RESTRICT = eqsel,\r\n"
              "JOIN = eqjoinsel,\r\n"
              "HASHES,\r\n"
              "MERGES,\r\n"
              "SORT1 = <,\r\n"
              "SORT2 = <,\r\n"
              "LTCMP = <,\r\n"
              "GTCMP = >)");
    EXPECT_EQ(op.DropStatement(), "DROP OPERATOR public.===(int4, int4)");
    EXPECT_EQ(op.ArgumentListText(), "(int4, int4)");  // the owner line's signature

    // With no right operand the key and the DROP text write NONE in its place, but CREATE leaves
    // the RIGHTARG line out altogether.
    auto& postfix = Operator(c, c.Master, "!!", "int8", "");
    EXPECT_EQ(postfix.KeyName(), "public.!! (int8, NONE)");
    EXPECT_EQ(postfix.DropStatement(), "DROP OPERATOR public.!!(int8, NONE)");
    EXPECT_EQ(postfix.CreateSQL(),
              "CREATE OPERATOR public.!!(\r\nPROCEDURE = \"Int4Eq\",\r\nLEFTARG = int8)");
    auto& prefix = Operator(c, c.Master, "!!", "", "int8");
    EXPECT_EQ(prefix.KeyName(), "public.!! (NONE, int8)");
    // One name, two operators: both listed under their own keys.
    EXPECT_EQ(c.Master.Operators().Count(), 3u);
}

TEST(OpcDataTest, EntriesAreSeparatedAndTheLastHasNoComma) {
    OtherKindsComparer c(D::dbPostgreSQL);
    // The index method is part of the key, so the callback sets it before listing. ForType is not,
    // and can be set afterwards.
    auto& one = *c.Add<TOpcData>(c.Master, "int4_ops", "public",
                                 [](TOpcData& o) { o.IndexMethod = "btree"; });
    one.ForType = "int4";
    auto entry = std::make_unique<TOpcOprData>();
    entry->StrategyNumber = 1;
    entry->OperatorName = "<";
    one.OperatorEntries.push_back(std::move(entry));
    // The key holds name and method but no schema; the CREATE and DROP texts do carry the schema.
    EXPECT_EQ(one.KeyName(), "int4_ops(btree)");
    EXPECT_EQ(one.CreateSQL(),
              "CREATE OPERATOR CLASS public.int4_ops FOR TYPE int4 USING btree AS\r\n"
              "OPERATOR 1 <");
    EXPECT_EQ(one.DropStatement(), "DROP OPERATOR CLASS public.int4_ops USING btree");
    // The text starts with a blank, so it can follow a name directly, as the end of the DROP text
    // shows.
    EXPECT_EQ(one.ArgumentListText(), " USING btree");

    auto& full = *c.Add<TOpcData>(c.Master, "Complex_Ops", "geo",
                                  [](TOpcData& o) { o.IndexMethod = "gist"; });
    full.IsDefault = true;
    full.ForType = "Complex";
    // The first entry has no operand types and is written as the bare operator. The second has
    // only a left type, so its list is written in full with NONE for the right one: (box, NONE).
    for (auto [number, name, left, right] :
         {std::tuple{1, "<<", "", ""}, std::tuple{3, "&&", "box", ""}}) {
        auto op = std::make_unique<TOpcOprData>();
        op->StrategyNumber = number;
        op->OperatorName = name;
        op->LeftType = left;
        op->RightType = right;
        full.OperatorEntries.push_back(std::move(op));
    }
    auto& consistent = full.AddFunctionEntry();
    consistent.SupportNumber = 1;
    consistent.FunctionName = "Complex_Consistent";
    consistent.ArgTypes = {"internal", "Complex", "int4"};
    // A support function without argument types still gets its parentheses: complex_union().
    auto& unionFn = full.AddFunctionEntry();
    unionFn.SupportNumber = 2;
    unionFn.FunctionName = "complex_union";
    // The storage type is written after the operators and functions, so here it is the entry
    // without a comma.
    full.StorageType = "box";
    EXPECT_EQ(full.CreateSQL(),
              "CREATE OPERATOR CLASS geo.\"Complex_Ops\" DEFAULT FOR TYPE \"Complex\" USING gist "
              "AS\r\n"
              "OPERATOR 1 <<,\r\n"
              "OPERATOR 3 && (box, NONE),\r\n"
              "FUNCTION 1 \"Complex_Consistent\"(internal, Complex, int4),\r\n"
              "FUNCTION 2 complex_union(),\r\n"
              "STORAGE box");
    EXPECT_EQ(full.DropStatement(), "DROP OPERATOR CLASS geo.\"Complex_Ops\" USING gist");
    // Keys hold the index method: the same name for another method is
    // another class.
    EXPECT_NE(c.Add<TOpcData>(c.Master, "int4_ops", "public",
                              [](TOpcData& o) { o.IndexMethod = "hash"; }),
              nullptr);
    // int4_ops for btree, Complex_Ops for gist and int4_ops for hash make three.
    EXPECT_EQ(c.Master.OperatorClasses().Count(), 3u);
}

TEST(OprOpcPassesTest, PostgreSQLScriptEqualsGolden) {
    OtherKindsComparer c(D::dbPostgreSQL);
    // The operators cover the possible differences: === is only in the master, <-> is on both
    // sides with a commutator only in the master, ## (box, NONE) is equal on both, and ## (NONE,
    // box) is only in the target.
    Operator(c, c.Master, "===", "int4", "int4");
    Operator(c, c.Master, "<->", "point", "point").Commutator = "<->";
    Operator(c, c.Target, "<->", "point", "point");
    Operator(c, c.Master, "##", "box", "");
    Operator(c, c.Target, "##", "box", "");
    Operator(c, c.Target, "##", "", "box");
    auto opclass = [&c](TObjs& side, const char* name, const char* method, int strategy) {
        auto& opc = *c.Add<TOpcData>(side, name, "public",
                                     [method](TOpcData& o) { o.IndexMethod = method; });
        opc.ForType = "point";
        auto op = std::make_unique<TOpcOprData>();
        op->StrategyNumber = strategy;
        op->OperatorName = "<->";
        opc.OperatorEntries.push_back(std::move(op));
        return &opc;
    };
    // The gist class has one key on both sides but strategy 15 against 14. The spgist and btree
    // classes share a name yet differ in key, so they count as one class missing from the target
    // and one extra there, not as a change.
    opclass(c.Master, "point_ops", "gist", 15);
    opclass(c.Target, "point_ops", "gist", 14);
    opclass(c.Master, "point_ops", "spgist", 1);
    opclass(c.Target, "point_ops", "btree", 1);
    // Operators are created before the classes that name them, and classes are dropped before the
    // operators, since PostgreSQL refuses to drop an operator that a class still uses.
    ExpectGolden(c.ScriptOf("CreateOperators", "AlterOperators", "CreateOperatorClasses",
                            "AlterOperatorClasses", "DropOperatorClasses", "DropOperators"),
                 "PostgreSQLOperators.sql");
}

TEST(OtherKindPassesTest, RegisteredUnderThePassTableNames) {
    TPassRegistry registry;
    RegisterObjectPasses(registry);
    const std::set<std::string> names = {
        "CreateOperators",       "AlterOperators",       "DropOperators",
        "CreateOperatorClasses", "AlterOperatorClasses", "DropOperatorClasses",
        "CreateRules",           "AlterRules",           "DropRules",
        "CreateDefaults",        "AlterDefaults",        "DropDefaults"};
    for (const std::string& name : names)
        EXPECT_NE(registry.Find(name), nullptr) << name;
}

}  // namespace
}  // namespace otherkinds

namespace otherkinds {
namespace {

// One member and its expected text. An empty signature writes no parentheses, and withReturn
// decides whether the member gets a NUMBER(10,2) result.
struct MemberCase {
    const char* name;
    bool isFunction;
    const char* signature;
    TTypeDirective directive;
    bool withReturn;
    const char* expected;
};

// Member texts of an Oracle object type, as the type's member list writes
// them.
TEST(MemberPrcDataTest, CreateTexts) {
    TTypeDirective overriding;
    overriding.Overriding = true;
    TTypeDirective notFinal;
    notFinal.NotFinal = true;
    TTypeDirective notInstantiable;
    notInstantiable.NotInstantiable = true;
    const MemberCase cases[] = {
        {"Display",
         false,
         "(SELF IN OUT NOCOPY Shape)",
         {},
         false,
         "   MEMBER PROCEDURE Display(SELF IN OUT NOCOPY Shape)"},
        {"Area", true, "", overriding, true,
         "   OVERRIDING MEMBER FUNCTION Area RETURN NUMBER(10,2)"},
        {"Scale", true, "(factor NUMBER)", notInstantiable, true,
         "   NOT INSTANTIABLE MEMBER FUNCTION Scale(factor NUMBER) RETURN NUMBER(10,2)"},
        // "NOT FINAL" ends without a blank; MEMBER does not run into it.
        {"Draw", false, "", notFinal, false, "   NOT FINAL MEMBER PROCEDURE Draw"},
        // A function read without its return value writes no RETURN clause.
        {"Broken", true, "", {}, false, "   MEMBER FUNCTION Broken"},
    };
    TObjs objs;
    objs.SetDatabaseType(TDatabaseType::dbOracle);
    for (const MemberCase& m : cases) {
        TMemberPrcData member(&objs);
        member.ObjName = m.name;
        member.IsFunction = m.isFunction;
        member.MemberSignature = m.signature;
        member.MemberDirective = m.directive;
        // A function's result is its output parameter with an empty name; precision 10 and scale 2
        // give RETURN NUMBER(10,2).
        if (m.withReturn) {
            TFldData* result = member.AddOutputParam("");
            result->DataType = dtNumber;
            result->Precision = 10;
            result->Scale = 2;
        }
        EXPECT_EQ(member.ClassName(), "TMemberPrcData");
        EXPECT_EQ(member.CreateSQL(), m.expected) << m.name;
    }
}

}  // namespace
}  // namespace otherkinds
