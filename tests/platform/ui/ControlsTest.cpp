/*
 * Drives the memo, radio group, edit and form through real Qt events and checks which handlers run
 * and what is shown. A memo keeps its own list of lines apart from the visible text, so the two
 * can differ during an update or while batching. User actions raise events, whereas changes made
 * from code may not. Modal tests schedule their closing action first, because ShowModal blocks
 * until the form closes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "platform/ui/Memo.h"
#include "platform/ui/RadioGroup.h"

namespace {

TEST(Memo, KeepsLinesAsGivenWithTheirCarriageReturns) {
    ui::TMemo memo(nullptr, "ReceiveServidor");
    memo.Add("10:00:00 - Tentando Ping em: 127.0.0.1");
    memo.Add(std::string("Sucesso ao pingar em 127.0.0.1\r"));
    memo.Add("");
    // This text is split at CRLF and at LF, giving three lines, while the CR at the end of the
    // earlier line stays in it. With the three lines before, that makes six.
    memo.Add(QStringLiteral("ERRO ==== linha 1\r\nlinha 2\nlinha 3"));
    EXPECT_EQ(memo.Lines(), (QStringList{"10:00:00 - Tentando Ping em: 127.0.0.1",
                                         "Sucesso ao pingar em 127.0.0.1\r", "",
                                         "ERRO ==== linha 1", "linha 2", "linha 3"}));
    // One shown line per line; the carriage return is not shown.
    EXPECT_EQ(memo.blockCount(), 6);
    EXPECT_EQ(memo.document()->findBlockByNumber(1).text(), "Sucesso ao pingar em 127.0.0.1");
    EXPECT_TRUE(memo.Text().endsWith("linha 3\r\n"));
}

TEST(Memo, AdditionsDuringAnUpdateAreShownAtItsEnd) {
    ui::TMemo memo(nullptr, "MemoResult");
    memo.BeginUpdate();
    memo.Add("CREATE TABLE A (B INTEGER);");
    memo.Add("COMMIT WORK;\r");
    // The line is already stored, but the widget stays empty until EndUpdate.
    EXPECT_TRUE(memo.toPlainText().isEmpty());
    memo.EndUpdate();
    EXPECT_EQ(memo.toPlainText(), "CREATE TABLE A (B INTEGER);\nCOMMIT WORK;");
    memo.Clear();
    EXPECT_EQ(memo.Count(), 0);
    EXPECT_TRUE(memo.toPlainText().isEmpty());
}

// Batched, lines wait for the next frame and are then shown together, as
// given; the lines themselves are there at once.
TEST(Memo, BatchedLinesAreShownTogetherAtTheNextFrame) {
    ui::TMemo memo(nullptr, "MemoExtr");
    memo.SetBatched(true);
    int changes = 0;
    QObject::connect(&memo, &QPlainTextEdit::textChanged, [&] { ++changes; });
    memo.Add("< Exec SQL >: CLIENTES: create");
    memo.Add(QStringLiteral("erro\r\nlinha 2\r"));
    EXPECT_EQ(memo.Lines(), (QStringList{"< Exec SQL >: CLIENTES: create", "erro", "linha 2\r"}));
    EXPECT_TRUE(memo.toPlainText().isEmpty());
    // The wait runs the event loop, without which the next frame would not come; 5000 ms is only
    // the upper limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !memo.toPlainText().isEmpty(); }, 5000));
    EXPECT_EQ(memo.toPlainText(), "< Exec SQL >: CLIENTES: create\nerro\nlinha 2");
    // Two Add calls made three lines, yet the text changed once.
    EXPECT_EQ(changes, 1);

    // Turning batching off shows what waits; a cleared memo shows nothing
    // that was waiting.
    memo.Add("ultima");
    // The waiting line appears here without a turn of the event loop.
    memo.SetBatched(false);
    EXPECT_TRUE(memo.toPlainText().endsWith("linha 2\nultima"));
    memo.SetBatched(true);
    memo.Add("apagada");
    memo.Clear();
    // Leaves time for a frame that might still be pending, so a line that survived Clear would
    // show up.
    QTest::qWait(50);
    EXPECT_TRUE(memo.toPlainText().isEmpty());
}

TEST(RadioGroup, OnClickOnlyWhenTheUserChangesTheSelection) {
    ui::TForm form("F");
    ui::TRadioGroup group(&form, "RadioGroup1", "Selecione o Host:", {"Padrão", "Alternativa 2"},
                          2);
    group.SetItemIndex(0);
    int clicks = 0;
    group.OnClick = [&] { ++clicks; };
    form.Show();
    // Button 0 was already selected from code, so the click changes nothing and raises no event.
    QTest::mouseClick(group.Button(0), Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(group.Button(1), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(group.ItemIndex(), 1);
    QTest::mouseClick(group.Button(1), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    group.SetItemIndex(0);  // from code: no event
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(group.Button(0)->isChecked());
}

TEST(Edit, OnExitWhenTheFocusMovesToAnotherControl) {
    ui::TForm form("F");
    ui::TEdit edit(&form, "EditHost", "http://127.0.0.1");
    ui::TEdit other(&form, "Other");
    other.move(0, 40);
    int exits = 0;
    edit.OnExit = [&] { ++exits; };
    form.Show();
    form.activateWindow();
    // Focus events reach the edits only in an active window, so without this wait the exit count
    // would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit.setFocus(Qt::TabFocusReason);
    other.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(exits, 1);
    other.setFocus(Qt::TabFocusReason);  // edit had no focus: no exit
    EXPECT_EQ(exits, 1);
}

}  // namespace

namespace {

TEST(Form, ShowModalReturnsWhenTheFormCloses) {
    ui::TForm form("FrmBackupInterno");
    // The timer fires inside the modal loop, where the form is visible; setting the result is
    // enough to end ShowModal.
    QTimer::singleShot(20, [&] {
        EXPECT_TRUE(form.isVisible());
        form.SetModalResult(ui::TModalResult::Ok);
    });
    EXPECT_EQ(form.ShowModal(), ui::TModalResult::Ok);
    EXPECT_FALSE(form.isVisible());
    QTimer::singleShot(20, [&] { form.close(); });
    // Closing without a result gives Cancel, and the Ok of the first run does not carry over.
    EXPECT_EQ(form.ShowModal(), ui::TModalResult::Cancel);
}

}  // namespace
