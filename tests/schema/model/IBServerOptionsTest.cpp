/*
 * Pins the defaults and the composed texts of the server options: the SET NAMES, SET SQL DIALECT
 * and CONNECT statements and the comment that describes a database. The tests set fields or call
 * SetDBCharSet, then compare the result literally, so a change in spacing, quoting or line ends
 * fails here. Login data comes in separately as a TConnectionOptions, which lets one test follow
 * the password through the texts. Each test builds its own objects, so their order does not
 * matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "schema/model/IBServerOptions.h"

namespace dbc {
namespace {

using V = TIBSQLServerVersionType;

TEST(IBServerOptionsTest, FreshAndResetState) {
    TIBServerOptions o;
    EXPECT_EQ(o.SQLServerVersion, V::st_FireBird_15);
    EXPECT_EQ(o.SQLDialect, 3);
    EXPECT_EQ(o.DBCharSet(), "");

    o.SQLServerVersion = V::st_Firebird_25;
    o.SQLDialect = 1;
    o.SetDBCharSet("win1252");
    EXPECT_EQ(o.DBCharSet(), "WIN1252");
    o.DatabaseOptions().ODSMajorVersion = 12;
    // Reset has to reach the nested option objects too, so one field in each is first moved off
    // its default: 12 must fall back to 0, and false to true.
    o.IBCompareOptions().UpdateFieldPosition = false;
    o.Reset();
    EXPECT_EQ(o.SQLServerVersion, V::st_Firebird_25);  // the version is kept
    EXPECT_EQ(o.SQLDialect, 3);
    EXPECT_EQ(o.DBCharSet(), "");
    EXPECT_EQ(o.DatabaseOptions().ODSMajorVersion, 0);
    EXPECT_TRUE(o.IBCompareOptions().UpdateFieldPosition);
}

TEST(IBServerOptionsTest, SetNamesAndDialectStatements) {
    TIBServerOptions o;
    EXPECT_EQ(o.SetNamesStatement(), "");
    // The character set NONE counts as no choice and gives no statement, the same as one that was
    // never set.
    o.SetDBCharSet("none");
    EXPECT_EQ(o.SetNamesStatement(), "");
    o.SetDBCharSet("win1252");
    EXPECT_EQ(o.SetNamesStatement(), "SET NAMES WIN1252");

    EXPECT_EQ(o.DialectStatement(), "SET SQL DIALECT 3");
    o.SQLDialect = 1;
    EXPECT_EQ(o.DialectStatement(), "");
}

TEST(IBServerOptionsTest, ConnectStatementQuotesEveryValue) {
    TIBServerOptions o;
    TConnectionOptions c;
    c.UserName = "SYSDBA";
    EXPECT_EQ(o.ConnectStatement(c), "");  // no database: nothing, even with a user

    // The apostrophe is doubled inside the SQL literal; written once, it would end the literal
    // after the o. Password and role are still empty here, so their clauses are left out.
    c.DatabaseName = "localhost:/data/o'brien.fdb";
    EXPECT_EQ(o.ConnectStatement(c), "CONNECT 'localhost:/data/o''brien.fdb' USER 'SYSDBA'");

    c.Password = "pa'ss";
    c.RoleName = "R";
    EXPECT_EQ(o.ConnectStatement(c),
              "CONNECT 'localhost:/data/o''brien.fdb' USER 'SYSDBA' PASSWORD 'pa''ss' ROLE 'R'");
}

// Only ConnectStatement may carry the password; every other text of the
// options must not.
TEST(IBServerOptionsTest, NoOtherTextCarriesThePassword) {
    const std::string secret = "s3cr3t-Pw";
    TConnectionOptions c;
    c.DatabaseName = "db.fdb";
    c.Password = secret;
    TIBServerOptions o;
    o.SetDBCharSet("WIN1252");
    o.DatabaseOptions().ServerVersionText = "WI-V3.0.11";
    o.DatabaseOptions().ODSMajorVersion = 12;

    // Shows first that the secret does reach the CONNECT text. Without this, the searches below
    // would also pass for a password that was never stored.
    EXPECT_NE(o.ConnectStatement(c).find("PASSWORD '" + secret + "'"), std::string::npos);
    for (const std::string& text :
         {o.SetNamesStatement(), o.DialectStatement(), o.DatabaseInfoComment()})
        EXPECT_EQ(text.find(secret), std::string::npos) << text;

    TIBCompareOptions unrelated;
    try {
        // The error text is checked as well, since a message about a failed assignment could quote
        // the contents of the object.
        c.Assign(unrelated);
        FAIL() << "assignment between unrelated classes succeeded";
    } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()).find(secret), std::string::npos);
    }
}

TEST(IBServerOptionsTest, SupportsInt64ByOdsOrVersion) {
    TIBServerOptions o;
    o.SQLServerVersion = V::st_InterBase_6x;
    EXPECT_TRUE(o.SupportsInt64());
    o.SQLServerVersion = V::st_InterBase_5x;
    EXPECT_FALSE(o.SupportsInt64());
    // The version stays at InterBase 5, which alone gave false. ODS 10 is enough to turn the
    // answer to true and 9 is not.
    o.DatabaseOptions().ODSMajorVersion = 10;
    EXPECT_TRUE(o.SupportsInt64());
    o.DatabaseOptions().ODSMajorVersion = 9;
    EXPECT_FALSE(o.SupportsInt64());
}

TEST(IBDatabaseOptionsTest, InfoCommentGoldenTexts) {
    TIBDatabaseOptions d;
    EXPECT_EQ(d.InfoComment(), "");

    d.PageSize = 8192;  // known, but without ODS the facts line is left out
    EXPECT_EQ(d.InfoComment(), "");

    d.ServerVersionText = "LI-V3.0.11.33703 Firebird 3.0";
    EXPECT_EQ(d.InfoComment(), "/* Server version: LI-V3.0.11.33703 Firebird 3.0 \r\n*/");

    TIBDatabaseOptions ods;
    ods.DBSQLDialect = 3;
    ods.ODSMajorVersion = 12;
    ods.ODSMinorVersion = 0;
    ods.ForcedWrites = 1;
    ods.SweepInterval = 20000;
    ods.PageSize = 8192;
    ods.NumBuffers = 2048;
    // The size in brackets is page size times pages in Kb: 8192 * 2048 = 16777216 bytes, divided
    // by 1024 gives 16384.
    const std::string facts =
        "SQLDialect: 3. ODS: 12.0. Forced writes: On. Sweep inteval: 20000.\r\n"
        "   Page size: 8192. Cache pages: 2048 (16384 Kb). Read-only: False. ";
    EXPECT_EQ(ods.InfoComment(), "/* " + facts + "*/");

    ods.ServerVersionText = "WI-V2.5.9";
    EXPECT_EQ(ods.InfoComment(), "/* Server version: WI-V2.5.9 \r\n   " + facts + "*/");

    // 1,000,000 pages of 32 KiB: the product overflows 32 bits.
    TIBDatabaseOptions big;
    // 32768 * 1000000 = 32768000000 bytes, which is 32000000 Kb. The dialect and the sweep
    // interval are left unset and print as 0.
    big.ODSMajorVersion = 12;
    big.ForcedWrites = 0;
    big.ReadOnly = 1;
    big.PageSize = 32768;
    big.NumBuffers = 1000000;
    EXPECT_EQ(big.InfoComment(),
              "/* SQLDialect: 0. ODS: 12.0. Forced writes: Off. Sweep inteval: 0.\r\n"
              "   Page size: 32768. Cache pages: 1000000 (32000000 Kb). Read-only: True. */");
}

}  // namespace
}  // namespace dbc
