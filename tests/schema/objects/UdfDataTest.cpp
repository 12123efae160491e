/*
 * Checks the DDL text that a TUdfData gives for itself and the script the comparer writes when
 * external functions differ between two structures. The text tests build one TObjs and read the
 * function's statements directly. The pass tests hand CompareRun two builders, the master first
 * and the target second, and read the script that turns the target into the master. Most expected
 * scripts are compared as a whole, so the order of passes, their header comments and the blank
 * line that closes a block all count. The last three tests compare only the positions of
 * statements.
 */
#include <gtest/gtest.h>

#include "schema/objects/DmnData.h"
#include "schema/objects/TblData.h"
#include "schema/objects/UdfData.h"
#include "schema/objects/ViwData.h"
#include "tests/schema/objects/CompareRun.h"
#include "tests/schema/objects/UdfFixtures.h"

using namespace dbc;
using kindtests::CompareRun;
using kindtests::MakeIBObjs;
using udftests::AddUdf;
using udftests::Arg;

namespace {

// build is a plain function pointer, so the lambdas in the table cannot capture anything; name is
// used only in the failure message.
struct TextCase {
    const char* name;
    void (*build)(TUdfData&);
    const char* expected;
};

// DeclareTexts hands every case a function F with entry point IB_UDF_pi in module ib_udf, so the
// last line of each expected text is the same and only the signature varies.
const TextCase kTextCases[] = {
    {"no arguments",
     [](TUdfData& f) {
         // With no parameters the text has no argument line: RETURNS follows the name directly.
         f.ReturnValue->DataType = dtDoublePrecision;
         f.ReturnValue->ByValue = true;
     },
     "DECLARE EXTERNAL FUNCTION F\r\nRETURNS DOUBLE PRECISION BY VALUE\r\n"
     "ENTRY_POINT 'IB_UDF_pi' MODULE_NAME 'ib_udf'"},
    {"arguments and a freed result",
     [](TUdfData& f) {
         Arg(f, dtCString, 255);
         Arg(f, dtSmallInt);
         Arg(f, dtSmallInt);
         f.ReturnValue->DataType = dtCString;
         // Only CharLength is set for the result, while Arg sets both CharLength and Length; the
         // text must still read CSTRING(255).
         f.ReturnValue->CharLength = 255;
         f.FreeIt = true;
     },
     "DECLARE EXTERNAL FUNCTION F\r\nCSTRING(255), SMALLINT, SMALLINT\r\n"
     "RETURNS CSTRING(255) FREE_IT\r\nENTRY_POINT 'IB_UDF_pi' MODULE_NAME 'ib_udf'"},
    {"result through an argument, descriptors, blobs without segment size",
     [](TUdfData& f) {
         // The segment size is set so that the expected plain BLOB proves it is left out of the
         // declaration.
         Arg(f, dtBlob)->SegmentSize = 4096;
         Arg(f, dtVarChar, 10)->ByDescriptor = true;
         // A parameter number takes the place of a result type, so DataType stays unset. Firebird
         // counts parameters from 1, which makes the BLOB argument the result here.
         f.ReturnValue->ReturnParamNo = 1;
     },
     "DECLARE EXTERNAL FUNCTION F\r\nBLOB, VARCHAR(10) BY DESCRIPTOR\r\n"
     "RETURNS PARAMETER 1\r\nENTRY_POINT 'IB_UDF_pi' MODULE_NAME 'ib_udf'"},
};

TEST(UdfData, DeclareTexts) {
    for (const TextCase& c : kTextCases) {
        // A new structure for each case keeps the arguments and flags of one case out of the next.
        auto objs = MakeIBObjs();
        TUdfData* f = AddUdf(*objs, "F", "IB_UDF_pi");
        c.build(*f);
        // The text carries no closing semicolon; in the pass tests below it is the script that
        // ends the statement with one.
        EXPECT_EQ(f->CreateSQL(), c.expected) << c.name;
    }
}

TEST(UdfData, NamesAndLiteralsAreQuoted) {
    auto objs = MakeIBObjs();
    // Lower case and the apostrophe both force a delimited identifier, where the apostrophe stays
    // single. Inside the single-quoted entry point and module name it is doubled: it's becomes
    // 'it''s'.
    TUdfData* f = AddUdf(*objs, "f's", "it's");
    f->ModuleName = "lib'x";
    f->ReturnValue->DataType = dtInteger;
    EXPECT_EQ(f->CreateSQL(),
              "DECLARE EXTERNAL FUNCTION \"f's\"\r\nRETURNS INTEGER\r\n"
              "ENTRY_POINT 'it''s' MODULE_NAME 'lib''x'");
    // The leading comment shows the bare name and the class, while the statement below it needs
    // the quoted form.
    EXPECT_EQ(f->DropStatement(), "/* Drop: f's (TUdfData) */\r\nDROP EXTERNAL FUNCTION \"f's\"");
    EXPECT_EQ(f->KindList(), TDbObj::TKindList::UDFs);
    // Lookup takes the name as stored, without the quotes that the SQL text adds.
    EXPECT_EQ(objs->FindUdf("f's"), f);
}

// Firebird 3 takes descriptions through COMMENT ON only.
void CommentOn(TObjs& objs) {
    // The mode is an option of one TObjs, so setting it on one side of a comparison leaves the
    // other side as it was.
    objs.IBServerOptions.IBCompareOptions().UpdateDescriptionMode =
        TUpdateDescriptionType::udComment;
}

// Two calls with the same arguments on master and target make equal functions, which a comparison
// leaves out of the script; a different description makes them differ in that alone.
void Pi(TObjs& objs, const std::string& name, const std::string& description = {}) {
    CommentOn(objs);
    TUdfData* f = AddUdf(objs, name, "IB_UDF_pi");
    f->ReturnValue->DataType = dtDoublePrecision;
    f->ReturnValue->ByValue = true;
    f->SetDescription(description);
}

TEST(UdfData, DeclareAndDropPasses) {
    CompareRun run(
        [](TObjs& m) {
            // F_SAME is on both sides and must not show up in the script. F_NEW exists only in the
            // master and is declared; F_OLD exists only in the target and is dropped.
            Pi(m, "F_SAME");
            Pi(m, "F_NEW", "pi again");
        },
        [](TObjs& t) {
            Pi(t, "F_SAME");
            Pi(t, "F_OLD");
        });
    // Declaring comes before dropping, and each pass closes with its own blank line. The
    // description follows its declaration at once, since COMMENT ON needs the function to exist.
    EXPECT_EQ(run.Script(),
              "/* Declare UDF */\r\n"
              "DECLARE EXTERNAL FUNCTION F_NEW\r\nRETURNS DOUBLE PRECISION BY VALUE\r\n"
              "ENTRY_POINT 'IB_UDF_pi' MODULE_NAME 'ib_udf';\r\n"
              "COMMENT ON EXTERNAL FUNCTION F_NEW IS\r\n'pi again';\r\n"
              "\r\n"
              "/* Drop UDF */\r\n"
              "/* Drop: F_OLD (TUdfData) */\r\nDROP EXTERNAL FUNCTION F_OLD;\r\n"
              "\r\n");
}

// A function a new domain's check needs is declared with the domain, with
// its description, once; the pass still writes its header.
TEST(UdfData, AFunctionDeclaredByADomainIsDeclaredOnce) {
    CompareRun run(
        [](TObjs& m) {
            Pi(m, "F_PI", "pi for checks");
            TDmnData* d = kindtests::AddTo<TDmnData>(m, "D_RATIO");
            d->DomainType->DataType = dtDoublePrecision;
            // The source brings its own leading space and parentheses, so it can follow the word
            // CHECK directly in the statement.
            d->DomainType->CheckSource = " (VALUE < F_PI())";
            // The pair runs from the user to what it uses. Domains are created before the UDF
            // pass, so F_PI has to be declared ahead of CREATE DOMAIN or the check would name an
            // unknown function.
            m.AddDependencyPair(d, m.FindUdf("F_PI"), {}, 0, 0);
        },
        nullptr);
    // Both objects are new because no target builder is given. The UDF pass comes second and finds
    // F_PI already declared, which leaves its header followed by the blank line.
    EXPECT_EQ(run.Script(),
              "/* Create Domains... */\r\n"
              "DECLARE EXTERNAL FUNCTION F_PI\r\nRETURNS DOUBLE PRECISION BY VALUE\r\n"
              "ENTRY_POINT 'IB_UDF_pi' MODULE_NAME 'ib_udf';\r\n"
              "COMMENT ON EXTERNAL FUNCTION F_PI IS\r\n'pi for checks';\r\n"
              "CREATE DOMAIN D_RATIO AS DOUBLE PRECISION CHECK (VALUE < F_PI());\r\n"
              "/* Declare UDF */\r\n"
              "\r\n");
}

TEST(UdfData, ADescriptionAloneIsADescriptionStatement) {
    // The description is captured by value because the parameter may refer to a temporary made
    // from a literal, and the returned builder must not depend on how long that lives.
    const auto build = [](const std::string& description) {
        return [description](TObjs& objs) { Pi(objs, "F_PI", description); };
    };
    CompareRun described(build("new words"), build("old words"));
    // Neither a drop nor a declaration appears, so a change of words does not disturb the objects
    // that call the function.
    EXPECT_EQ(described.Script(), "COMMENT ON EXTERNAL FUNCTION F_PI IS\r\n'new words';\r\n\r\n");

    // Only descriptions are taken out and functions are still compared, so the count of zero below
    // shows that the differing words were ignored.
    TCmpObjSetType set = AllCmpObjTypes();
    set.Exclude(TCmpObjType::coDescription);
    CompareRun undescribed(build("new words"), build("old words"),
                           [&](TDBComparer& comparer) { comparer.SetCompareObjects(set); });
    EXPECT_EQ(undescribed.exec.Count(), 0) << undescribed.Script();
}

// A changed function: the trigger that calls it is emptied, its CHECK
// constraint, domain check and expression index dropped, the function
// dropped and declared again with its description; the later passes bring
// the users back.
TEST(UdfData, AChangedFunctionReleasesItsUsersFirst) {
    CompareRun run(
        [](TObjs& m) {
            CommentOn(m);
            // The function must be added before its users, because AddDivUsers looks up F_DIV to
            // link the trigger, procedure and view column to it. Here it returns DOUBLE PRECISION,
            // in the target INTEGER.
            udftests::AddDiv(m, true);
            udftests::AddDivUsers(m);
        },
        [](TObjs& t) {
            udftests::AddDiv(t, false);
            // The users are the same on both sides, so each statement about them in the script
            // comes from the change of F_DIV alone.
            udftests::AddDivUsers(t);
        });
    // CK_ITEMS_NOTE has the name only in a literal and a comment and is absent from the script.
    // CK_ITEMS_QTY writes f_div in lower case, is still found, and comes back in that spelling.
    EXPECT_EQ(run.Script(),
              "/* Alter UDF(Drop/Declare) */\r\n"
              "/* Empty dependent trigger body before Function Alter (Drop/Create) */\r\n"
              "ALTER TRIGGER ITEMS_BI\r\n"
              " AS Declare variable I integer;\r\n"
              "BEGIN I = 0; END;\r\n"
              "/* Empty dependent procedure body before Function Alter (Drop/Create) */\r\n"
              "ALTER PROCEDURE P_HALF(X INTEGER)\r\n"
              " RETURNS(H DOUBLE PRECISION)\r\n"
              " AS\r\n"
              " BEGIN SUSPEND; END;\r\n"
              "/* drop view (field) for UDF alter */\r\n"
              "DROP VIEW V_HALF;\r\n"
              "ALTER TABLE ITEMS DROP CONSTRAINT CK_ITEMS_QTY;\r\n"
              "ALTER DOMAIN D_HALF DROP CONSTRAINT;\r\n"
              "COMMIT;\r\n"
              "/* Drop: IX_ITEMS_HALF (TIdxData) */\r\n"
              "DROP INDEX IX_ITEMS_HALF;\r\n"
              "DROP EXTERNAL FUNCTION F_DIV;\r\n"
              "DECLARE EXTERNAL FUNCTION F_DIV\r\n"
              "INTEGER, INTEGER\r\n"
              "RETURNS DOUBLE PRECISION BY VALUE\r\n"
              "ENTRY_POINT 'IB_UDF_div' MODULE_NAME 'ib_udf';\r\n"
              "COMMENT ON EXTERNAL FUNCTION F_DIV IS\r\n"
              "'integer division';\r\n"
              "\r\n"
              "/* Alter Domain: D_HALF - Check(...) */\r\n"
              "ALTER DOMAIN D_HALF ADD CHECK (F_DIV(VALUE, 2) >= 0);\r\n"
              "/* Create view: V_HALF (ViwData.CreateDependDef) */\r\n"
              "CREATE VIEW V_HALF(\r\n"
              "ID,\r\n"
              "H)\r\n"
              " AS \r\n"
              "SELECT ID, F_DIV(QTY, 2) FROM ITEMS;\r\n"
              "/* Create index... */\r\n"
              "CREATE INDEX IX_ITEMS_HALF ON ITEMS COMPUTED BY (F_DIV(QTY, 2));\r\n"
              "\r\n"
              "/* Create Check... */\r\n"
              "ALTER TABLE ITEMS ADD CONSTRAINT CK_ITEMS_QTY CHECK (f_div(QTY, 2) >= 0);\r\n"
              "/* Alter Procedure... */\r\n"
              "/* Alter (P_HALF) */\r\n"
              "ALTER PROCEDURE P_HALF(X INTEGER)\r\n"
              " RETURNS(H DOUBLE PRECISION)\r\n"
              " AS\r\n"
              "BEGIN\r\n"
              "  H = F_DIV(X, 2);\r\n"
              "  SUSPEND;\r\n"
              "END;\r\n"
              "/* Alter exist trigger... */\r\n"
              "ALTER TRIGGER ITEMS_BI\r\n"
              "AS\r\n"
              "BEGIN\r\n"
              "  NEW.HALF = F_DIV(NEW.QTY, 2);\r\n"
              "END;\r\n"
              "\r\n");
}

// With checks, indices and domains left out of the comparison their passes
// never run: the users come back as the target had them, right after the
// function is declared again.
TEST(UdfData, UsersOfKindsNotComparedAreRestoredAsTheyWere) {
    auto build = [](bool master) {
        return [master](TObjs& objs) {
            udftests::AddDiv(objs, master);
            udftests::AddDivUsers(objs);
        };
    };
    // Only functions are compared, yet the users must still be released, since the drop of F_DIV
    // depends on them whatever is being compared.
    TCmpObjSetType set;
    set.Include(TCmpObjType::coFunction);
    CompareRun run(build(true), build(false),
                   [&](TDBComparer& comparer) { comparer.SetCompareObjects(set); });
    // The release half equals that of the test above. The restore half sits in the same block,
    // before its single closing blank line, and runs in another order: constraint, domain check,
    // index, view, trigger, procedure.
    EXPECT_EQ(run.Script(),
              "/* Alter UDF(Drop/Declare) */\r\n"
              "/* Empty dependent trigger body before Function Alter (Drop/Create) */\r\n"
              "ALTER TRIGGER ITEMS_BI\r\n"
              " AS Declare variable I integer;\r\n"
              "BEGIN I = 0; END;\r\n"
              "/* Empty dependent procedure body before Function Alter (Drop/Create) */\r\n"
              "ALTER PROCEDURE P_HALF(X INTEGER)\r\n"
              " RETURNS(H DOUBLE PRECISION)\r\n"
              " AS\r\n"
              " BEGIN SUSPEND; END;\r\n"
              "/* drop view (field) for UDF alter */\r\n"
              "DROP VIEW V_HALF;\r\n"
              "ALTER TABLE ITEMS DROP CONSTRAINT CK_ITEMS_QTY;\r\n"
              "ALTER DOMAIN D_HALF DROP CONSTRAINT;\r\n"
              "COMMIT;\r\n"
              "/* Drop: IX_ITEMS_HALF (TIdxData) */\r\n"
              "DROP INDEX IX_ITEMS_HALF;\r\n"
              "DROP EXTERNAL FUNCTION F_DIV;\r\n"
              "DECLARE EXTERNAL FUNCTION F_DIV\r\n"
              "INTEGER, INTEGER\r\n"
              "RETURNS DOUBLE PRECISION BY VALUE\r\n"
              "ENTRY_POINT 'IB_UDF_div' MODULE_NAME 'ib_udf';\r\n"
              "ALTER TABLE ITEMS ADD CONSTRAINT CK_ITEMS_QTY CHECK (f_div(QTY, 2) >= 0);\r\n"
              "ALTER DOMAIN D_HALF ADD CHECK (F_DIV(VALUE, 2) >= 0);\r\n"
              "CREATE INDEX IX_ITEMS_HALF ON ITEMS COMPUTED BY (F_DIV(QTY, 2));\r\n"
              "/* Create view: V_HALF (ViwData.CreateDependDef) */\r\n"
              "CREATE VIEW V_HALF(\r\n"
              "ID,\r\n"
              "H)\r\n"
              " AS \r\n"
              "SELECT ID, F_DIV(QTY, 2) FROM ITEMS;\r\n"
              "ALTER TRIGGER ITEMS_BI\r\n"
              "AS\r\n"
              "BEGIN\r\n"
              "  NEW.HALF = F_DIV(NEW.QTY, 2);\r\n"
              "END;\r\n"
              "ALTER PROCEDURE P_HALF(X INTEGER)\r\n"
              " RETURNS(H DOUBLE PRECISION)\r\n"
              " AS\r\n"
              "BEGIN\r\n"
              "  H = F_DIV(X, 2);\r\n"
              "  SUSPEND;\r\n"
              "END;\r\n"
              "\r\n");
}

// A quoted name is matched as written, a plain word in any case; literals
// and comments do not call anything.
TEST(UdfData, OnlyExpressionsThatCallTheFunctionAreReleased) {
    const auto build = [](bool master) {
        return [master](TObjs& objs) {
            // The lower-case name exists only in quoted form. An unquoted F_LOW or f_low folds to
            // upper case in Firebird and so names a different function.
            TUdfData* f = AddUdf(objs, "f_low", "IB_UDF_abs");
            Arg(*f, dtDoublePrecision);
            // The differing result type is what makes the comparer drop and declare the function.
            f->ReturnValue->DataType = master ? dtDoublePrecision : dtInteger;
            TTblData* items = udftests::AddTo<TTblData>(objs, "ITEMS");
            items->AddField("QTY")->DataType = dtInteger;
            udftests::AddCheck(objs, "CK_QUOTED", " (\"f_low\"(QTY) > 0)");
            udftests::AddCheck(objs, "CK_PLAIN", " (F_LOW(QTY) > 0)");
            // The name stands once in a literal and once, quoted, in a line comment. The newline
            // ends that comment, so the closing parenthesis still belongs to the expression.
            udftests::AddCheck(objs, "CK_TEXT", " (QTY <> 'f_low' -- \"f_low\"\n)");
        };
    };
    CompareRun run(build(true), build(false));
    const std::string script = run.Script();
    EXPECT_NE(script.find("DROP CONSTRAINT CK_QUOTED;"), std::string::npos) << script;
    EXPECT_EQ(script.find("DROP CONSTRAINT CK_PLAIN;"), std::string::npos) << script;
    EXPECT_EQ(script.find("DROP CONSTRAINT CK_TEXT;"), std::string::npos) << script;
    EXPECT_LT(script.find("DROP CONSTRAINT CK_QUOTED;"),
              script.find("DROP EXTERNAL FUNCTION \"f_low\";"));
}

// Dropping a function drops the computed field that calls it first.
TEST(UdfData, ADroppedFunctionTakesItsComputedFieldFirst) {
    CompareRun run(
        [](TObjs& m) {
            TTblData* items = udftests::AddTo<TTblData>(m, "ITEMS");
            // The master has neither CALC nor F_OLD, so the field and the function are both due to
            // be dropped.
            items->AddField("QTY")->DataType = dtInteger;
        },
        [](TObjs& t) {
            Pi(t, "F_OLD");
            TTblData* items = udftests::AddTo<TTblData>(t, "ITEMS");
            items->AddField("QTY")->DataType = dtInteger;
            TFldData* calc = items->AddField("CALC");
            calc->Source = "(F_OLD() * QTY)";
            // The link starts at the field and not at its table, which ties the function to CALC
            // alone.
            t.LinkDependency(calc, t.FindUdf("F_OLD"), {}, 0, 0);
        });
    const std::string script = run.Script();
    const auto field = script.find("ALTER TABLE ITEMS DROP CALC;");
    const auto udf = script.find("DROP EXTERNAL FUNCTION F_OLD;");
    ASSERT_NE(field, std::string::npos) << script;
    EXPECT_LT(field, udf) << script;
    // The search starts at the function's drop: the field has already gone by then, and a second
    // DROP CALC would fail on the server.
    EXPECT_EQ(script.find("DROP CALC", udf), std::string::npos) << script;
}

// A view linked as a whole is dropped before the function and created again
// by AlterViews.
TEST(UdfData, AViewThatCallsAChangedFunctionIsCreatedAgain) {
    const auto build = [](bool master) {
        return [master](TObjs& objs) {
            udftests::AddDiv(objs, master);
            TTblData* items = udftests::AddTo<TTblData>(objs, "ITEMS");
            items->AddField("QTY")->DataType = dtInteger;
            TViwData* view = udftests::AddTo<TViwData>(objs, "V_ALL");
            view->AddColumn("H");
            view->Source = "SELECT F_DIV(QTY, 2) FROM ITEMS";
            // The link starts at the view itself, while AddDivUsers links a single column. The two
            // cases are announced by different comments in the script.
            objs.LinkDependency(view, objs.FindUdf("F_DIV"), {}, 0, 0);
        };
    };
    CompareRun run(build(true), build(false));
    const std::string script = run.Script();
    // The header is part of the searched text, so a view released through one of its columns,
    // which is headed "drop view (field)", would not match.
    const auto drop = script.find("/* drop view for UDF alter */\r\nDROP VIEW V_ALL;");
    const auto udf = script.find("DROP EXTERNAL FUNCTION F_DIV;");
    const auto create = script.find("CREATE VIEW V_ALL");
    ASSERT_NE(drop, std::string::npos) << script;
    EXPECT_LT(drop, udf) << script;
    // This check has to come before the comparison below: npos is the largest value, so a missing
    // CREATE VIEW would otherwise count as coming after the function's drop.
    ASSERT_NE(create, std::string::npos) << script;
    EXPECT_LT(udf, create) << script;
}

}  // namespace
