/*
 * Keeps the view's selected row and the data set's current row in step. Data set events arrive
 * through the model and end in SelectCurrent; the other way, currentRowChanged leads to
 * ViewRowChanged, which acts while a mouse or key press is being handled. Selections made by code
 * therefore do not move the data set.
 */
#include "platform/ui/DBGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "platform/ui/Guard.h"

namespace ui {

namespace {

class DrawColumnCellDelegate : public QStyledItemDelegate {
  public:
    explicit DrawColumnCellDelegate(TDBGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const auto handler = grid_->OnDrawColumnCell;
        TClientDataSet* dataSet = grid_->DataSet();
        // Leaves before save(), so save and restore stay paired.
        if (!handler || !dataSet || !index.isValid())
            return;
        const auto column = static_cast<std::size_t>(index.column());
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush((option.state & QStyle::State_Selected) ? option.palette.highlight()
                                                                  : option.palette.base());
        Guard([&] {
            // The scope's destructor puts the previous row back even when the handler throws.
            TClientDataSet::TActiveRecordScope scope(*dataSet, index.row());
            handler(*painter, option.rect, index.column(), grid_->Columns().at(column));
        });
        painter->restore();
    }

  private:
    TDBGrid* grid_;
};

}  // namespace

TDBGrid::TDBGrid(QWidget* parent, const QString& name, TClientDataSet* dataSet)
    : QTableView(parent), model_(new TDataSetModel(dataSet, this)) {
    setObjectName(name);
    setModel(model_);
    setItemDelegate(new DrawColumnCellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(std::max(20, fontMetrics().height() + 4));
    horizontalHeader()->setHighlightSections(false);
    model_->OnDataSetEvent = [this](const TDataSetEvent& e) { DataSetChanged(e); };
    // setModel creates the selection model, so this connection must come after it.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { ViewRowChanged(current.row()); });
    SelectCurrent();
}

void TDBGrid::AddColumn(const std::string& fieldName, const QString& title, int width) {
    TColumn column{fieldName, title.isEmpty() ? QString::fromStdString(fieldName) : title, width};
    // A negative width is derived from a character count: a String field's size held to 4..40,
    // otherwise 10, and at least the title's length. A String field of size 2 titled "City" counts
    // 4 characters; with an average of 7 pixels that gives 4 * 7 + 8 = 36.
    if (column.width < 0) {
        int chars = 10;
        if (TClientDataSet* ds = DataSet(); ds && !fieldName.empty()) {
            if (const TField* field = ds->FindField(fieldName);
                field && field->DataType() == TFieldType::String)
                chars = std::clamp(field->Size(), 4, 40);
        }
        chars = std::max<int>(chars, static_cast<int>(column.title.size()));
        column.width = fontMetrics().averageCharWidth() * chars + 8;
    }
    // The model must have the column before the view can size it.
    model_->AddColumn(column);
    setColumnWidth(static_cast<int>(Columns().size()) - 1, column.width);
    // Without a column, index(row, 0) is invalid and selects nothing, so the selection is applied
    // again here.
    SelectCurrent();
}

QRect TDBGrid::CellRect(int row, int column) const {
    return visualRect(model_->index(row, column));
}

void TDBGrid::DataSetChanged(const TDataSetEvent&) {
    SelectCurrent();
}

void TDBGrid::SelectCurrent() {
    TClientDataSet* ds = DataSet();
    if (!ds)
        return;
    // RecNo is one-based and 0 without a current row, which becomes -1 here and clears the
    // selection.
    const int row = ds->RecNo() - 1;
    if (row >= 0 && row < model_->rowCount())
        selectionModel()->setCurrentIndex(
            model_->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        selectionModel()->clear();
}

void TDBGrid::mousePressEvent(QMouseEvent* event) {
    userInput_ = true;
    QTableView::mousePressEvent(event);
    userInput_ = false;
}

void TDBGrid::keyPressEvent(QKeyEvent* event) {
    userInput_ = true;
    QTableView::keyPressEvent(event);
    userInput_ = false;
}

void TDBGrid::ViewRowChanged(int row) {
    if (!userInput_ || row < 0)
        return;
    TClientDataSet* ds = DataSet();
    // SetRecNo would post a pending edit or insert, so choosing a row during one does not move the
    // data set.
    if (!ds || ds->State() != TDataSetState::Browse)
        return;
    // The CurrentChanged event this causes calls SelectCurrent, but the view is already on that
    // row, so currentRowChanged does not fire again.
    Guard([&] { ds->SetRecNo(row + 1); });
}

}  // namespace ui
