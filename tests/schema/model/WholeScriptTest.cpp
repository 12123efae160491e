#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "schema/model/ErrorHook.h"
#include "tests/schema/model/TestKinds.h"
#include "tests/support/TestSettings.h"

using namespace dbc;
using namespace testkinds;

namespace {

std::size_t CountLines(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

TEST(WholeScript, OneSetTermPairPerNonEmptyBodySection) {
    TObjs objs;
    objs.SetDatabaseType(TDatabaseType::dbInterBase);
    AddTo<Procedure>(objs, "P1");
    AddTo<Procedure>(objs, "P2");
    std::vector<std::string> lines{"kept"};
    objs.WriteScript(lines);
    EXPECT_EQ(lines.front(), "kept");
    EXPECT_EQ(CountLines(lines, "SET TERM ^ ;\r\n"), 1u);
    EXPECT_EQ(CountLines(lines, "SET TERM ; ^\r\n"), 1u);
    EXPECT_EQ(CountLines(lines, "CREATE PROCEDURE P1 AS\r\nBEGIN EXIT; END\r\n^"), 1u);
    EXPECT_TRUE(objs.ScriptLines.empty());

    AddTo<Trigger>(objs, "TR", "T");
    lines.clear();
    objs.WriteScript(lines);
    EXPECT_EQ(CountLines(lines, "SET TERM ^ ;\r\n"), 2u);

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
    objs.IBServerOptions.SetDBCharSet("win1252");
    objs.IBServerOptions.SQLDialect = 1;
    std::vector<std::string> lines;
    objs.WriteScript(lines);
    EXPECT_EQ(lines.at(0), "SET NAMES WIN1252;\r\n");
    EXPECT_EQ(lines.at(1),
              "CREATE DATABASE '/db/x.fdb'\r\n USER 'SYSDBA'  DEFAULT CHARACTER SET WIN1252;\r\n");
    for (const auto& line : lines)
        EXPECT_EQ(line.find("s3cret"), std::string::npos);
}

// The header lines of each server type, up to the blank line after them.
TEST(WholeScript, HeaderByDatabaseType) {
    struct Case {
        const char* what;
        void (*setup)(TObjs&);
        std::vector<std::string> header;
    };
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
        const auto blank = std::find(lines.begin(), lines.end(), std::string());
        EXPECT_EQ(std::vector<std::string>(lines.begin(), blank), c.header);
    }
}

TEST(WholeScript, DescriptionModeByServerVersion) {
    using V = TIBSQLServerVersionType;
    const std::pair<V, const char*> cases[] = {
        {V::st_FireBird_15, "DESCRIBE TABLE T\r\n'd';"},
        {V::st_Firebird_20, "COMMENT ON TABLE T IS\r\n'd';"},
        {V::st_Firebird_21, "COMMENT ON TABLE T IS\r\n'd';"},
        {V::st_Firebird_25, "COMMENT ON TABLE T IS\r\n'd';"},
        {V::st_Firebird_30, "DESCRIBE TABLE T\r\n'd';"},
    };
    for (const auto& [version, expected] : cases) {
        SCOPED_TRACE(expected);
        TObjs objs;
        objs.SetDatabaseType(TDatabaseType::dbInterBase);
        objs.IBServerOptions.SQLServerVersion = version;
        AddTo<Table>(objs, "T")->Description = "d";
        std::vector<std::string> lines;
        objs.WriteScript(lines);
        EXPECT_EQ(CountLines(lines, expected), 1u);
        EXPECT_EQ(objs.IBServerOptions.IBCompareOptions().UpdateDescriptionMode,
                  TUpdateDescriptionType::udSysTables);
    }
}

TEST(WholeScript, DescriptionModeIsSwitchedAndPutBackEvenWhenATextThrows) {
    TObjs objs;
    objs.SetDatabaseType(TDatabaseType::dbInterBase);
    objs.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_25;
    Table* t = AddTo<Table>(objs, "T");
    t->Description = "d";
    std::vector<std::string> lines;
    objs.WriteScript(lines);
    EXPECT_EQ(CountLines(lines, "COMMENT ON TABLE T IS\r\n'd';"), 1u);
    auto& mode = objs.IBServerOptions.IBCompareOptions().UpdateDescriptionMode;
    EXPECT_EQ(mode, TUpdateDescriptionType::udSysTables);

    AddTo<Simple>(objs, TDbObject::dboGenerator, TDbObj::TKindList::Generators, "G", "throw");
    EXPECT_THROW(objs.WriteScript(lines), std::runtime_error);
    EXPECT_EQ(mode, TUpdateDescriptionType::udSysTables);
}

TEST(WholeScript, ExportStaysInsideItsFolder) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("qv_export_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    TObjs objs;
    objs.SetDatabaseType(TDatabaseType::dbInterBase);
    objs.ExportFolder = dir.string();
    AddTo<Table>(objs, "../../evil");
    AddTo<Table>(objs, "______evil");
    AddTo<Procedure>(objs, "P");
    std::vector<std::string> lines;
    objs.WriteScript(lines);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"procedure_P_body.sql", "procedure_P_header.sql",
                                               "table_______evil_2_body.sql",
                                               "table_______evil_body.sql"}));
    std::filesystem::remove_all(dir);

    std::vector<std::string> errors;
    ErrorHook = [&errors](const std::string& text) { errors.push_back(text); };
    objs.ExportFolder = (dir / "missing").string();
    objs.WriteScript(lines);
    ErrorHook = DefaultErrorHook;
    EXPECT_EQ(errors.size(), 4u);
}

// The script of a small structure, run by isql-fb against the real server,
// creates a working database.
TEST(WholeScript, IsqlCreatesAWorkingDatabase) {
    TObjs objs;
    objs.SetDatabaseType(TDatabaseType::dbInterBase);
    objs.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    objs.CompareObjects.Exclude(TCmpObjType::coDescription);
    Table* items = AddTo<Table>(objs, "ITEMS");
    items->AddField("ID", "INTEGER NOT NULL");
    items->AddField("Name", "VARCHAR(20)");
    AddTo<Simple>(objs, TDbObject::dboGenerator, TDbObj::TKindList::Generators, "GEN_ITEMS",
                  "CREATE GENERATOR GEN_ITEMS");
    AddTo<View>(objs, "ITEM_NAMES", "SELECT \"Name\" FROM ITEMS");
    AddTo<Procedure>(objs, "COUNT_ITEMS", "BEGIN EXIT; END");
    AddTo<Trigger>(objs, "ITEMS_BI", "ITEMS",
                   "AS BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_ITEMS, 1); END");
    std::vector<std::string> lines;
    objs.WriteScript(lines);

    const auto dir =
        std::filesystem::temp_directory_path() / ("qv_wholescript_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::permissions(dir, std::filesystem::perms::all);
    const std::string db = (dir / "x.fdb").string();
    const std::string password = testsupport::AdminPassword();
    {
        std::ofstream out(dir / "script.sql", std::ios::binary);
        out << "CREATE DATABASE 'localhost:" << db << "' USER 'SYSDBA' PASSWORD '" << password
            << "';\r\n";
        for (const auto& line : lines)
            out << line << "\r\n";
        out << "COMMIT;\r\nINSERT INTO ITEMS (\"Name\") VALUES ('a');\r\nCOMMIT;\r\n";
    }
    const std::string isql = "ISC_USER=SYSDBA ISC_PASSWORD='" + password + "' isql-fb -b -q ";
    ASSERT_EQ(std::system((isql + "-i " + (dir / "script.sql").string() + " > " +
                           (dir / "run.log").string() + " 2>&1")
                              .c_str()),
              0);
    {
        std::ofstream q(dir / "check.sql");
        q << "SELECT I.ID, V.\"Name\" FROM ITEM_NAMES V, ITEMS I;\nEXECUTE PROCEDURE "
             "COUNT_ITEMS;\n";
    }
    ASSERT_EQ(std::system((isql + "-i " + (dir / "check.sql").string() + " localhost:" + db +
                           " > " + (dir / "out.txt").string() + " 2>&1")
                              .c_str()),
              0);
    std::ifstream in(dir / "out.txt");
    const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(out.find("a"), std::string::npos) << out;
    EXPECT_NE(out.find(" 1 "), std::string::npos) << out;
    std::system(("ISC_USER=SYSDBA ISC_PASSWORD='" + password + "' isql-fb -q localhost:" + db +
                 " -i /dev/null >/dev/null 2>&1; true")
                    .c_str());
    std::filesystem::remove_all(dir);
}

}  // namespace
