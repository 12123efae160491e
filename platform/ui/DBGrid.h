#pragma once

#include <QTableView>
#include <functional>
#include <string>

#include "platform/ui/DataSetModel.h"

class QPainter;

namespace ui {

// A grid over a data set. The selected row follows the data set's current
// row, and choosing a row makes it current. OnDrawColumnCell runs (under
// the guard) after the default drawing of every cell, with the painter's brush
// set to the cell's background and the data set's fields reading the row
// being drawn.
class TDBGrid : public QTableView {
  public:
    using DrawColumnCellHandler = std::function<void(QPainter& canvas, const QRect& rect,
                                                     int dataCol, const TColumn& column)>;

    TDBGrid(QWidget* parent, const QString& name, TClientDataSet* dataSet);

    // A column bound to `fieldName` (empty: no field); the title defaults to
    // the field name, the width to the field's size.
    void AddColumn(const std::string& fieldName, const QString& title = {}, int width = -1);
    const std::vector<TColumn>& Columns() const { return model_->Columns(); }
    TClientDataSet* DataSet() const { return model_->DataSet(); }
    // The cell rectangle of a row and column, in viewport coordinates.
    QRect CellRect(int row, int column) const;

    DrawColumnCellHandler OnDrawColumnCell;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void DataSetChanged(const TDataSetEvent& event);
    void ViewRowChanged(int row);
    void SelectCurrent();

    TDataSetModel* model_;    // owned by this widget
    bool userInput_ = false;  // only the user's choice of a row moves the data set
};

}  // namespace ui
