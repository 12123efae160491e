// The column alteration's texts on the servers before Firebird 3 (their
// system-table updates), its warnings on Firebird 3, and the conversion
// kinds. The Firebird 3 statements themselves run on the server in
// ColumnAlterationServerTest.cpp.
#include <gtest/gtest.h>

#include "schema/objects/ColumnAlteration.h"
#include "schema/objects/DmnData.h"
#include "schema/objects/TblData.h"
#include "tests/schema/objects/ColumnSetters.h"
#include "tests/schema/objects/CompareRun.h"

using namespace dbc;
using kindtests::AddTo;
using V = TIBSQLServerVersionType;

namespace {

using columnsetters::TColumn;
using columnsetters::Type;
using columnsetters::With;

// What one comparison of the two ORDERS tables left behind. The run is held by pointer because
// CompareRun has a reference member bound to its own comparison, so it has to stay at one address
// when the result is returned. It also has to outlive the checks: the warnings, the conversion
// notes and the statements they point to belong to it, while the texts are plain copies.
struct AlterRun {
    std::unique_ptr<kindtests::CompareRun> run;
    std::vector<std::string> texts;  // every statement and comment, lines joined by CR LF
};

// ORDERS (ID, QTY) on both sides; QTY built by `target` and `master`.
AlterRun Alter(V version, bool allow, const TColumn& target, const TColumn& master,
               bool charsets = false) {
    // Turns a column setter into a builder for a whole side. Both lambdas capture by value, so the
    // builder keeps its own copy of the setter, the version and the switches. The options are set
    // on both sides, but CompareRun hands the comparer those of the master.
    auto build = [=](const TColumn& column) {
        return [=](TObjs& objs) {
            objs.IBServerOptions.SQLServerVersion = version;
            objs.IBServerOptions.IBCompareOptions().AllowDataTypeConversion = allow;
            objs.IBServerOptions.IBCompareOptions().FldCharsetCompare = charsets;
            TTblData* t = AddTo<TTblData>(objs, "ORDERS");
            t->AddField("ID")->DataType = dtInteger;
            column(*t->AddField("QTY"));
        };
    };
    AlterRun r;
    // The order turns round here: Alter takes the target column first, reading as old to new,
    // while CompareRun takes the master first.
    r.run = std::make_unique<kindtests::CompareRun>(build(master), build(target));
    for (int i = 0; i < r.run->exec.Count(); ++i) {
        std::string text;
        // The separator depends on the text gathered so far, not on the line's index, so an empty
        // first line would leave no leading CR LF.
        for (const auto& line : r.run->exec.Statements(i)->SQL)
            text += (text.empty() ? "" : "\r\n") + line;
        r.texts.push_back(text);
    }
    return r;
}

// The end of each UPDATE on RDB$FIELDS expected here. A column's type is kept in the RDB$FIELDS
// row that its RDB$FIELD_SOURCE names, so the subquery goes from ORDERS.QTY to that row. Table and
// column are written into the text, which ties it to the names used in Alter.
const char* kSelector =
    "  WHERE RDB$FIELD_NAME=(SELECT RDB$FIELD_SOURCE FROM RDB$RELATION_FIELDS\r\n"
    "  WHERE RDB$FIELD_NAME='QTY' AND RDB$RELATION_NAME='ORDERS')";

// A UTF8 character takes up to four bytes, so VARCHAR(20) gives RDB$FIELD_LENGTH 20 * 4 = 80 while
// RDB$CHARACTER_LENGTH stays 20. Writing 20 into both would leave room for only five characters of
// the widest kind.
TEST(ColumnAlteration, OldServerWritesTheLengthInBytes) {
    const AlterRun r =
        Alter(V::st_InterBase_5x, true,
              With(Type(dtVarChar, 10), [](TFldData& f) { f.CharSetName = "UTF8"; }),
              With(Type(dtVarChar, 20), [](TFldData& f) { f.CharSetName = "UTF8"; }));
    ASSERT_EQ(r.texts.size(), 2u);
    EXPECT_EQ(r.texts[0],
              "/* Alter Field: ORDERS.QTY: (VARCHAR(10) CHARACTER SET UTF8 -> VARCHAR(20) "
              "CHARACTER SET UTF8) */");
    EXPECT_EQ(r.texts[1], std::string("UPDATE RDB$FIELDS SET\r\n RDB$FIELD_LENGTH=80, "
                                      "RDB$CHARACTER_LENGTH=20,\r\n RDB$FIELD_TYPE=37\r\n") +
                              kSelector);
    // The note has to point at the UPDATE, statement 1, and not at the comment before it. Pointers
    // are compared, so an equal text in another statement would not pass.
    ASSERT_EQ(r.run->ConversionNotes().size(), 1u);
    EXPECT_EQ(r.run->ConversionNotes()[0].Statement, r.run->exec.Statements(1));
}

// Going from NUMERIC(9, 2) to DOUBLE PRECISION has to reset what only the old type used: precision
// becomes NULL and scale 0, in the same UPDATE that sets the new type. A scale of 2 left behind
// would describe a number that is no longer stored as a scaled integer.
TEST(ColumnAlteration, OldServerLeavingNumericClearsItsScale) {
    const AlterRun r = Alter(V::st_InterBase_5x, true,
                             With(Type(dtNumeric),
                                  [](TFldData& f) {
                                      f.Precision = 9;
                                      f.Scale = 2;
                                  }),
                             Type(dtDoublePrecision));
    ASSERT_EQ(r.texts.size(), 2u);
    EXPECT_EQ(r.texts[1], std::string("UPDATE RDB$FIELDS SET\r\n RDB$FIELD_LENGTH=8, "
                                      "RDB$FIELD_TYPE=27, RDB$FIELD_PRECISION=NULL, "
                                      "RDB$FIELD_SCALE=0\r\n") +
                              kSelector);
}

// The order matters: rows holding NULL first get the default, 0, and only then is the flag set.
// The flag's UPDATE carries its own NOT EXISTS condition, so it changes no row while a NULL is
// left in QTY, and the column stays nullable instead of contradicting its data.
TEST(ColumnAlteration, OldServerSetsNotNullOnlyWithoutNulls) {
    const AlterRun r =
        Alter(V::st_Firebird_25, true, Type(dtInteger), With(Type(dtInteger), [](TFldData& f) {
                  f.Nullable = false;
                  f.DefaultValue = "0";
              }));
    // The count is asserted before any indexing, since a shorter script would make the later
    // subscripts run past the end. Texts 2 and 5 are counted but not compared.
    ASSERT_EQ(r.texts.size(), 6u);  // and the closing empty comment
    EXPECT_EQ(r.texts[0], "/* Alter Field (Null / Not Null)... */");
    EXPECT_EQ(r.texts[1], "UPDATE ORDERS SET QTY = 0 WHERE QTY IS NULL");
    EXPECT_EQ(r.texts[3],
              "UPDATE RDB$RELATION_FIELDS SET RDB$NULL_FLAG = 1 WHERE RDB$FIELD_NAME='QTY' AND "
              "RDB$RELATION_NAME='ORDERS'\r\n  AND NOT EXISTS (SELECT 1 FROM ORDERS WHERE QTY IS "
              "NULL)");
    EXPECT_EQ(r.texts[4], "ALTER TABLE ORDERS ALTER COLUMN QTY SET DEFAULT 0");
}

// The default is needed both as source and in compiled form, and only the server can compile it.
// So a domain is created with DEFAULT 7, both columns are copied from its RDB$FIELDS row into the
// column's row, and the domain is dropped. The copy has to come before the drop, which removes the
// row it reads.
TEST(ColumnAlteration, OldestServerCopiesTheDefaultFromATemporaryDomain) {
    const AlterRun r = Alter(V::st_FireBird_15, true, Type(dtInteger),
                             With(Type(dtInteger), [](TFldData& f) { f.DefaultValue = "7"; }));
    ASSERT_EQ(r.texts.size(), 4u);
    EXPECT_EQ(r.texts[0], "CREATE DOMAIN IBCXXX INTEGER DEFAULT 7");
    EXPECT_EQ(r.texts[1],
              "UPDATE RDB$RELATION_FIELDS SET RDB$DEFAULT_SOURCE=\r\n(SELECT RDB$DEFAULT_SOURCE "
              "FROM RDB$FIELDS where RDB$FIELD_NAME='IBCXXX'),\r\nRDB$DEFAULT_VALUE=\r\n(SELECT "
              "RDB$DEFAULT_VALUE FROM RDB$FIELDS where RDB$FIELD_NAME='IBCXXX')\r\nWHERE "
              "RDB$FIELD_NAME='QTY' AND RDB$RELATION_NAME='ORDERS'");
    EXPECT_EQ(r.texts[2], "DROP DOMAIN IBCXXX");
    // A search from the right limited to position 0 can match only at the very start, so this
    // checks a prefix and leaves the rest of the statement open.
    EXPECT_EQ(r.texts[3].rfind("UPDATE RDB$FIELDS SET RDB$DEFAULT_VALUE = NULL,", 0), 0u);
}

// From Firebird 3 on every system-table path is a warning, never an update.
TEST(ColumnAlteration, Firebird3WarnsWhereOlderServersUpdateSystemTables) {
    // Target comes before master, as in Alter: the first case narrows BIGINT to SMALLINT and the
    // second VARCHAR(20) to VARCHAR(10). The last two keep type and length and differ only in
    // character set or collation, so they switch on the character set comparison.
    struct Case {
        TColumn target, master;
        bool charsets;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {Type(dtBigInt), Type(dtSmallInt), false, "which Firebird 3 refuses"},
        {Type(dtVarChar, 20), Type(dtVarChar, 10), false, "which Firebird 3 refuses"},
        {With(Type(dtVarChar, 10), [](TFldData& f) { f.CharSetName = "UTF8"; }),
         Type(dtVarChar, 10), true, "the character set cannot be changed"},
        {Type(dtVarChar, 10),
         With(Type(dtVarChar, 10), [](TFldData& f) { f.CollationName = "PXW_INTL"; }), true,
         "the collation cannot be changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const AlterRun r = Alter(V::st_Firebird_30, true, c.target, c.master, c.charsets);
        // Exactly one warning is asked for, so a column reported twice fails as well as one passed
        // over in silence.
        ASSERT_EQ(r.run->Warnings.size(), 1u);
        EXPECT_NE(r.run->Warnings[0].find(c.reason), std::string::npos) << r.run->Warnings[0];
        // All texts are searched, comments included, for the prefix of the system tables and their
        // columns.
        for (const auto& text : r.texts)
            EXPECT_EQ(text.find("RDB$"), std::string::npos) << text;
    }
}

// D_NONE is added to neither side, so the master's column refers to a domain that cannot be found.
// The error has to name it, which is what lets a reader trace the column.
TEST(ColumnAlteration, AMissingDomainIsAnError) {
    const AlterRun r = Alter(V::st_Firebird_30, false, Type(dtInteger),
                             With(Type(dtDomain), [](TFldData& f) { f.DomainName = "D_NONE"; }));
    ASSERT_EQ(r.run->Errors.size(), 1u);
    EXPECT_NE(r.run->Errors[0].find("D_NONE"), std::string::npos);
}

TEST(ColumnAlteration, ConversionKinds) {
    // The master comes first here, so kind(dtBigInt, dtInteger) asks whether an INTEGER column can
    // become BIGINT. The expected results are 1 where the new type takes the old values, -1 where
    // it may not, and 0 where nothing changes. Lengths matter for text only and may be left at 0
    // elsewhere.
    auto kind = [](std::uint8_t m, std::uint8_t t, int mLength = 0, int tLength = 0) {
        TFldData master(nullptr), target(nullptr);
        master.DataType = m;
        master.CharLength = mLength;
        target.DataType = t;
        target.CharLength = tLength;
        return ConversionKind(master, target);
    };
    EXPECT_EQ(kind(dtBigInt, dtInteger), 1);
    EXPECT_EQ(kind(dtSmallInt, dtBigInt), -1);
    EXPECT_EQ(kind(dtInteger, dtSmallInt), 1);
    EXPECT_EQ(kind(dtVarChar, dtVarChar, 20, 10), 1);
    EXPECT_EQ(kind(dtVarChar, dtVarChar, 10, 20), -1);
    EXPECT_EQ(kind(dtInteger, dtInteger), 0);
    EXPECT_EQ(kind(dtInteger, dtVarChar, 0, 10), -1);
    EXPECT_EQ(kind(dtVarChar, dtInteger, 20), 1);
    // The server's shortest text for the old values.
    EXPECT_EQ(kind(dtVarChar, dtInteger, 11), 1);
    // The longest INTEGER, -2147483648, has 11 characters with its sign, so VARCHAR(11) passes and
    // VARCHAR(10) does not. In the same way -32768 needs 6, which makes CHAR(5) too short for
    // SMALLINT.
    EXPECT_EQ(kind(dtVarChar, dtInteger, 10), -1);
    EXPECT_EQ(kind(dtChar, dtSmallInt, 5), -1);
    EXPECT_EQ(kind(dtVarChar, dtTimestamp, 24), -1);
    EXPECT_EQ(kind(dtVarChar, dtDate, 10), 1);
    EXPECT_EQ(kind(dtVarChar, dtBoolean, 10), -1);
    EXPECT_EQ(kind(dtBoolean, dtInteger), -1);
    // Dates and times: into text or DATE into TIMESTAMP only.
    EXPECT_EQ(kind(dtTimestamp, dtDate), 1);
    // This is the narrowing direction: a TIMESTAMP made into a DATE would lose its time of day.
    EXPECT_EQ(kind(dtDate, dtTimestamp), -1);
    EXPECT_EQ(kind(dtTimestamp, dtTime), -1);
    EXPECT_EQ(kind(dtDate, dtInteger), -1);
    EXPECT_EQ(kind(dtInteger, dtDate), -1);
    EXPECT_EQ(kind(dtVarChar, dtTime, 13), 1);
    EXPECT_EQ(kind(dtDoublePrecision, dtFloat), 1);
    EXPECT_EQ(kind(dtInteger, dtBlob), -1);
    EXPECT_EQ(BytesPerChar("UTF8"), 4);
    EXPECT_EQ(BytesPerChar("WIN1252"), 1);
}

}  // namespace
