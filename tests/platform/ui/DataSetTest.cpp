/*
 * Checks the in-memory data set: its cursor, its edit buffer and its typed fields. Append or Edit
 * opens a buffer, SetAsString fills it, and Post stores it or Cancel drops it; moving to another
 * row posts it too. Rows are numbered from 1, and closing hides them without losing them. Misuse
 * such as writing while browsing or reading while closed raises EDatabaseError.
 */
#include "platform/ui/DataSet.h"

#include <gtest/gtest.h>

namespace {

using ui::EDatabaseError;
using ui::TClientDataSet;
using ui::TFieldType;

class DataSetTest : public testing::Test {
  protected:
    DataSetTest() : ds(nullptr, "ClientDataSet1") {
        ds.AddField("Nome", TFieldType::String, 10);
        ds.AddField("Ip", TFieldType::String, 20);
        ds.AddField("TAMANHO", TFieldType::Integer);
        ds.CreateDataSet();
    }
    void AddRow(const std::string& nome) {
        ds.Append();
        ds.FieldByName("nome").SetAsString(nome);
        ds.Post();
    }
    // Walks the rows from the first to the end, so it moves the cursor and posts a pending edit on
    // the way. Callers that care about the current row must check it before this call.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (ds.First(); !ds.Eof(); ds.Next())
            names.push_back(ds.FieldByName("NOME").AsString());
        return names;
    }
    TClientDataSet ds;
};

TEST_F(DataSetTest, FieldNamesIgnoreCase) {
    // Comparing addresses shows that both spellings give the same field object, not two equal
    // ones.
    EXPECT_EQ(&ds.FieldByName("ip"), &ds.FieldByName("IP"));
    EXPECT_EQ(&ds.FieldByName("Ip"), &ds.Fields(1));
    EXPECT_EQ(ds.FindField("Endereco"), nullptr);
    EXPECT_THROW(ds.FieldByName("Endereco"), EDatabaseError);
}

TEST_F(DataSetTest, AppendPostsAtTheEndAndBecomesCurrent) {
    EXPECT_TRUE(ds.Eof());
    // With no rows, reading a field gives an empty string and does not raise.
    EXPECT_EQ(ds.FieldByName("Nome").AsString(), "");
    AddRow("01.ini");
    AddRow("PD.INI");
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(ds.FieldByName("Nome").AsString(), "PD.INI");
    EXPECT_EQ(Names(), (std::vector<std::string>{"01.ini", "PD.INI"}));
}

TEST_F(DataSetTest, EditChangesOnlyTheCurrentRowAndCancelDropsTheChange) {
    AddRow("a");
    AddRow("b");
    ds.First();
    ds.Edit();
    ds.FieldByName("Ip").SetAsString("10.0.0.1");
    EXPECT_EQ(ds.FieldByName("Ip").AsString(), "10.0.0.1");  // the edit buffer
    ds.Post();
    ds.Next();
    ds.Edit();
    ds.FieldByName("Ip").SetAsString("lost");
    ds.Cancel();
    // Row b never had an Ip, so after Cancel it is empty again instead of "lost".
    EXPECT_EQ(ds.FieldByName("Ip").AsString(), "");
    ds.First();
    EXPECT_EQ(ds.FieldByName("Ip").AsString(), "10.0.0.1");
}

TEST_F(DataSetTest, MovingPostsAPendingEdit) {
    AddRow("a");
    ds.Append();
    ds.FieldByName("Nome").SetAsString("b");
    ds.First();  // posts the insert
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(DataSetTest, DeleteMovesToTheNextRowOrTheLastOne) {
    for (const char* n : {"a", "b", "c"})
        AddRow(n);
    ds.SetRecNo(2);
    ds.Delete();
    // With b gone, c takes its place as record 2. Deleting c leaves nothing after it, so the
    // cursor falls back to a.
    EXPECT_EQ(ds.FieldByName("Nome").AsString(), "c");
    ds.Delete();
    EXPECT_EQ(ds.FieldByName("Nome").AsString(), "a");
    ds.Delete();
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_TRUE(ds.Eof());
    EXPECT_THROW(ds.Delete(), EDatabaseError);
}

TEST_F(DataSetTest, EmptyDataSetRemovesEveryRow) {
    AddRow("a");
    AddRow("b");
    ds.EmptyDataSet();
    EXPECT_EQ(ds.RecordCount(), 0);
    EXPECT_TRUE(Names().empty());
}

TEST_F(DataSetTest, CloseKeepsTheRowsAndOpenStartsAtTheFirst) {
    AddRow("a");
    AddRow("b");
    ds.Close();
    EXPECT_FALSE(ds.Active());
    EXPECT_THROW(ds.RecordCount(), EDatabaseError);
    EXPECT_THROW(ds.FieldByName("Nome").AsString(), EDatabaseError);
    EXPECT_THROW(ds.Append(), EDatabaseError);
    ds.Open();
    // The cursor was on b when the set closed; opening does not restore that place.
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(ds.FieldByName("Nome").AsString(), "a");
    while (!ds.IsEmpty())
        ds.Delete();
    EXPECT_EQ(ds.RecordCount(), 0);
}

TEST_F(DataSetTest, FieldsKeepTheirTypeAndSize) {
    ds.Append();
    // The field was declared with size 10, so only "travendels" is stored, without an error.
    ds.FieldByName("Nome").SetAsString("travendelsoft.ini");  // 10 bytes kept
    ds.FieldByName("TAMANHO").SetAsString("1234");
    // The refused text leaves the earlier 1234 in the buffer and the insert still open, so Post
    // can follow.
    EXPECT_THROW(ds.FieldByName("TAMANHO").SetAsString("12a"), EDatabaseError);
    ds.Post();
    EXPECT_EQ(ds.FieldByName("Nome").AsString(), "travendels");
    EXPECT_EQ(ds.FieldByName("TAMANHO").AsInteger(), 1234);
    EXPECT_EQ(ds.FieldByName("tamanho").AsString(), "1234");
    EXPECT_TRUE(ds.FieldByName("Ip").IsNull());
    ds.Edit();
    ds.FieldByName("TAMANHO").Clear();
    ds.Post();
    // A cleared field is null, which reads as an empty string or as 0 depending on the type asked
    // for.
    EXPECT_EQ(ds.FieldByName("TAMANHO").AsString(), "");
    EXPECT_EQ(ds.FieldByName("TAMANHO").AsInteger(), 0);
}

TEST_F(DataSetTest, WritingOutsideEditOrInsertRaises) {
    AddRow("a");
    // AddRow has already posted, so no buffer is open for the write or for the Post below.
    EXPECT_THROW(ds.FieldByName("Nome").SetAsString("x"), EDatabaseError);
    EXPECT_THROW(ds.Post(), EDatabaseError);
}

TEST_F(DataSetTest, EditOfAnEmptyDataSetAppends) {
    ds.Edit();
    ds.FieldByName("Nome").SetAsString("a");
    ds.Post();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a"}));
}

TEST_F(DataSetTest, LocateMakesTheMatchingRowCurrent) {
    for (const char* n : {"01.ini", "02.ini", "PD.INI"})
        AddRow(n);
    EXPECT_TRUE(ds.Locate("NOME", "02.ini"));
    EXPECT_EQ(ds.RecNo(), 2);
    // Field names ignore case but values do not, so pd.ini misses PD.INI, and a failed search
    // leaves the cursor on record 2.
    EXPECT_FALSE(ds.Locate("Nome", "pd.ini"));  // exact comparison
    EXPECT_EQ(ds.RecNo(), 2);
}

}  // namespace
