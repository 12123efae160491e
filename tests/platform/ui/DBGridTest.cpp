/*
 * Checks a grid that shows a client data set: its columns, its custom drawing and the link between
 * selected and current row. The fixture fills three rows, and the tests then move or change the
 * data set and look at the grid's model, its selection or an image of its viewport. Record numbers
 * start at 1 and grid rows at 0, so record 2 is row 1. While a cell is drawn, the data set's
 * fields give the drawn row, not the current one.
 */
#include "platform/ui/DBGrid.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPainter>
#include <QTest>
#include <map>

#include "platform/ui/Form.h"
#include "platform/ui/MessageAnswerer.h"

namespace {

using ui::TFieldType;

class DBGridTest : public testing::Test {
  protected:
    DBGridTest() : form("F"), ds(&form, "ClientDataSet1"), grid(&form, "DBGrid2", &ds) {
        ds.AddField("Nome", TFieldType::String, 10);
        ds.AddField("Ping", TFieldType::String, 3);
        ds.CreateDataSet();
        for (const auto& [nome, ping] :
             {std::pair{"01.ini", "SIM"}, {"02.ini", "NAO"}, {"PD.INI", "SIM"}}) {
            ds.Append();
            ds.FieldByName("Nome").SetAsString(nome);
            ds.FieldByName("Ping").SetAsString(ping);
            ds.Post();
        }
        // This column has no field, so its cells hold no data and are left to the draw hook.
        grid.AddColumn("", "Conectou", 53);
        grid.AddColumn("Nome");
        grid.AddColumn("ping", "Ping");
        form.resize(400, 200);
        grid.resize(400, 200);
    }
    QImage Grab() { return grid.viewport()->grab().toImage(); }
    QColor CentreOf(const QImage& image, int row, int column) {
        // The cell rectangle is in viewport coordinates and is used directly as image coordinates,
        // which holds while one image pixel covers one viewport pixel.
        return image.pixelColor(grid.CellRect(row, column).center());
    }

    // Members are destroyed in reverse order, so the grid goes before the data set it reads, and
    // both go before the form they were given.
    ui::TForm form;
    ui::TClientDataSet ds;
    ui::TDBGrid grid;
};

TEST_F(DBGridTest, ColumnsHaveTheirTitlesWidthsAndFields) {
    auto* model = grid.model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Conectou");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Nome");
    EXPECT_EQ(grid.columnWidth(0), 53);
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->index(2, 1).data().toString(), "PD.INI");
    EXPECT_FALSE(model->index(2, 0).data().isValid());
    ds.Close();
    EXPECT_EQ(model->rowCount(), 0);
    ds.Open();
    // Open starts at the first row, so this removes 01.ini and 02.ini moves up to row 0.
    ds.Delete();
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, 1).data().toString(), "02.ini");
}

TEST_F(DBGridTest, TheDrawHookRunsAfterTheDefaultDrawingWithTheDrawnRowsFields) {
    std::map<int, std::string> seen;  // row drawn -> Nome read in the hook
    grid.OnDrawColumnCell = [&](QPainter& canvas, const QRect& rect, int dataCol,
                                const ui::TColumn& column) {
        if (dataCol != 0)
            return;
        EXPECT_EQ(column.title, "Conectou");
        // The drawn row comes from the cell's position and the name from the data set; pairing
        // them shows that the fields follow the drawing. A repeated paint only overwrites the same
        // entry.
        seen[grid.rowAt(rect.center().y())] = ds.FieldByName("Nome").AsString();
        if (ds.FieldByName("PING").AsString() == "SIM")
            canvas.fillRect(rect, Qt::red);
    };
    ds.SetRecNo(2);
    form.Show();
    const QImage image = Grab();
    EXPECT_EQ(seen, (std::map<int, std::string>{{0, "01.ini"}, {1, "02.ini"}, {2, "PD.INI"}}));
    EXPECT_EQ(ds.FieldByName("Nome").AsString(), "02.ini");  // current row unchanged
    // Ping is SIM, NAO, SIM, so the hook paints rows 0 and 2 red and leaves row 1.
    EXPECT_EQ(CentreOf(image, 0, 0), QColor(Qt::red));
    EXPECT_NE(CentreOf(image, 1, 0), QColor(Qt::red));
    EXPECT_EQ(CentreOf(image, 2, 0), QColor(Qt::red));
}

TEST_F(DBGridTest, TheCanvasBrushIsTheCellBackground) {
    grid.OnDrawColumnCell = [](QPainter& canvas, const QRect& rect, int, const ui::TColumn&) {
        canvas.fillRect(rect, canvas.brush());
    };
    ds.SetRecNo(3);
    form.Show();
    const QImage image = Grab();
    // Record 3 is current, so row 2 gets the highlight colour and row 0 the base colour. The fill
    // covers the text, so the centre pixel shows the brush alone.
    EXPECT_EQ(CentreOf(image, 0, 1), grid.palette().color(QPalette::Base));
    EXPECT_EQ(CentreOf(image, 2, 1), grid.palette().color(QPalette::Highlight));
}

TEST_F(DBGridTest, AnExceptionInTheDrawHookDoesNotLeaveThePainting) {
    // Must exist before painting, or the box would reach the test program's own handler and fail
    // the test.
    ui::MessageAnswerer boxes;
    grid.OnDrawColumnCell = [](QPainter&, const QRect&, int, const ui::TColumn&) {
        throw ui::EDatabaseError("draw");
    };
    form.Show();
    Grab();
    ASSERT_FALSE(boxes.Requests().empty());
    EXPECT_EQ(boxes.Requests()[0].text, "draw");
}

TEST_F(DBGridTest, TheSelectedRowFollowsTheCurrentRowBothWays) {
    form.Show();
    ds.SetRecNo(2);
    EXPECT_EQ(grid.currentIndex().row(), 1);
    ds.Append();
    ds.FieldByName("Nome").SetAsString("03.ini");
    ds.Post();
    EXPECT_EQ(grid.currentIndex().row(), 3);
    // Item views receive mouse events on their viewport, so the click goes there and not to the
    // grid.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(0, 1).center());
    EXPECT_EQ(ds.RecNo(), 1);
    ds.Last();
    ds.Delete();  // the view's own move does not move the data set
    // Deleting record 4 leaves three rows, so record 3 becomes current. The grid moves its
    // selection to row 2 as well, and that move must not feed back into the data set.
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_EQ(grid.currentIndex().row(), 2);
}

}  // namespace
