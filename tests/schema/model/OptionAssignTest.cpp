/*
 * Checks how the option classes copy themselves and how Reset puts them back. A table of factories
 * drives one test over each ordered pair of classes, while the later tests fill single objects by
 * hand and read the result member by member. Copies run through d.Assign(s) and s.AssignTo(d),
 * which must agree both in the values they deliver and in the error text of a refused pair.
 * FlipAll and ExpectFlippedExceptReconnect belong together: the first fills a source, the second
 * states what must arrive in a fresh target. The last test turns to option names by index and to
 * the text of MySQL table clauses.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "schema/model/ASAOptions.h"
#include "schema/model/ASEOptions.h"
#include "schema/model/ConnectionOptions.h"
#include "schema/model/IBServerOptions.h"
#include "schema/model/MSSQLOptions.h"
#include "schema/model/MySQLOptions.h"
#include "schema/model/OtherServerOptions.h"
#include "schema/model/ScriptOptions.h"

namespace dbc {
namespace {

using V = TIBSQLServerVersionType;

// The name has to equal what ClassName() returns, because the matrix test builds the expected
// error text from it. make yields a new object at each call, so no pair sees values left behind by
// another. ibServerFamily marks the classes that may be assigned into one another although their
// names differ.
struct OptionClass {
    std::string name;
    std::function<std::unique_ptr<TPersistent>()> make;
    bool ibServerFamily;
};

// T is fixed by the template argument, so the lambda captures nothing, and its unique_ptr<T>
// converts to unique_ptr<TPersistent>. That lets factories for different classes share one
// std::function type. The name is passed separately and not compared with T here; a mismatch shows
// up at the ClassName() check in the matrix test.
template <class T>
OptionClass Entry(const char* name, bool ibServerFamily = false) {
    return {name, [] { return std::make_unique<T>(); }, ibServerFamily};
}

// The 23 entries give 23 * 23 = 529 ordered pairs. Five entries carry the family flag, so 5 * 5 =
// 25 pairs are allowed among them, plus 18 self-assignments of the others, 43 in all; the
// remaining 486 must fail. An option class is part of the matrix only once it has an entry here,
// and setting its flag allows it in both directions with all the other flagged classes.
std::vector<OptionClass> AllOptionClasses() {
    return {
        Entry<TConnectionOptions>("TConnectionOptions"),
        Entry<TIBCompareOptions>("TIBCompareOptions"),
        Entry<TIBDatabaseOptions>("TIBDatabaseOptions"),
        Entry<TIBServerOptions>("TIBServerOptions", true),
        Entry<TIBComparerOptions>("TIBComparerOptions", true),
        Entry<TIBSQLExecOptions>("TIBSQLExecOptions", true),
        Entry<TIBTableDataComparerOptions>("TIBTableDataComparerOptions", true),
        Entry<TIBEngineOptions>("TIBEngineOptions", true),
        Entry<TScriptOptions>("TScriptOptions"),
        Entry<TMSSQLServerOptions>("TMSSQLServerOptions"),
        Entry<TMSSQLCompareOptions>("TMSSQLCompareOptions"),
        Entry<TMSSQLDatabaseOptions>("TMSSQLDatabaseOptions"),
        Entry<TMySQLServerOptions>("TMySQLServerOptions"),
        Entry<TMySQLCompareOptions>("TMySQLCompareOptions"),
        Entry<TMySQLTableOptions>("TMySQLTableOptions"),
        Entry<TASAServerOptions>("TASAServerOptions"),
        Entry<TASACompareOptions>("TASACompareOptions"),
        Entry<TASEServerOptions>("TASEServerOptions"),
        Entry<TASECompareOptions>("TASECompareOptions"),
        Entry<TASEDatabaseOptions>("TASEDatabaseOptions"),
        Entry<TOracleServerOptions>("TOracleServerOptions"),
        Entry<TPGSQLServerOptions>("TPGSQLServerOptions"),
        Entry<TDB2ServerOptions>("TDB2ServerOptions"),
    };
}

// Every pair of option classes: a class assigns into itself, the
// InterBase/Firebird server options into each other, and every other pair
// fails with the assignment error, both ways (Assign and AssignTo).
TEST(OptionAssignTest, MatrixOfClasses) {
    const auto classes = AllOptionClasses();
    for (const auto& src : classes) {
        for (const auto& dst : classes) {
            // Both objects are made anew for each pair, even when src and dst are the same entry,
            // so a self-assignment here means two objects of one class, not one object copied onto
            // itself.
            auto s = src.make();
            auto d = dst.make();
            ASSERT_EQ(s->ClassName(), src.name);
            // For example, TIBServerOptions into TIBEngineOptions passes through the flag,
            // TScriptOptions into TScriptOptions through the equal name, and TMSSQLServerOptions
            // into TMySQLServerOptions through neither.
            const bool allowed = src.name == dst.name || (src.ibServerFamily && dst.ibServerFamily);
            // The source comes first in the message, whichever side the call is made on, so one
            // string serves for both calls below.
            const std::string error = "Cannot assign a " + src.name + " to a " + dst.name;
            if (allowed) {
                EXPECT_NO_THROW(d->Assign(*s)) << error;
                EXPECT_NO_THROW(s->AssignTo(*d)) << error;
            } else {
                try {
                    d->Assign(*s);
                    // Reached only if the call did not throw. ADD_FAILURE records the pair and
                    // lets the loops go on, so one run can report several wrong pairs.
                    ADD_FAILURE() << "Assign succeeded: " << error;
                } catch (const EConvertError& e) {
                    EXPECT_EQ(std::string(e.what()), error);
                }
                try {
                    s->AssignTo(*d);
                    ADD_FAILURE() << "AssignTo succeeded: " << error;
                } catch (const EConvertError& e) {
                    EXPECT_EQ(std::string(e.what()), error);
                }
            }
        }
    }
}

// A refusal must come before any member is written. DatabaseName and Port hold values set here and
// Protocol still holds its constructed one, so the test notices a half-done copy as well as a
// target that was reset on failure.
TEST(OptionAssignTest, FailedAssignmentLeavesTargetUnchanged) {
    TConnectionOptions c;
    c.DatabaseName = "a.fdb";
    c.Port = 3050;
    TIBCompareOptions cmp;
    cmp.GenerateCOMMIT = true;
    EXPECT_THROW(c.Assign(cmp), EConvertError);
    EXPECT_EQ(c.DatabaseName, "a.fdb");
    EXPECT_EQ(c.Port, 3050);
    EXPECT_EQ(c.Protocol, TDBCProtocol::ptTCP);
}

// Members are listed one by one in both halves. A member added to TConnectionOptions needs a line
// in each, or a copy that forgets it goes unnoticed.
TEST(OptionAssignTest, ConnectionOptionsCopyEveryMember) {
    TConnectionOptions s;
    s.DatabaseName = "h:/d.fdb";
    s.UserName = "U";
    s.Password = "P";
    s.RoleName = "R";
    s.Port = 3051;
    s.HostName = "h";
    s.Protocol = TDBCProtocol::ptNamedPipe;
    s.UseWindowsAuthentication = true;
    s.ConnectionString = "cs";
    s.ClientLibrary = "lib.so";
    for (bool viaAssignTo : {false, true}) {
        // The target is built inside the loop, so the second pass cannot succeed on values that
        // the first one left.
        TConnectionOptions d;
        viaAssignTo ? s.AssignTo(d) : d.Assign(s);
        EXPECT_EQ(d.DatabaseName, "h:/d.fdb");
        EXPECT_EQ(d.UserName, "U");
        EXPECT_EQ(d.Password, "P");
        EXPECT_EQ(d.RoleName, "R");
        EXPECT_EQ(d.Port, 3051);
        EXPECT_EQ(d.HostName, "h");
        EXPECT_EQ(d.Protocol, TDBCProtocol::ptNamedPipe);
        EXPECT_TRUE(d.UseWindowsAuthentication);
        EXPECT_EQ(d.ConnectionString, "cs");
        EXPECT_EQ(d.ClientLibrary, "lib.so");
    }
}

// Seven of the ten values are the opposite of what Reset restores. The other three,
// ModifySystemTables, GenerateCOMMIT and AllowDataTypeConversion, are the ones Reset leaves alone.
// One helper can therefore serve the copy tests as well as the reset test.
void FlipAll(TIBCompareOptions& o) {
    o.DbCharsetCompare = true;
    o.FldCharsetCompare = true;
    o.UpdateDescriptionMode = TUpdateDescriptionType::udComment;
    o.ModifySystemTables = true;
    o.GenerateCOMMIT = true;
    o.UseRECONNECT = false;
    o.AllowDataTypeConversion = true;
    o.UpdateFieldPosition = false;
    o.ExtractOnlyComparedObjects = false;
    o.IgnoreIBEObjects = false;
}

// Holds only for a target whose UseRECONNECT was still true before the copy. FlipAll puts false
// into the source, so a copied value and a kept one can be told apart.
void ExpectFlippedExceptReconnect(const TIBCompareOptions& d) {
    EXPECT_TRUE(d.DbCharsetCompare);
    EXPECT_TRUE(d.FldCharsetCompare);
    EXPECT_EQ(d.UpdateDescriptionMode, TUpdateDescriptionType::udComment);
    EXPECT_TRUE(d.ModifySystemTables);
    EXPECT_TRUE(d.GenerateCOMMIT);
    EXPECT_TRUE(d.UseRECONNECT);  // never copied: the destination keeps its own
    EXPECT_TRUE(d.AllowDataTypeConversion);
    EXPECT_FALSE(d.UpdateFieldPosition);
    EXPECT_FALSE(d.ExtractOnlyComparedObjects);
    EXPECT_FALSE(d.IgnoreIBEObjects);
}

// Each direction gets its own untouched target, so the result of Assign cannot hide a gap in
// AssignTo.
TEST(OptionAssignTest, CompareOptionsKeepUseReconnect) {
    TIBCompareOptions s;
    FlipAll(s);
    TIBCompareOptions d1, d2;
    d1.Assign(s);
    s.AssignTo(d2);
    ExpectFlippedExceptReconnect(d1);
    ExpectFlippedExceptReconnect(d2);
}

// The server-option descendants assign into each other with their owned
// objects.
TEST(OptionAssignTest, ServerOptionsFamilyAssignsIntoEachOther) {
    // The source and the two targets are three different classes, so the copy has to go through
    // what they share as server options, not through an exact match of class.
    TIBEngineOptions s;
    s.SQLServerVersion = V::st_Firebird_30;
    s.SQLDialect = 1;
    // Set in lower case and expected as "UTF8" in the targets: the character set name comes out
    // upper-cased.
    s.SetDBCharSet("utf8");
    FlipAll(s.IBCompareOptions());
    s.DatabaseOptions().ServerVersionText = "WI-V3";
    s.DatabaseOptions().NumBuffers = 75;

    TIBSQLExecOptions viaAssign;
    viaAssign.Assign(s);
    TIBComparerOptions viaAssignTo;
    s.AssignTo(viaAssignTo);
    // Pointers to the common base let one loop check both targets, which also limits the check to
    // members reachable through TIBServerOptions.
    for (const TIBServerOptions* d :
         std::vector<const TIBServerOptions*>{&viaAssign, &viaAssignTo}) {
        EXPECT_EQ(d->SQLServerVersion, V::st_Firebird_30);
        EXPECT_EQ(d->SQLDialect, 1);
        EXPECT_EQ(d->DBCharSet(), "UTF8");
        ExpectFlippedExceptReconnect(d->IBCompareOptions());
        EXPECT_EQ(d->DatabaseOptions().ServerVersionText, "WI-V3");
        EXPECT_EQ(d->DatabaseOptions().NumBuffers, 75);
    }

    TIBServerOptions target;
    target.SetIBCompareOptions(s.IBCompareOptions());  // the writer copies values
    ExpectFlippedExceptReconnect(target.IBCompareOptions());
    // Equal values would also be seen if both sides shared one object, so the addresses are
    // compared too. The target has to keep the compare options it owns.
    EXPECT_NE(&target.IBCompareOptions(), &s.IBCompareOptions());
}

// CompareDBOptions is false in the source but stays true in the new target, so Assign does not
// carry it over, while the other three members do arrive. Code that needs this switch copied has
// to set it itself.
TEST(OptionAssignTest, AseCompareOptionsKeepCompareDBOptions) {
    TASECompareOptions s;
    s.IgnoreFileGroup = true;
    s.IgnoreSysName = false;
    s.CaseSensitiveIdentifiers = true;
    s.CompareDBOptions = false;
    TASECompareOptions d;
    d.Assign(s);
    EXPECT_TRUE(d.IgnoreFileGroup);
    EXPECT_FALSE(d.IgnoreSysName);
    EXPECT_TRUE(d.CaseSensitiveIdentifiers);
    EXPECT_TRUE(d.CompareDBOptions);
}

// Values are set both on the server options and one level down, in the compare and database
// options they hold, because a copy that stopped at the outer object would leave the inner ones at
// their defaults. The SQL Server and Oracle parts use Assign, the ASE part uses AssignTo.
TEST(OptionAssignTest, OtherServersCopyOwnedObjects) {
    TMSSQLServerOptions ms;
    ms.SQLServerVersion = TMSSQLServerVersionType::st_MSSQL2017;
    ms.Collation = "Latin1_General_CI_AS";
    ms.MSSQLCompareOptions.UpdateColumnPosition = true;
    ms.DatabaseOptions.CompatibilityLevel = 140;
    TMSSQLServerOptions msCopy;
    msCopy.Assign(ms);
    EXPECT_EQ(msCopy.SQLServerVersion, TMSSQLServerVersionType::st_MSSQL2017);
    EXPECT_EQ(msCopy.Collation, "Latin1_General_CI_AS");
    EXPECT_TRUE(msCopy.MSSQLCompareOptions.UpdateColumnPosition);
    EXPECT_EQ(msCopy.DatabaseOptions.CompatibilityLevel, 140);

    TASEServerOptions ase;
    ase.ASECompareOptions.IgnoreFileGroup = true;
    // The options are addressed by index. 12 lies within 0 to 14, the range that the OptionName
    // checks further down treat as named.
    ase.DatabaseOptions.SetOption(12, true);
    ase.DatabaseOptions.Owner = "dbo";
    TASEServerOptions aseCopy;
    ase.AssignTo(aseCopy);
    EXPECT_TRUE(aseCopy.ASECompareOptions.IgnoreFileGroup);
    EXPECT_TRUE(aseCopy.DatabaseOptions.Option(12));
    EXPECT_EQ(aseCopy.DatabaseOptions.Owner, "dbo");

    TOracleServerOptions ora;
    ora.SQLServerVersion = TOracleServerVersionType::st_Oracle_7x;
    TOracleServerOptions oraCopy;
    oraCopy.Assign(ora);
    EXPECT_EQ(oraCopy.SQLServerVersion, TOracleServerVersionType::st_Oracle_7x);
}

// Reset does not restore the constructed state: a new object starts with ptTCP, but Reset leaves
// ptLocal. Code that reuses an object for a TCP connection after Reset must set Protocol again.
TEST(OptionResetTest, ConnectionResetGivesLocalProtocol) {
    TConnectionOptions c;
    EXPECT_EQ(c.Protocol, TDBCProtocol::ptTCP);
    c.DatabaseName = "x";
    c.Password = "p";
    c.Port = 1;
    c.UseWindowsAuthentication = true;
    c.ClientLibrary = "l";
    c.Reset();
    EXPECT_EQ(c.Protocol, TDBCProtocol::ptLocal);
    EXPECT_EQ(c.DatabaseName, "");
    EXPECT_EQ(c.Password, "");
    EXPECT_EQ(c.Port, 0);
    EXPECT_FALSE(c.UseWindowsAuthentication);
    EXPECT_EQ(c.ClientLibrary, "");
}

// All ten members are changed first, so the seven that Reset restores must move back, while the
// three kept switches still show the true that FlipAll gave them.
TEST(OptionResetTest, CompareResetKeepsThreeSwitches) {
    TIBCompareOptions o;
    FlipAll(o);
    o.Reset();
    EXPECT_TRUE(o.UseRECONNECT);
    EXPECT_FALSE(o.DbCharsetCompare);
    EXPECT_FALSE(o.FldCharsetCompare);
    EXPECT_EQ(o.UpdateDescriptionMode, TUpdateDescriptionType::udSysTables);
    EXPECT_TRUE(o.UpdateFieldPosition);
    EXPECT_TRUE(o.ExtractOnlyComparedObjects);
    EXPECT_TRUE(o.IgnoreIBEObjects);
    EXPECT_TRUE(o.ModifySystemTables);  // kept
    EXPECT_TRUE(o.GenerateCOMMIT);
    EXPECT_TRUE(o.AllowDataTypeConversion);
}

TEST(OptionResetTest, OtherServersResets) {
    TMSSQLCompareOptions ms;
    ms.IgnoreFileGroup = true;
    ms.IgnoreSysName = false;
    ms.CaseSensitiveIdentifiers = true;
    ms.UpdateColumnPosition = true;
    ms.Reset();
    EXPECT_FALSE(ms.IgnoreFileGroup);
    EXPECT_TRUE(ms.IgnoreSysName);
    EXPECT_FALSE(ms.CaseSensitiveIdentifiers);
    EXPECT_TRUE(ms.UpdateColumnPosition);  // left as it was

    TASECompareOptions ase;
    ase.CompareDBOptions = false;
    ase.IgnoreSysName = false;
    ase.Reset();
    EXPECT_TRUE(ase.CompareDBOptions);  // Reset sets all four
    EXPECT_TRUE(ase.IgnoreSysName);

    // Reset on server options reaches into the database options they hold, here and in the SQL
    // Server part below. The version does not become empty but goes to a fixed choice: st_ASA9
    // here, st_MSSQL2000 and st_PostgreSQL_8x further down.
    TASAServerOptions asa;
    asa.SQLServerVersion = TASAServerVersionType::st_ASA5;
    asa.DatabaseOptions.QuotedIdentifier = false;
    asa.DatabaseOptions.Collation = "1252LATIN1";
    asa.Reset();
    EXPECT_EQ(asa.SQLServerVersion, TASAServerVersionType::st_ASA9);
    EXPECT_TRUE(asa.DatabaseOptions.QuotedIdentifier);
    EXPECT_EQ(asa.DatabaseOptions.Collation, "");

    TMSSQLServerOptions mss;
    mss.SQLServerVersion = TMSSQLServerVersionType::st_MSSQL2012;
    mss.DBCharSet = "x";
    mss.DatabaseOptions.RecursiveTriggers = true;
    mss.Reset();
    EXPECT_EQ(mss.SQLServerVersion, TMSSQLServerVersionType::st_MSSQL2000);
    EXPECT_EQ(mss.DBCharSet, "");
    EXPECT_FALSE(mss.DatabaseOptions.RecursiveTriggers);

    TPGSQLServerOptions pg;
    pg.SQLServerVersion = TPGSQLServerVersionType::st_PostgreSQL_9x;
    pg.Reset();
    EXPECT_EQ(pg.SQLServerVersion, TPGSQLServerVersionType::st_PostgreSQL_8x);
}

// An index outside 0 to 14 gives an empty name and no exception, so both ends are tried, with 15
// and -1.
TEST(OtherServerOptionsTest, AseOptionNamesAndMySQLClauses) {
    EXPECT_EQ(TASEDatabaseOptions::OptionName(0), "abort tran on log full");
    EXPECT_EQ(TASEDatabaseOptions::OptionName(11), "select into/bulkcopy/pllsort");
    EXPECT_EQ(TASEDatabaseOptions::OptionName(14), "unique auto_identity index");
    EXPECT_EQ(TASEDatabaseOptions::OptionName(15), "");
    EXPECT_EQ(TASEDatabaseOptions::OptionName(-1), "");

    // Clauses appear only for members that were given something to say, so a new object yields no
    // text. Each clause brings its own leading line break, the first included. The zero Checksum
    // adds nothing to the result, and the quote in the comment is doubled, so it's becomes
    // 'it''s'.
    TMySQLTableOptions t;
    EXPECT_EQ(t.TableOptionsText(), "");
    t.Engine = "InnoDB";
    t.SetDefaultCharset("latin1");
    t.Checksum = 0;
    t.Comment = "it's";
    t.MaxRows = 10;
    EXPECT_EQ(t.TableOptionsText(),
              "\r\nENGINE=InnoDB\r\nDEFAULT CHARSET=latin1\r\nCOMMENT='it''s'\r\nMAX_ROWS=10");
}

}  // namespace
}  // namespace dbc
