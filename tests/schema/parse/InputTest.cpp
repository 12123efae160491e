/*
 * Checks which files an INPUT statement may read and how their effects and errors come back to the
 * including script. The fixture writes files into a scratch folder, puts the main script into its
 * scripts subfolder and parses it into the extractor's structure. Table T1 is there from the
 * start, and its description serves as the sign that an included file was or was not carried out.
 * The last test uses a parser without an extractor.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "schema/model/DBStructure.h"
#include "schema/parse/ParserExtractor.h"
#include "tests/schema/parse/ParserTestSupport.h"
#include "tests/support/ScratchFolder.h"

namespace {

using namespace parsetest;

// The extractor side of a parse: everything is accepted into one structure.
class AcceptAll : public TParserExtractor {
  public:
    TDBStructure structure;
    // The same container that ParseMain passes to ParseFile, so the table added by the fixture is
    // visible from both sides.
    TObjs* ExtractorObjs() override { return structure.Objs(); }
    // The pointer comes by value: whatever AddObject leaves in it is deleted on return.
    void AddExtractedObject(std::unique_ptr<TDbObj> obj) override {
        structure.Objs()->AddObject(obj, true);
    }
};

class TestTable : public TDbObj {
  public:
    TestTable(TObjs* objs, const std::string& name) : TDbObj(objs) {
        ObjType = TDbObject::dboTable;
        ObjName = name;
    }
    TKindList KindList() const override { return TKindList::Tables; }
};

void Write(const std::string& path, const std::string& text) {
    // An ofstream does not create folders, and a failed open would go unnoticed here, so the
    // parent is made first. The stream is a temporary and is closed at the end of its statement,
    // so the file is complete when the parser opens it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class Input : public ::testing::Test {
  protected:
    Input() : folder("qv-input"), parser(&extractor) {
        std::unique_ptr<TDbObj> table =
            std::make_unique<TestTable>(extractor.ExtractorObjs(), "T1");
        // The structure holds the table from here on; t1 only looks at it.
        t1 = table.get();
        extractor.ExtractorObjs()->AddObject(table, true);
        parser.OnErrorMessage = [this](TObject*, const std::string& text) {
            shown.push_back(text);
        };
    }
    void ParseMain(const std::string& text) {
        Write(folder / "scripts/main.sql", text);
        parser.ScriptName = folder / "scripts/main.sql";
        parser.ParseFile(parser.ScriptName, extractor.ExtractorObjs());
    }

    testsupport::ScratchFolder folder;
    // Must stay declared before parser, which is given its address: members are built in this
    // order and destroyed in reverse, so the extractor is there for the parser's whole life.
    AcceptAll extractor;
    TIbParser parser;
    TDbObj* t1 = nullptr;
    std::vector<std::string> shown;
};

TEST_F(Input, ReadsAFileBesideTheScript) {
    // The file has a terminator of its own; the including script keeps its.
    Write(folder / "scripts/sub/part.sql", "SET TERM ^ ;\nCOMMENT ON TABLE T1 IS 'from part'^\n");
    // The COMMIT after the INPUT is closed by ;, so it would not end if the ^ of the included file
    // stayed in force.
    ParseMain("INPUT 'sub/part.sql';\nCOMMIT;\n");
    EXPECT_EQ(Errors(parser), std::vector<std::string>{});
    EXPECT_EQ(t1->GetDescription(), "from part");
    EXPECT_EQ(parser.Terminator, ";");
}

TEST_F(Input, MissingFileIsAnError) {
    ParseMain("COMMIT;\nINPUT 'nothere.sql';\nCOMMIT;\n");
    // Column 7 is the file name after INPUT, and the message shows it as the script wrote it.
    EXPECT_EQ(Errors(parser), std::vector<std::string>{"2:7 INPUT file not found: nothere.sql"});
}

TEST_F(Input, FilesOutsideTheScriptFolderAreRefused) {
    Write(folder / "outside.sql", "COMMENT ON TABLE T1 IS 'outside';\n");
    // ParseMain would create this folder too late: the link has to be placed in it before.
    std::filesystem::create_directories(folder.path() / "scripts");
    std::filesystem::create_symlink(folder / "outside.sql", folder / "scripts/link.sql");
    // Four ways out of the folder: a climbing path, two absolute paths and a link that lies inside
    // but points outside. The link is caught only if it is resolved before the folders are
    // compared.
    ParseMain("INPUT '../outside.sql';\nINPUT '" + (folder / "outside.sql") +
              "';\nINPUT 'link.sql';\nINPUT '/etc/passwd';\n");
    EXPECT_EQ(Errors(parser),
              (std::vector<std::string>{
                  "1:7 INPUT file outside the folder of the script: ../outside.sql",
                  "2:7 INPUT file outside the folder of the script: " + (folder / "outside.sql"),
                  "3:7 INPUT file outside the folder of the script: link.sql",
                  "4:7 INPUT file outside the folder of the script: /etc/passwd"}));
    EXPECT_EQ(t1->GetDescription(), "");
}

TEST_F(Input, ErrorsOfTheFileAreErrorsOfTheScript) {
    Write(folder / "scripts/bad.sql", "COMMIT;\n\nFOO;\n");
    ParseMain("INPUT 'bad.sql';\nCOMMIT;\n");
    // FOO; gives two errors, one at the word and one at the terminator left behind it. The first
    // carries the included file's name and the line within that file.
    ASSERT_EQ(parser.Messages.Count(), 2u);
    const TMsgData& m = parser.Messages.Items(0);
    EXPECT_EQ(m.Text, "Unknown statement: <Ident>");
    EXPECT_EQ(m.ScriptName, folder / "scripts/bad.sql");
    EXPECT_EQ(m.Line, 3);
    EXPECT_TRUE(parser.Messages.HasErrors());
    // Two messages were recorded, but the handler was called once.
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(Input, NestedInputIsAnError) {
    Write(folder / "scripts/a.sql", "INPUT 'b.sql';\n");
    // The second file exists, so the error comes from the nesting and not from a missing file.
    Write(folder / "scripts/b.sql", "COMMIT;\n");
    ParseMain("INPUT 'a.sql';\n");
    EXPECT_EQ(Errors(parser),
              std::vector<std::string>{"1:7 INPUT inside an INPUT file is not read: b.sql"});
}

TEST(InputWithoutExtractor, IsAnError) {
    TIbParser parser;
    parser.OnErrorMessage = [](TObject*, const std::string&) {};
    parser.ScriptName = "/tmp/x.sql";
    parser.ParseScript({"INPUT 'y.sql';"}, nullptr);
    EXPECT_EQ(Errors(parser),
              std::vector<std::string>{"1:7 INPUT is not read by this parser: y.sql"});
}

}  // namespace
