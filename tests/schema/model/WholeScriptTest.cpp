/*
 * Checks the script that WriteScript builds from a whole container, both as a list of lines and as
 * exported files. The tests fill a container in memory, set server options, and compare chosen
 * lines or the header in front of the first blank line; no server is needed. Several of them check
 * state that must be put back afterwards, namely the description mode and the global ErrorHook.
 * The export tests write into scratch folders and look at the file names found there.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/text/AsciiCase.h"
#include "schema/model/ErrorHook.h"
#include "tests/schema/model/TestKinds.h"
#include "tests/support/ScratchFolder.h"

using namespace dbc;
using namespace testkinds;

namespace {

// Compares whole entries, so the line breaks inside and at the end of an entry have to match too.
std::size_t CountLines(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

TEST(WholeScript, OneSetTermPairPerNonEmptyBodySection) {
    TObjs objs;
    objs.SetDatabaseType(TDatabaseType::dbInterBase);
    AddTo<Procedure>(objs, "P1");
    AddTo<Procedure>(objs, "P2");
    // A line already present must stay in front, which shows that WriteScript appends to the list
    // and does not clear it.
    std::vector<std::string> lines{"kept"};
    objs.WriteScript(lines);
    EXPECT_EQ(lines.front(), "kept");
    // Two procedures share one pair: the first SET TERM makes ^ the terminator for the section,
    // the second brings back the semicolon.
    EXPECT_EQ(CountLines(lines, "SET TERM ^ ;\r\n"), 1u);
    EXPECT_EQ(CountLines(lines, "SET TERM ; ^\r\n"), 1u);
    EXPECT_EQ(CountLines(lines, "CREATE PROCEDURE P1 AS\r\nBEGIN EXIT; END\r\n^"), 1u);
    // The container's own buffer must be empty after the call, or a second script would repeat the
    // first.
    EXPECT_TRUE(objs.ScriptLines.empty());

    // Triggers form a section of their own with its own pair, so the count goes from one to two.
    AddTo<Trigger>(objs, "TR", "T");
    lines.clear();
    objs.WriteScript(lines);
    EXPECT_EQ(CountLines(lines, "SET TERM ^ ;\r\n"), 2u);

    // Sections without objects write no pair at all.
    TObjs empty;
    empty.SetDatabaseType(TDatabaseType::dbInterBase);
    lines.clear();
    empty.WriteScript(lines);
    EXPECT_EQ(CountLines(lines, "SET TERM ^ ;\r\n"), 0u);
}

TEST(WholeScript, HeaderNeverHoldsThePassword) {
    TObjs objs;
    objs.SetDatabaseType(TDatabaseType::dbInterBase);
    objs.ConnectionOptions.DatabaseName = "/db/x.fdb";
    objs.ConnectionOptions.Password = "s3cret";
    // Given in lower case and expected in upper case in both header lines.
    objs.IBServerOptions.SetDBCharSet("win1252");
    // Dialect 1 writes no SET SQL DIALECT line, which is why CREATE DATABASE is found at index 1.
    objs.IBServerOptions.SQLDialect = 1;
    std::vector<std::string> lines;
    objs.WriteScript(lines);
    EXPECT_EQ(lines.at(0), "SET NAMES WIN1252;\r\n");
    EXPECT_EQ(lines.at(1),
              "CREATE DATABASE '/db/x.fdb'\r\n USER 'SYSDBA'  DEFAULT CHARACTER SET WIN1252;\r\n");
    // Looks through the complete script and not just the header, so the password may not slip into
    // a later line either.
    for (const auto& line : lines)
        EXPECT_EQ(line.find("s3cret"), std::string::npos);
}

// The header lines of each server type, up to the blank line after them.
TEST(WholeScript, HeaderByDatabaseType) {
    struct Case {
        const char* what;
        // A plain function pointer, so the setup lambdas cannot capture anything and work on the
        // container they are given.
        void (*setup)(TObjs&);
        std::vector<std::string> header;
    };
    // The first two cases have no database name and a dialect below 3, so nothing is left to write
    // and the header is empty.
    const Case cases[] = {
        {"InterBase dialect 1",
         [](TObjs& o) {
             o.SetDatabaseType(TDatabaseType::dbInterBase);
             o.IBServerOptions.SQLDialect = 1;
         },
         {}},
        {"InterBase dialect 2",
         [](TObjs& o) {
             o.SetDatabaseType(TDatabaseType::dbInterBase);
             o.IBServerOptions.SQLDialect = 2;
         },
         {}},
        {"InterBase with database facts",
         [](TObjs& o) {
             o.SetDatabaseType(TDatabaseType::dbInterBase);
             o.IBServerOptions.SQLDialect = 3;
             o.ConnectionOptions.DatabaseName = "/db/x.fdb";
             // A reference, so the values set below land in the container's own options.
             auto& facts = o.IBServerOptions.DatabaseOptions();
             facts.PageSize = 8192;
             facts.ODSMajorVersion = 12;
             facts.ODSMinorVersion = 0;
             facts.ServerVersionText = "LI-V3.0.11";
         },
         {"SET SQL DIALECT 3;\r\n",
          "CREATE DATABASE '/db/x.fdb'\r\n USER 'SYSDBA'\r\nPAGE_SIZE 8192;\r\n",
          "/* Server Version: LI-V3.0.11.  ODS Version: 12.0. */\r\n"}},
        {"MySQL",
         [](TObjs& o) {
             o.SetDatabaseType(TDatabaseType::dbMySQL);
             o.ConnectionOptions.DatabaseName = "shop";
         },
         {"USE shop;\r\n"}},
        {"Oracle",
         [](TObjs& o) {
             o.SetDatabaseType(TDatabaseType::dbOracle);
             o.ConnectionOptions.DatabaseName = "orcl";
             // Set so that the expected line can show five asterisks in its place.
             o.ConnectionOptions.Password = "pw";
         },
         {"-- CONNECT SYSDBA/*****@orcl;\r\n"}},
        {"MSSQL",
         [](TObjs& o) {
             o.SetDatabaseType(TDatabaseType::dbMSSQL);
             o.ConnectionOptions.DatabaseName = "shop";
         },
         {"USE shop\r\ngo\r\n", "SET QUOTED_IDENTIFIER OFF\r\ngo\r\n",
          "SET ANSI_NULLS OFF\r\ngo\r\n"}},
        {"PostgreSQL",
         [](TObjs& o) {
             o.SetDatabaseType(TDatabaseType::dbPostgreSQL);
             o.ConnectionOptions.DatabaseName = "shop";
         },
         {"/* Database: shop */\r\n"}},
        {"ASE comment lines end like every header line",
         [](TObjs& o) {
             o.SetDatabaseType(TDatabaseType::dbSybaseASE);
             // Without the connection lines the owner comment is all that remains of the header.
             o.ScriptOptions.Connect = false;
             o.ASEServerOptions.DatabaseOptions.Owner = "sa";
         },
         {"-- Owner   : sa\r\ngo\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TObjs objs;
        c.setup(objs);
        std::vector<std::string> lines;
        objs.WriteScript(lines);
        // The first empty entry ends the header. For an empty header it must therefore be the very
        // first line; if there were none, the whole script would be compared.
        const auto blank = std::find(lines.begin(), lines.end(), std::string());
        EXPECT_EQ(std::vector<std::string>(lines.begin(), blank), c.header);
    }
}

TEST(WholeScript, DescriptionModeByServerVersion) {
    using V = TIBSQLServerVersionType;
    // Version 1.5 gets DESCRIBE and the listed versions from 2.0 on get COMMENT ON, with no mode
    // chosen by the test.
    const std::pair<V, const char*> cases[] = {
        {V::st_FireBird_15, "DESCRIBE TABLE T\r\n'd';"},
        {V::st_Firebird_20, "COMMENT ON TABLE T IS\r\n'd';"},
        {V::st_Firebird_21, "COMMENT ON TABLE T IS\r\n'd';"},
        {V::st_Firebird_25, "COMMENT ON TABLE T IS\r\n'd';"},
        {V::st_Firebird_30, "COMMENT ON TABLE T IS\r\n'd';"},
    };
    for (const auto& [version, expected] : cases) {
        SCOPED_TRACE(expected);
        TObjs objs;
        objs.SetDatabaseType(TDatabaseType::dbInterBase);
        objs.IBServerOptions.SQLServerVersion = version;
        AddTo<Table>(objs, "T")->SetDescription("d");
        std::vector<std::string> lines;
        objs.WriteScript(lines);
        EXPECT_EQ(CountLines(lines, expected), 1u);
        // The script used another form than system table updates, so reading udSysTables here
        // shows that the switch lasted just for the call.
        EXPECT_EQ(objs.IBServerOptions.IBCompareOptions().UpdateDescriptionMode,
                  TUpdateDescriptionType::udSysTables);
    }
}

// Firebird 3 writes COMMENT ON whatever mode was chosen (its isql rejects
// DESCRIBE, its system tables are read-only); the chosen mode comes back.
TEST(WholeScript, Firebird3CommentsWhateverTheChosenMode) {
    // Neither of these modes is the one that gets written, so the expected COMMENT ON line cannot
    // come from the chosen mode.
    for (auto mode : {TUpdateDescriptionType::udDescribe, TUpdateDescriptionType::udSysTables}) {
        TObjs objs;
        objs.SetDatabaseType(TDatabaseType::dbInterBase);
        objs.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
        objs.IBServerOptions.IBCompareOptions().UpdateDescriptionMode = mode;
        AddTo<Table>(objs, "T")->SetDescription("d");
        std::vector<std::string> lines;
        objs.WriteScript(lines);
        EXPECT_EQ(CountLines(lines, "COMMENT ON TABLE T IS\r\n'd';"), 1u);
        EXPECT_EQ(objs.IBServerOptions.IBCompareOptions().UpdateDescriptionMode, mode);
    }
}

TEST(WholeScript, DescriptionModeIsSwitchedAndPutBackEvenWhenATextThrows) {
    TObjs objs;
    objs.SetDatabaseType(TDatabaseType::dbInterBase);
    objs.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_25;
    Table* t = AddTo<Table>(objs, "T");
    t->SetDescription("d");
    std::vector<std::string> lines;
    objs.WriteScript(lines);
    EXPECT_EQ(CountLines(lines, "COMMENT ON TABLE T IS\r\n'd';"), 1u);
    // A reference to the live option, so the check after the exception reads the current value and
    // not an old copy.
    auto& mode = objs.IBServerOptions.IBCompareOptions().UpdateDescriptionMode;
    EXPECT_EQ(mode, TUpdateDescriptionType::udSysTables);

    // Simple::CreateSQL throws for this text, which interrupts WriteScript while it is collecting
    // the script.
    AddTo<Simple>(objs, TDbObject::dboGenerator, TDbObj::TKindList::Generators, "G", "throw");
    // The exception has to reach the caller, and the mode must be restored on that way out as well
    // as on a normal return.
    EXPECT_THROW(objs.WriteScript(lines), std::runtime_error);
    EXPECT_EQ(mode, TUpdateDescriptionType::udSysTables);
}

std::vector<std::string> FileNames(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // A directory is listed in no defined order, so the names are sorted to allow a direct
    // comparison.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(WholeScript, ExportStaysInsideItsFolder) {
    testsupport::ScratchFolder dir("qv-export");
    TObjs objs;
    objs.SetDatabaseType(TDatabaseType::dbInterBase);
    objs.ExportFolder = dir.Path();
    // The six characters of ../../ become six underscores, which gives ______evil, the very name
    // of the next table. One of the two files therefore gets the suffix _2, and both stay in the
    // folder.
    AddTo<Table>(objs, "../../evil");
    AddTo<Table>(objs, "______evil");
    AddTo<Procedure>(objs, "P");
    std::vector<std::string> lines;
    objs.WriteScript(lines);
    EXPECT_EQ(
        FileNames(dir.Path()),
        (std::vector<std::string>{"procedure_P_body.sql", "procedure_P_header.sql",
                                  "table_______evil_2_body.sql", "table_______evil_body.sql"}));

    std::vector<std::string> errors;
    // The hook is global and this one refers to a local list, so it must be set back before the
    // list goes out of scope.
    ErrorHook = [&errors](const std::string& text) { errors.push_back(text); };
    objs.ExportFolder = dir / "missing";
    objs.WriteScript(lines);
    ErrorHook = DefaultErrorHook;
    // With the folder missing, each of the four files seen above reports its own error and the
    // call still returns.
    EXPECT_EQ(errors.size(), 4u);
}

// Names that differ only in letter case would share one file where the file
// system ignores case; long names would pass the limit of a file name.
TEST(WholeScript, ExportedFileNamesStayApartAndShort) {
    testsupport::ScratchFolder dir("qv-export-names");
    TObjs objs;
    objs.SetDatabaseType(TDatabaseType::dbInterBase);
    objs.ExportFolder = dir.Path();
    // The two names differ in their last character alone, at position 301. Simply cutting them to
    // the 255 bytes allowed for a file name would make them equal.
    const std::string longA = std::string(300, 'L') + "A";
    const std::string longB = std::string(300, 'L') + "B";
    AddTo<Table>(objs, "abc");
    AddTo<Table>(objs, "ABC");
    AddTo<Table>(objs, longA);
    AddTo<Table>(objs, longB);
    std::vector<std::string> errors;
    ErrorHook = [&errors](const std::string& text) { errors.push_back(text); };
    std::vector<std::string> lines;
    objs.WriteScript(lines);
    ErrorHook = DefaultErrorHook;
    // errors.front() is evaluated just when the check fails, and then the list has an entry.
    EXPECT_TRUE(errors.empty()) << errors.front();

    const std::vector<std::string> names = FileNames(dir.Path());
    ASSERT_EQ(names.size(), 4u);
    // Folding the names to lower case imitates a file system that ignores case; a set of four
    // shows that no two files would meet there.
    std::set<std::string> folded;
    for (const auto& n : names) {
        EXPECT_LE(n.size(), 255u) << n;
        folded.insert(text::LowerAscii(n));
    }
    EXPECT_EQ(folded.size(), 4u);
    // One of the two tables keeps its plain file name and the other must get a different one.
    // Which of them keeps it is left open.
    EXPECT_TRUE(std::count(names.begin(), names.end(), "table_ABC_body.sql") +
                    std::count(names.begin(), names.end(), "table_abc_body.sql") ==
                1);
    // Each long table's file holds its own text.
    std::size_t withA = 0, withB = 0;
    for (const auto& n : names) {
        const std::string text = testsupport::ReadFile(dir / n);
        // The comparison adds 1 or 0, so the sum is the number of files with that name in their
        // text. One long name is not part of the other, so each may be found in one file.
        withA += text.find(longA) != std::string::npos;
        withB += text.find(longB) != std::string::npos;
    }
    EXPECT_EQ(withA, 1u);
    EXPECT_EQ(withB, 1u);
}

}  // namespace
