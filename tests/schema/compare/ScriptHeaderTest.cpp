/*
 * Checks the opening statements a structure comparison writes into its script, for InterBase and
 * Firebird, MySQL, Oracle and the abstract type, and the statements that change a database's
 * default character set. HeaderRig links two structures and an executor to one comparer; a test
 * alters the rig, runs the comparison and matches the rendered script as a whole. The rig puts no
 * schema objects into either structure, so the text holds nothing but header and charset
 * statements. The case tables use a fresh rig per case, so no setting or statement carries over to
 * the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "schema/compare/DBComparer.h"
#include "schema/model/DBStructure.h"
#include "tests/schema/compare/RenderStatements.h"

namespace dbc {
namespace {

using V = TIBSQLServerVersionType;

// The comparer gets raw pointers to the neighbouring members and a callback that captures this. A
// rig must therefore stay where it was built: the tests create it as a local and hand it on by
// reference.
struct HeaderRig {
    TDBStructure master, target;
    TDBComparer comparer;
    TSQLExec exec;
    std::vector<std::string> errors;

    explicit HeaderRig(TDatabaseType type = TDatabaseType::dbInterBase) {
        master.SetDatabaseType(type);
        target.SetDatabaseType(type);
        comparer.SetDatabaseType(type);
        comparer.SetDBStructureMaster(&master);
        comparer.SetDBStructureTarget(&target);
        comparer.SetSQLExec(&exec);
        comparer.OnErrorMessage = [this](TObject*, const std::string& t) { errors.push_back(t); };
        exec.DatabaseType = type;
        // These InterBase settings are filled in for the other database types as well. The
        // master's charset stays unset, yet the basic header cases expect no charset change,
        // because they leave DbCharsetCompare alone.
        TIBServerOptions& options = target.Objs()->IBServerOptions;
        options.SetDBCharSet("WIN1252");
        options.SQLServerVersion = V::st_Firebird_30;
        TConnectionOptions& connection = target.Objs()->ConnectionOptions;
        connection.DatabaseName = "127.0.0.1:/data/shop.fdb";
        connection.UserName = "SYSDBA";
        // The quote has to come out doubled in the CONNECT line: se'cret becomes 'se''cret', as
        // kConnect spells it.
        connection.Password = "se'cret";
    }
    // A failed comparison is recorded without stopping, so the text is still returned and
    // compared. A test that expects Compare() to fail calls it directly instead.
    std::string Run() {
        EXPECT_TRUE(comparer.Compare());
        return comparetest::RenderStatements(exec);
    }
};

// The change is applied to a new rig before Run(), and expected is the complete script, CRLF line
// ends included.
struct HeaderCase {
    const char* name;
    std::function<void(HeaderRig&)> change;
    std::string expected;
};

const std::string kConnect =
    "CONNECT '127.0.0.1:/data/shop.fdb' USER 'SYSDBA' PASSWORD 'se''cret';\r\n";

// The full header runs in the order charset, dialect, connect, AUTODDL, and the other cases show
// what drops or adds a line. Dialects 1 and 2 both lose the dialect line, and a charset of "none"
// counts as no charset even in lower case.
TEST(ScriptHeader, InterBaseCases) {
    const HeaderCase cases[] = {
        {"full", [](HeaderRig&) {},
         "SET NAMES WIN1252;\r\nSET SQL DIALECT 3;\r\n" + kConnect + "SET AUTODDL ON;\r\n"},
        {"database information",
         [](HeaderRig& s) {
             s.target.Objs()->IBServerOptions.DatabaseOptions().ServerVersionText = "WI-V3.0.11";
         },
         "/* Server version: WI-V3.0.11 \r\n*/\r\nSET NAMES WIN1252;\r\nSET SQL DIALECT 3;\r\n" +
             kConnect + "SET AUTODDL ON;\r\n"},
        {"no charset", [](HeaderRig& s) { s.target.Objs()->IBServerOptions.SetDBCharSet(""); },
         "SET SQL DIALECT 3;\r\n" + kConnect + "SET AUTODDL ON;\r\n"},
        {"charset NONE",
         [](HeaderRig& s) { s.target.Objs()->IBServerOptions.SetDBCharSet("none"); },
         "SET SQL DIALECT 3;\r\n" + kConnect + "SET AUTODDL ON;\r\n"},
        {"dialect 1", [](HeaderRig& s) { s.target.Objs()->IBServerOptions.SQLDialect = 1; },
         "SET NAMES WIN1252;\r\n" + kConnect + "SET AUTODDL ON;\r\n"},
        {"dialect 2", [](HeaderRig& s) { s.target.Objs()->IBServerOptions.SQLDialect = 2; },
         "SET NAMES WIN1252;\r\n" + kConnect + "SET AUTODDL ON;\r\n"},
        {"GenerateCOMMIT",
         [](HeaderRig& s) {
             // With GenerateCOMMIT on, the SET AUTODDL ON line disappears; CharsetCase uses this
             // to shorten its header.
             s.comparer.IBServerOptions().IBCompareOptions().GenerateCOMMIT = true;
         },
         "SET NAMES WIN1252;\r\nSET SQL DIALECT 3;\r\n" + kConnect},
        {"no database name",
         [](HeaderRig& s) { s.target.Objs()->ConnectionOptions.DatabaseName.clear(); },
         "SET NAMES WIN1252;\r\nSET SQL DIALECT 3;\r\nSET AUTODDL ON;\r\n"},
        {"role",
         [](HeaderRig& s) {
             // An empty password drops the whole PASSWORD clause rather than writing an empty
             // string, and the role follows the user.
             s.target.Objs()->ConnectionOptions.Password.clear();
             s.target.Objs()->ConnectionOptions.RoleName = "ADMIN";
         },
         "SET NAMES WIN1252;\r\nSET SQL DIALECT 3;\r\n"
         "CONNECT '127.0.0.1:/data/shop.fdb' USER 'SYSDBA' ROLE 'ADMIN';\r\nSET AUTODDL ON;\r\n"},
    };
    for (const HeaderCase& c : cases) {
        HeaderRig s;
        c.change(s);
        EXPECT_EQ(s.Run(), c.expected) << c.name;
    }
}

TEST(ScriptHeader, StatementColumns) {
    HeaderRig s;
    s.Run();
    // Must be fatal, since the lines below index statements 0 to 3.
    ASSERT_EQ(s.exec.Count(), 4);
    const TStatement& names = *s.exec.Statements(0);
    EXPECT_EQ(names.StatType, TStatType::stSetNames);
    EXPECT_EQ(names.ObjName, "WIN1252");
    EXPECT_EQ(s.exec.Statements(1)->StatType, TStatType::stSqlDialect);
    EXPECT_EQ(s.exec.Statements(1)->ObjName, "3");
    EXPECT_EQ(s.exec.Statements(2)->StatType, TStatType::stConnect);
    EXPECT_EQ(s.exec.Statements(2)->ObjName, "");
    EXPECT_EQ(s.exec.Statements(3)->StatType, TStatType::stSet);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.exec.Statements(i)->ObjKind, TDbObject::dboUnknown);
        EXPECT_EQ(s.exec.Statements(i)->Operation, TDbOperation::odbUnknown);
    }
}

const std::string kShortHeader = "SET SQL DIALECT 3;\r\n";

// A target without charset, no connect line and no AUTODDL line, so that the
// charset statements follow a one-line header.
void CharsetCase(HeaderRig& s, const std::string& masterCharSet, V version) {
    // Clears the target's charset, so a case that needs one there has to set it after calling this
    // function.
    s.target.Objs()->IBServerOptions.SetDBCharSet("");
    s.target.Objs()->IBServerOptions.SQLServerVersion = version;
    s.target.Objs()->ConnectionOptions.DatabaseName.clear();
    s.master.Objs()->IBServerOptions.SetDBCharSet(masterCharSet);
    s.comparer.IBServerOptions().IBCompareOptions().GenerateCOMMIT = true;
    s.comparer.IBServerOptions().IBCompareOptions().DbCharsetCompare = true;
}

// Below Firebird 3 the charset is changed by an UPDATE of RDB$DATABASE, from 3 on by ALTER
// DATABASE followed by a comment. Both ways end in SET NAMES and RECONNECT.
TEST(CompareDatabaseCharset, Cases) {
    const HeaderCase cases[] = {
        {"below Firebird 3", [](HeaderRig& s) { CharsetCase(s, "WIN1252", V::st_Firebird_25); },
         kShortHeader + "UPDATE RDB$DATABASE SET RDB$CHARACTER_SET_NAME = 'WIN1252';\r\n"
                        "SET NAMES WIN1252;\r\nRECONNECT;\r\n"},
        {"Firebird 3", [](HeaderRig& s) { CharsetCase(s, "WIN1252", V::st_Firebird_30); },
         kShortHeader + "ALTER DATABASE SET DEFAULT CHARACTER SET WIN1252;\r\n"
                        "/* Database charset: WIN1252 */\r\nSET NAMES WIN1252;\r\nRECONNECT;\r\n"},
        {"master without charset, Firebird 3",
         [](HeaderRig& s) {
             CharsetCase(s, "", V::st_Firebird_30);
             // Without this both sides would have no charset and count as equal. It also brings
             // the SET NAMES ISO8859_1 line back into the header.
             s.target.Objs()->IBServerOptions.SetDBCharSet("ISO8859_1");
         },
         "SET NAMES ISO8859_1;\r\n" + kShortHeader +
             "ALTER DATABASE SET DEFAULT CHARACTER SET NONE;\r\n"
             "/* Database charset: <none> */\r\nSET NAMES NONE;\r\nRECONNECT;\r\n"},
        {"master without charset, Firebird 2.1",
         [](HeaderRig& s) {
             // In the UPDATE a missing master charset becomes an unquoted Null, while SET NAMES
             // still says NONE.
             CharsetCase(s, "", V::st_Firebird_21);
             s.target.Objs()->IBServerOptions.SetDBCharSet("ISO8859_1");
         },
         "SET NAMES ISO8859_1;\r\n" + kShortHeader +
             "UPDATE RDB$DATABASE SET RDB$CHARACTER_SET_NAME = Null;\r\n"
             "SET NAMES NONE;\r\nRECONNECT;\r\n"},
        {"equal charsets", [](HeaderRig& s) { CharsetCase(s, "", V::st_Firebird_30); },
         kShortHeader},
        {"switched off",
         [](HeaderRig& s) {
             CharsetCase(s, "WIN1252", V::st_Firebird_30);
             // The charsets still differ here, so the option alone keeps the change out of the
             // script.
             s.comparer.IBServerOptions().IBCompareOptions().DbCharsetCompare = false;
         },
         kShortHeader},
    };
    for (const HeaderCase& c : cases) {
        HeaderRig s;
        c.change(s);
        EXPECT_EQ(s.Run(), c.expected) << c.name;
        EXPECT_TRUE(s.errors.empty()) << c.name;
    }
}

// Charset names go unquoted into ALTER DATABASE and SET NAMES, so a name with more than a plain
// word would add statements of its own. The comparison fails with one error, and the header
// written before that point stays in the executor.
TEST(CompareDatabaseCharset, ANameThatIsNoPlainWordIsRefused) {
    HeaderRig s;
    CharsetCase(s, "WIN1252; DROP TABLE X", V::st_Firebird_30);
    EXPECT_FALSE(s.comparer.Compare());
    EXPECT_EQ(comparetest::RenderStatements(s.exec), kShortHeader);
    ASSERT_EQ(s.errors.size(), 1u);
}

TEST(ScriptHeader, OtherServers) {
    {
        HeaderRig s(TDatabaseType::dbMySQL);
        // For MySQL both charset lines come from the comparer's own options, not from the target's
        // charset, which the rig left at WIN1252.
        s.comparer.MySQLServerOptions().CharSet = "utf8";
        s.comparer.MySQLServerOptions().Names = "utf8";
        s.target.Objs()->ConnectionOptions.DatabaseName = "shop";
        EXPECT_EQ(s.Run(), "SET CHARACTER SET utf8;\r\nSET NAMES utf8;\r\nUSE shop;\r\n");
    }
    {
        HeaderRig s(TDatabaseType::dbOracle);
        TConnectionOptions& connection = s.target.Objs()->ConnectionOptions;
        connection.DatabaseName = "SHOP";
        // The host name does not show up in the expected text, and the rig's password appears only
        // as asterisks in a commented-out connect line.
        connection.HostName = "dbhost";
        connection.UserName = "SCOTT";
        EXPECT_EQ(s.Run(),
                  "-- CONNECT SCOTT/*****@SHOP;\r\nALTER SESSION SET CURRENT_SCHEMA = SHOP;\r\n");
    }
    {
        // The connection settings are filled in here too, yet the abstract type writes no header.
        HeaderRig s(TDatabaseType::dbAbstract);
        EXPECT_EQ(s.Run(), "");
    }
}

}  // namespace
}  // namespace dbc
