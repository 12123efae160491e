/*
 * Checks the texts of domains and how a changed domain is carried over, mainly on InterBase and
 * Firebird. CompareRun takes one builder for the master and one for the target, with an optional
 * callback that adjusts the comparer, and Lines flattens the resulting statements for comparison.
 * The server version set in the builders decides the route: ALTER DOMAIN clauses, a temporary
 * domain, or updates of the system tables. The last tests cover PostgreSQL base types, domains and
 * owners through OtherKindsComparer, and members of Oracle types.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "schema/objects/DmnData.h"
#include "schema/objects/TblData.h"
#include "schema/objects/ViwData.h"
#include "tests/schema/objects/CompareRun.h"
#include "tests/schema/objects/OtherKindsContext.h"

using namespace dbc;
using kindtests::AddTo;
using kindtests::CompareRun;
using kindtests::MakeIBObjs;

namespace {

// Filled by position in braces, so the field order is part of every spec below. Everything after
// charSet has a default: {dtInteger, 0, ""} is a nullable integer without collation, default or
// check.
struct DomainSpec {
    std::uint8_t type;
    int length;
    std::string charSet;
    std::string collation = {};
    std::string defaultValue = {};
    std::string check = {};
    bool nullable = true;
    int subType = 0;
};

TDmnData* AddDomain(TObjs& objs, const std::string& name, const DomainSpec& spec) {
    TDmnData* d = AddTo<TDmnData>(objs, name);
    TFldData& t = *d->DomainType;
    t.DataType = spec.type;
    // The one length goes into both fields, so a spec does not tell characters from bytes:
    // VARCHAR(20) in UTF8 has 20 in each.
    t.CharLength = spec.length;
    t.Length = spec.length;
    t.CharSetName = spec.charSet;
    t.CollationName = spec.collation;
    t.DefaultValue = spec.defaultValue;
    t.CheckSource = spec.check;
    t.Nullable = spec.nullable;
    t.SubType = spec.subType;
    return d;
}

// Gives one string per statement, its lines joined by a bare line feed. That is why the expected
// drop texts here have \n where DropStatement itself has \r\n.
std::vector<std::string> Lines(const TSQLExec& exec) {
    std::vector<std::string> lines;
    for (int i = 0; i < exec.Count(); ++i) {
        std::string text;
        // The separator is added only once there is text, so the first line gets none, and empty
        // lines at the start leave no trace.
        for (const auto& line : exec.Statements(i)->SQL)
            text += (text.empty() ? "" : "\n") + line;
        lines.push_back(text);
    }
    return lines;
}

TEST(DmnData, CreateAndDropTexts) {
    auto objs = MakeIBObjs();
    objs->IBServerOptions.SetDBCharSet("UTF8");
    // The output order is not the order of the spec: character set, default, NOT NULL, check, and
    // the collation last.
    TDmnData* d = AddDomain(*objs, "D_NAME",
                            {dtVarChar, 20, "WIN1252", "PXW_INTL", "'x'", " (VALUE <> '')", false});
    EXPECT_EQ(d->CreateSQL(),
              "CREATE DOMAIN D_NAME AS VARCHAR(20) CHARACTER SET WIN1252 DEFAULT 'x' NOT NULL "
              "CHECK (VALUE <> '') COLLATE PXW_INTL");
    EXPECT_EQ(d->DropStatement(), "/* Drop: D_NAME (TDmnData) */\r\nDROP DOMAIN D_NAME");
    EXPECT_EQ(d->DisplayName(), "D_NAME");
}

// Default, check and nullability change by their own clauses: no TYPE
// statement, nothing of the dependents dropped.
TEST(DmnData, DefaultCheckAndNullabilityKeepTheType) {
    // Returns a builder that holds its own copy of the spec, so it does not depend on how long the
    // braced argument lives.
    auto build = [](const DomainSpec& spec) {
        return [spec](TObjs& objs) {
            objs.IBServerOptions.SetDBCharSet("UTF8");
            AddDomain(objs, "D_NAME", spec);
        };
    };
    // The master comes first and the target second, so 'b' and NOT NULL are what the script must
    // reach. An InterBase domain holds a single check, which is why the old one is dropped,
    // without a name, before the new one is added.
    CompareRun run(build({dtVarChar, 20, "WIN1252", "PXW_INTL", "'b'", " (VALUE <> 'x')", false}),
                   build({dtVarChar, 20, "WIN1252", "PXW_INTL", "'a'", " (VALUE <> '')", true}));
    EXPECT_EQ(Lines(run.exec), (std::vector<std::string>{
                                   "/* Alter Domain: D_NAME - Check(...) */",
                                   "ALTER DOMAIN D_NAME DROP CONSTRAINT",
                                   "ALTER DOMAIN D_NAME ADD CHECK (VALUE <> 'x')",
                                   "ALTER DOMAIN D_NAME SET DEFAULT 'b'",
                                   "ALTER DOMAIN D_NAME SET NOT NULL",
                               }));
    // Conversion notes stand for changes of the type, and here it stays the same.
    EXPECT_TRUE(run.ConversionNotes().empty());

    // The opposite direction: the master has no default and allows null, so both clauses turn into
    // DROP.
    CompareRun back(build({dtVarChar, 20, "WIN1252", "", "", "", true}),
                    build({dtVarChar, 20, "WIN1252", "", "'a'", "", false}));
    EXPECT_EQ(Lines(back.exec), (std::vector<std::string>{"ALTER DOMAIN D_NAME DROP DEFAULT",
                                                          "ALTER DOMAIN D_NAME DROP NOT NULL"}));
}

TEST(DmnData, TypeChangeKeepsTheCharacterSet) {
    auto build = [](int length) {
        return [length](TObjs& objs) {
            objs.IBServerOptions.SetDBCharSet("UTF8");
            // WIN1252 differs from the database's UTF8. A TYPE clause without a character set
            // would fall back to the database's, so the statement has to repeat it.
            AddDomain(objs, "D_CITY", {dtVarChar, length, "WIN1252"});
        };
    };
    CompareRun run(build(40), build(20));
    EXPECT_EQ(
        Lines(run.exec),
        (std::vector<std::string>{"ALTER DOMAIN D_CITY TYPE VARCHAR(40) CHARACTER SET WIN1252"}));
    ASSERT_EQ(run.ConversionNotes().size(), 1u);
    EXPECT_EQ(run.ConversionNotes()[0].Text,
              "Domain D_CITY: DataType conversion VARCHAR(20) CHARACTER SET WIN1252 -> "
              "VARCHAR(40)");
}

// Character sets are not compared by default: a widened domain keeps its own.
TEST(DmnData, WithoutCharsetComparisonTheTypeChangeKeepsTheTargetsCharset) {
    // The master names no character set, yet the expected statement has WIN1252, taken from the
    // target. No comparer callback is passed, so the compare options keep their defaults.
    CompareRun run(
        [](TObjs& objs) {
            objs.IBServerOptions.SetDBCharSet("UTF8");
            AddDomain(objs, "D_CITY", {dtVarChar, 40, ""});
        },
        [](TObjs& objs) {
            objs.IBServerOptions.SetDBCharSet("UTF8");
            AddDomain(objs, "D_CITY", {dtVarChar, 20, "WIN1252"});
        });
    EXPECT_EQ(
        Lines(run.exec),
        (std::vector<std::string>{"ALTER DOMAIN D_CITY TYPE VARCHAR(40) CHARACTER SET WIN1252"}));
}

// A blob's sub type cannot change on Firebird 3: a warning. A collated
// domain is widened through a temporary domain, its collation kept.
TEST(DmnData, RefusedChangesWarnAndACollatedDomainIsWidened) {
    auto collated = [](int length) {
        return [length](TObjs& objs) {
            AddDomain(objs, "D_NAME", {dtVarChar, length, "UTF8", "UNICODE_CI"});
            // The length also picks the blob's sub type: the master, built with 40, gets 1 and the
            // target, built with 20, gets 0. One call thus makes both domains differ.
            AddDomain(objs, "D_MEMO", {dtBlob, 0, "", "", "", "", true, length == 40 ? 1 : 0});
        };
    };
    // D_MEMO is reported first although it is added second. For D_NAME the new type is first
    // created under the temporary name, then the old domain is dropped and created again, and the
    // temporary one goes last. No column uses the domain here, so nothing is moved between these
    // steps.
    CompareRun run(collated(40), collated(20));
    EXPECT_EQ(Lines(run.exec),
              (std::vector<std::string>{
                  "/* WARNING: Domain D_MEMO: blob SUB_TYPE/SEGMENT SIZE BLOB -> BLOB SUB_TYPE 1 "
                  "cannot be changed */",
                  "/* Alter Domain: D_NAME - type through a temporary domain (collation kept) */",
                  "CREATE DOMAIN IBC$TEMP_D_NAME AS VARCHAR(40) CHARACTER SET UTF8 COLLATE "
                  "UNICODE_CI",
                  "DROP DOMAIN D_NAME",
                  "CREATE DOMAIN D_NAME AS VARCHAR(40) CHARACTER SET UTF8 COLLATE UNICODE_CI",
                  "DROP DOMAIN IBC$TEMP_D_NAME"}));
    // Only the blob is refused. Its warning is both kept in this list and written into the script
    // as a comment.
    EXPECT_EQ(run.Warnings.size(), 1u);
}

TEST(DmnData, BeforeFirebird3NullabilityWarnsAndCollationIsWrittenBack) {
    auto build = [](int length, bool nullable) {
        return [length, nullable](TObjs& objs) {
            // On this version the TYPE statement carries no collation, so a separate update looks
            // up the id of UNICODE_CI by name and stores it. The null flag is left alone because
            // data type conversion is not allowed here; a later test allows it.
            objs.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_25;
            AddDomain(objs, "D_NAME", {dtVarChar, length, "UTF8", "UNICODE_CI", "", "", nullable});
        };
    };
    CompareRun run(build(40, false), build(20, true));
    EXPECT_EQ(Lines(run.exec),
              (std::vector<std::string>{
                  "ALTER DOMAIN D_NAME TYPE VARCHAR(40) CHARACTER SET UTF8",
                  "Update Rdb$Fields set Rdb$Collation_ID =\n(Select C.Rdb$Collation_ID from "
                  "Rdb$Collations C\nwhere C.Rdb$Collation_Name='UNICODE_CI')\nwhere "
                  "Rdb$Field_Name='D_NAME'",
                  "/* WARNING: Domain D_NAME: nullability NOT NULL needs Firebird 3 or a data "
                  "type conversion; not changed */"}));
}

// "No character set" is the database's: it is never written as NULL, which
// would make the domain NONE.
TEST(DmnData, BeforeFirebird3AMissingCharsetMeansTheDatabasesOne) {
    auto build = [](const std::string& charSet) {
        return [charSet](TObjs& objs) {
            objs.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_25;
            objs.IBServerOptions.SetDBCharSet("UTF8");
            AddDomain(objs, "D_NAME", {dtVarChar, 20, charSet});
        };
    };
    // The two domains differ in nothing but the character set, which is not compared by default.
    // Without this option there would be no difference to act on.
    CompareRun run(build(""), build("WIN1252"), [](TDBComparer& comparer) {
        comparer.IBServerOptions().IBCompareOptions().FldCharsetCompare = true;
    });
    const auto lines = Lines(run.exec);
    // Must stop the test when it fails, since the first element is read next.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "ALTER DOMAIN D_NAME TYPE VARCHAR(20) CHARACTER SET UTF8");
    // Searched for rather than compared by index, so other statements may stand around it. The
    // empty name has been resolved to UTF8 here just as in the TYPE statement.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Update Rdb$Fields set Rdb$Character_Set_ID =\n(Select "
                        "C.Rdb$Character_Set_ID from Rdb$Character_Sets C\nwhere "
                        "C.Rdb$Character_Set_Name='UTF8')\nwhere Rdb$Field_Name='D_NAME'"),
              lines.end())
        << run.Script();
    // Covers the whole script, so a NULL written by any other statement would also be found.
    for (const auto& line : lines)
        EXPECT_EQ(line.find("= NULL"), std::string::npos) << line;
}

TEST(DmnData, CreateAndDropPasses) {
    CompareRun run(
        [](TObjs& m) {
            AddDomain(m, "D_NEW", {dtInteger, 0, ""});
            TDmnData* based = AddDomain(m, "D_BASED", {dtInteger, 0, ""});
            // The dependent object comes first, then the one it needs. D_NEW must be created
            // before D_BASED, although D_BASED comes first by name.
            m.LinkDependency(based, m.FindDomain("D_NEW"), {}, 0, 0);
        },
        [](TObjs& t) {
            AddDomain(t, "D_OLD", {dtInteger, 0, ""});
        });
    EXPECT_EQ(Lines(run.exec),
              (std::vector<std::string>{"/* Create Domains... */", "CREATE DOMAIN D_NEW AS INTEGER",
                                        "CREATE DOMAIN D_BASED AS INTEGER", "/* Drop domains... */",
                                        "/* Drop: D_OLD (TDmnData) */\nDROP DOMAIN D_OLD"}));
}

// The oldest servers copy a changed default or check from a temporary
// domain of the master's type, which goes again at once.
TEST(DmnData, OldServersCopyDefaultAndCheckFromATemporaryDomain) {
    auto build = [](const std::string& defaultValue, const std::string& check) {
        return [defaultValue, check](TObjs& objs) {
            objs.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_InterBase_5x;
            AddDomain(objs, "D_QTY", {dtInteger, 0, "", "", defaultValue, check});
        };
    };
    // The check is handled before the default, each with a temporary domain of its own. Both use
    // the name IBC$TEMP, so the first has to be dropped before the second is created. The
    // temporary domain carries default and check alike, but each update copies just one of them,
    // as source text together with its compiled form, so that the two columns stay in step.
    CompareRun run(build("1", " (VALUE > 0)"), build("", ""));
    EXPECT_EQ(
        Lines(run.exec),
        (std::vector<std::string>{
            "/* Alter Domain: D_QTY - Check(...) */",
            "CREATE DOMAIN IBC$TEMP AS INTEGER DEFAULT 1 CHECK (VALUE > 0)",
            "Update RDB$Fields set Rdb$Validation_Source =\n(Select Rdb$Validation_Source "
            "from Rdb$Fields where Rdb$Field_Name='IBC$TEMP'),\nRdb$Validation_BLR =\n"
            "(Select Rdb$Validation_BLR from Rdb$Fields where "
            "Rdb$Field_Name='IBC$TEMP')\nwhere RDB$FIELD_NAME='D_QTY'",
            "DROP DOMAIN IBC$TEMP", "CREATE DOMAIN IBC$TEMP AS INTEGER DEFAULT 1 CHECK (VALUE > 0)",
            "Update RDB$Fields set Rdb$Default_Source =\n(Select Rdb$Default_Source from "
            "Rdb$Fields where Rdb$Field_Name='IBC$TEMP'),\nRdb$Default_Value =\n(Select "
            "Rdb$Default_Value from Rdb$Fields where Rdb$Field_Name='IBC$TEMP')\nwhere "
            "RDB$FIELD_NAME='D_QTY'",
            "DROP DOMAIN IBC$TEMP"}));
    ASSERT_EQ(run.ConversionNotes().size(), 2u);
    EXPECT_EQ(run.ConversionNotes()[0].Text, "Domain D_QTY: check expression alter");
    EXPECT_EQ(run.ConversionNotes()[1].Text, "Domain D_QTY: Default-value alter");
    // Each note carries the update it stands for.
    for (const auto& note : run.ConversionNotes()) {
        // Stops the test before the pointer is used on the next line.
        ASSERT_NE(note.Statement, nullptr);
        // A reverse search limited to position 0 is a test for the beginning: the note must point
        // to the update, not to the creation or the drop of the temporary domain.
        EXPECT_EQ(note.Statement->SQL.front().rfind("Update RDB$Fields", 0), 0u);
    }
}

// Before Firebird 3, with data type conversion allowed, what no DDL can
// change is written into RDB$FIELDS: one case per column of it.
TEST(DmnData, BeforeFirebird3ConversionsUpdateTheSystemTable) {
    // The tune function sets what a DomainSpec has no field for, on the master's type first and
    // the target's second. It is null where the specs are enough. Lines and notes are compared
    // whole, so one statement too many fails the row as well.
    struct Case {
        const char* label;
        TIBSQLServerVersionType version;
        DomainSpec master;
        DomainSpec target;
        std::function<void(TFldData&, TFldData&)> tune;
        std::vector<std::string> lines;
        std::vector<std::string> notes;
    };
    using V = TIBSQLServerVersionType;
    // Shrinking from 20 to 10 writes both the byte length and the character length. For
    // nullability the system table holds 1 for NOT NULL, and clearing it writes NULL, not 0.
    const std::vector<Case> cases = {
        {"length shrunk",
         V::st_InterBase_5x,
         {dtVarChar, 10, ""},
         {dtVarChar, 20, ""},
         nullptr,
         {"UPDATE RDB$FIELDS SET RDB$FIELD_LENGTH=10, RDB$CHARACTER_LENGTH=10\n  WHERE "
          "RDB$FIELD_NAME='D_X'"},
         {"Domain D_X: character length alter"}},
        {"date made a timestamp",
         V::st_InterBase_5x,
         {dtTimestamp, 0, ""},
         {dtDate, 0, ""},
         nullptr,
         {"UPDATE RDB$FIELDS SET RDB$FIELD_TYPE=35\n  WHERE RDB$FIELD_NAME = 'D_X'"},
         {"Domain D_X: Date/Time/TimeStamp conversion"}},
        {"scale and precision",
         V::st_InterBase_5x,
         {dtNumeric, 0, ""},
         {dtNumeric, 0, ""},
         [](TFldData& m, TFldData& t) {
             // The system table stores the scale as a negative number, so 4 is written as -4,
             // while the precision 15 is written as it is. Each difference has its own update and
             // its own note.
             m.Precision = 15;
             m.Scale = 4;
             t.Precision = 9;
             t.Scale = 2;
         },
         {"/* Alter Domain: D_X - scale conversion */",
          "UPDATE RDB$FIELDS SET RDB$FIELD_SCALE = -4\n  WHERE RDB$FIELD_NAME = 'D_X'",
          "/* Alter Domain: D_X - precision conversion */",
          "UPDATE RDB$FIELDS SET RDB$FIELD_PRECISION = 15\n  WHERE RDB$FIELD_NAME = 'D_X'"},
         {"Domain D_X: Scale conversion", "Domain D_X: Precision conversion"}},
        {"blob sub type and segment size",
         V::st_Firebird_25,
         {dtBlob, 0, "", "", "", "", true, 1},
         {dtBlob, 0, "", "", "", "", true, 0},
         [](TFldData& m, TFldData& t) {
             // The sub type, 0 to 1, comes from the specs and the segment size, 80 to 4096, from
             // here. They go into two separate updates.
             m.SegmentSize = 4096;
             t.SegmentSize = 80;
         },
         {"Update Rdb$Fields set RDB$FIELD_SUB_TYPE = 1\nwhere Rdb$Field_Name='D_X'",
          "Update Rdb$Fields set RDB$SEGMENT_LENGTH = 4096\nwhere Rdb$Field_Name='D_X'"},
         {"Domain D_X: Blob SUB_TYPE difference", "Domain D_X: Blob SEGMENT SIZE difference"}},
        {"null flag set",
         V::st_Firebird_25,
         {dtInteger, 0, "", "", "", "", false},
         {dtInteger, 0, ""},
         nullptr,
         {"Update Rdb$Fields set Rdb$Null_Flag = 1\nwhere Rdb$Field_Name='D_X'"},
         {"Convert: Domain D_X: Nullable difference"}},
        {"null flag cleared",
         V::st_InterBase_5x,
         {dtInteger, 0, ""},
         {dtInteger, 0, "", "", "", "", false},
         nullptr,
         {"Update Rdb$Fields set Rdb$Null_Flag = NULL\nwhere Rdb$Field_Name='D_X'"},
         {"Convert: Domain D_X: Nullable difference"}},
    };
    // The length is written the same way by the oldest servers and by the
    // later ones before Firebird 3.
    std::vector<Case> all = cases;
    // Relies on the row with the shrunk length being the first of the table. The copy keeps its
    // expected lines and gets only another version.
    all.push_back(cases.front());
    all.back().version = V::st_Firebird_25;
    for (const Case& c : all) {
        // Both pointers are filled by the builders while CompareRun sets up its sides, and the
        // callback uses them afterwards. They point into the objects of that run.
        TFldData* m = nullptr;
        TFldData* t = nullptr;
        // The second parameter is a reference to the pointer, so the builder writes through it
        // into m or t above.
        auto build = [&c](const DomainSpec& spec, TFldData*& type) {
            return [&c, spec, &type](TObjs& objs) {
                objs.IBServerOptions.SQLServerVersion = c.version;
                // Set on both sides. Without it the same differences may end in a warning, as the
                // nullability test above shows.
                objs.IBServerOptions.IBCompareOptions().AllowDataTypeConversion = true;
                type = AddDomain(objs, "D_X", spec)->DomainType.get();
            };
        };
        // The callback runs when both sides exist but before they are compared, which is the
        // moment when the types can still be changed.
        CompareRun run(build(c.master, m), build(c.target, t), [&](TDBComparer&) {
            // A null entry in the table gives an empty function, and calling one would throw.
            if (c.tune)
                c.tune(*m, *t);
        });
        EXPECT_EQ(Lines(run.exec), c.lines) << c.label;
        std::vector<std::string> notes;
        for (const auto& note : run.ConversionNotes())
            notes.push_back(note.Text);
        EXPECT_EQ(notes, c.notes) << c.label;
        // Each of these differences has to be converted, not refused.
        EXPECT_TRUE(run.Warnings.empty()) << c.label;
    }
}

// A surplus domain takes the target views that use it along; a view the
// master also has is made again from the master right after the drop.
TEST(DmnData, DroppedDomainRecreatesTheViewsThatUsedIt) {
    // The same table on both sides gives the view something to select from and adds no statement
    // of its own.
    auto base = [](TObjs& objs) {
        TTblData* items = AddTo<TTblData>(objs, "ITEMS");
        items->AddField("ID")->DataType = dtInteger;
    };
    CompareRun run(
        [&](TObjs& m) {
            base(m);
            AddTo<TViwData>(m, "V_ITEMS")->Source = "SELECT ID FROM ITEMS";
        },
        [&](TObjs& t) {
            base(t);
            TDmnData* old = AddDomain(t, "D_OLD", {dtInteger, 0, ""});
            TViwData* view = AddTo<TViwData>(t, "V_ITEMS");
            view->Source = "SELECT ID FROM ITEMS";
            // Only the target's view is tied to the domain. Its source equals the master's, so the
            // drop of the domain is the one reason for touching it. The view has to go first,
            // since the domain cannot be dropped while something depends on it.
            t.AddDependencyPair(view, old, {}, 0, 0);
        });
    ASSERT_TRUE(run.Ok) << run.Script();
    EXPECT_EQ(Lines(run.exec), (std::vector<std::string>{
                                   "/* Drop domains... */",
                                   "DROP VIEW V_ITEMS",
                                   "/* Drop: D_OLD (TDmnData) */\nDROP DOMAIN D_OLD",
                                   "/* Create view: V_ITEMS (ViwData.CreateDependDef) */",
                                   "CREATE VIEW V_ITEMS\n AS \nSELECT ID FROM ITEMS",
                               }))
        << run.Script();
}

}  // namespace

namespace {

using otherkinds::OtherKindsComparer;

// A PostgreSQL base type with the options a C type gives.
TDmnData& BaseType(OtherKindsComparer& c, TObjs& side, const std::string& name) {
    TDmnData& type = c.Add<TDmnData>(side, name, "public");
    TPGTypeOptions& o = *type.PGTypeOptions;
    // This mark makes the object a base type; PgDomain leaves it unset, and IsPGBaseType is then
    // false.
    o.IsBaseType = true;
    o.Input = "money2_in";
    o.Output = "money2_out";
    o.InternalLength = 8;
    o.PassedByValue = true;
    return type;
}

// The check has no name. Domains built here under one name on both sides are equal, which the
// golden test uses for the unchanged case.
TDmnData& PgDomain(OtherKindsComparer& c, TObjs& side, const std::string& name) {
    TDmnData& domain = c.Add<TDmnData>(side, name, "public");
    domain.DomainType->DataType = dtInteger;
    domain.DomainType->CheckSource = " (VALUE > 0)";
    return domain;
}

TEST(DmnDataPostgreSQL, BaseTypeAndDomainTexts) {
    OtherKindsComparer c(TDatabaseType::dbPostgreSQL);
    TDmnData& money = BaseType(c, c.Master, "money2");
    EXPECT_TRUE(money.IsPGBaseType());
    // The options point back to the domain that holds them.
    EXPECT_EQ(money.PGTypeOptions->Domain, &money);
    // Alignment and storage appear although BaseType does not set them: they have defaults.
    // Options without a value, such as RECEIVE, leave no line.
    EXPECT_EQ(money.CreateSQL(),
              "CREATE TYPE public.money2(\r\n"
              "INPUT = money2_in,\r\n"
              "OUTPUT = money2_out,\r\n"
              "INTERNALLENGTH = 8,\r\n"
              "PASSEDBYVALUE,\r\n"
              "ALIGNMENT = int4,\r\n"
              "STORAGE = plain)");
    EXPECT_EQ(money.DropStatement(), "DROP TYPE public.money2");

    // Every option, the delimiter as a PostgreSQL literal.
    TDmnData& full = BaseType(c, c.Master, "Vec");
    TPGTypeOptions& o = *full.PGTypeOptions;
    o.Receive = "vec_recv";
    o.Send = "vec_send";
    o.Analyze = "vec_analyze";
    // Zero counts as a value and is written. The type above leaves this field untouched and gets
    // no EXTERNALLENGTH line.
    o.ExternalLength = 0;
    o.Alignment = 91;  // INT8
    o.Storage = "extended";
    // The value brings its own quotes and is written as it stands, unlike the delimiter below.
    o.DefaultValue = "'0'";
    o.Element = std::make_unique<TFldData>(&c.Master);
    o.Element->DataType = dtFloat;
    // A single apostrophe comes out as four: doubled inside the literal, with one more on each
    // side.
    o.Delimiter = "'";
    EXPECT_EQ(full.CreateSQL(),
              "CREATE TYPE public.\"Vec\"(\r\n"
              "INPUT = money2_in,\r\n"
              "OUTPUT = money2_out,\r\n"
              "RECEIVE = vec_recv,\r\n"
              "SEND = vec_send,\r\n"
              "ANALYZE = vec_analyze,\r\n"
              "INTERNALLENGTH = 8,\r\n"
              "EXTERNALLENGTH = 0,\r\n"
              "PASSEDBYVALUE,\r\n"
              "ALIGNMENT = int8,\r\n"
              "STORAGE = extended,\r\n"
              "DEFAULT = '0',\r\n"
              "ELEMENT = float,\r\n"
              "DELIMITER = '''')");

    // A composite type lists its attributes instead of options.
    TDmnData& pair = c.Add<TDmnData>(c.Master, "pair", "geo");
    // The mark is needed here too, but the attributes replace the whole option list, default
    // alignment and storage included. They keep the order in which they were added, and only "Y"
    // is quoted, for its capital letter.
    pair.PGTypeOptions->IsBaseType = true;
    for (const char* name : {"x", "Y"}) {
        auto attribute = std::make_unique<TFldData>(&c.Master);
        attribute->ObjName = name;
        attribute->DataType = dtInteger;
        pair.PGTypeOptions->CompositeAttributes.push_back(std::move(attribute));
    }
    EXPECT_EQ(pair.CreateSQL(), "CREATE TYPE geo.pair AS (\r\nx integer,\r\n\"Y\" integer)");

    // With no option set the list is empty.
    TDmnData& bare = c.Add<TDmnData>(c.Master, "bare", "public");
    bare.PGTypeOptions->IsBaseType = true;
    // Zero and the empty string switch off the two lines that would otherwise be written by
    // default.
    bare.PGTypeOptions->Alignment = 0;
    bare.PGTypeOptions->Storage.clear();
    EXPECT_EQ(bare.CreateSQL(), "CREATE TYPE public.bare(\r\n)");

    TDmnData& positive = PgDomain(c, c.Master, "positive");
    EXPECT_FALSE(positive.IsPGBaseType());
    // Fixes only the beginning and the missing AS; the rest is whatever the type itself writes, so
    // this check does not pin the type's own text.
    EXPECT_EQ(positive.CreateSQL(),
              "CREATE DOMAIN public.positive " + positive.DomainType->CreateSQL());
    EXPECT_EQ(positive.DropStatement(), "DROP DOMAIN public.positive");
}

// Types and domains created and dropped by the domain passes.
TEST(DmnDataPostgreSQL, PassesScriptEqualsGolden) {
    // One base type and one domain are new, one of each is surplus, and the domain on both sides
    // is unchanged and gives the alter pass nothing to do.
    OtherKindsComparer c(TDatabaseType::dbPostgreSQL);
    BaseType(c, c.Master, "money2");
    PgDomain(c, c.Master, "positive");
    PgDomain(c, c.Master, "kept");
    PgDomain(c, c.Target, "kept");
    BaseType(c, c.Target, "old_type");
    PgDomain(c, c.Target, "Old_Domain");
    otherkinds::ExpectGolden(c.ScriptOf("CreateDomains", "AlterDomains", "DropDomains"),
                             "PostgreSQLDomains.sql");
}

// The whole script changes a base type's owner with ALTER TYPE, a domain's
// with ALTER DOMAIN.
TEST(DmnDataPostgreSQL, OwnerLineFollowsTheBaseTypeMark) {
    OtherKindsComparer c(TDatabaseType::dbPostgreSQL);
    BaseType(c, c.Master, "money2").SetOwnerName("pos");
    PgDomain(c, c.Master, "Positive").SetOwnerName("pos");
    std::vector<std::string> lines;
    // Scripts the master side alone; nothing is compared, and the target stays empty.
    c.Master.WriteScript(lines);
    auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("ALTER TYPE public.money2 OWNER TO pos;"));
    EXPECT_TRUE(has("ALTER DOMAIN public.\"Positive\" OWNER TO pos;"));
    // A script holding both forms would pass the two checks above, so the wrong one is ruled out
    // here.
    EXPECT_FALSE(has("ALTER DOMAIN public.money2 OWNER TO pos;"));
}

// Type members belong to their domain and go with it.
TEST(DmnDataOracle, MembersAreOwnedByTheDomain) {
    // Declared before the domain, which is built on its address, and therefore destroyed after it.
    TObjs objs;
    objs.SetDatabaseType(TDatabaseType::dbOracle);
    auto shape = std::make_unique<TDmnData>(&objs);
    shape->Members.push_back(std::make_unique<TMemberPrcData>(&objs));
    shape->Members.back()->ObjName = "Area";
    // The three leading spaces belong to the member's own text, which is how it lines up inside
    // the object type's list. The name keeps its mixed case without quotes.
    EXPECT_EQ(shape->Members.back()->CreateSQL(), "   MEMBER PROCEDURE Area");
    EXPECT_FALSE(shape->IsPGBaseType());
}

}  // namespace
