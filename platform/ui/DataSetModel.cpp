/*
 * Presents a data set to Qt as a read-only table whose cell text is fetched on each request, with
 * just the column list kept here. Data set events enter Changed, which turns them into Qt model
 * signals and then forwards them to OnDataSetEvent.
 */
#include "platform/ui/DataSetModel.h"

#include "platform/ui/Text.h"

namespace ui {

TDataSetModel::TDataSetModel(TClientDataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent), dataSet_(dataSet) {
    subscription_ = dataSet_->Subscribe([this](const TDataSetEvent& e) { Changed(e); });
}

TDataSetModel::~TDataSetModel() {
    // Unsubscribing stops the data set from calling into a destroyed model.
    if (dataSet_)
        dataSet_->Unsubscribe(subscription_);
}

void TDataSetModel::AddColumn(const TColumn& column) {
    const int at = static_cast<int>(columns_.size());
    beginInsertColumns({}, at, at);
    columns_.push_back(column);
    endInsertColumns();
}

int TDataSetModel::FieldIndex(int column) const {
    const TColumn& c = columns_.at(static_cast<std::size_t>(column));
    if (c.fieldName.empty() || !dataSet_)
        return -1;
    // Looked up by name on each call, so a column may name a field that does not exist yet; it
    // stays blank until then.
    const TField* field = dataSet_->FindField(c.fieldName);
    return field ? field->Index() : -1;
}

int TDataSetModel::rowCount(const QModelIndex& parent) const {
    // RecordCount raises on a closed set, so activity is tested first. Cells have no children,
    // hence 0 for a valid parent.
    if (parent.isValid() || !dataSet_ || !dataSet_->Active())
        return 0;
    return dataSet_->RecordCount();
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    const int field = FieldIndex(index.column());
    if (field < 0)
        return {};
    // Reads the stored value, so a pending edit shows after Post; null becomes empty text.
    return ToQString(dataSet_->Value(index.row(), field).value_or(std::string()));
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= columnCount())
        return {};
    return columns_[static_cast<std::size_t>(section)].title;
}

void TDataSetModel::Changed(const TDataSetEvent& event) {
    switch (event.kind) {
        case TDataSetEvent::Reset:
            beginResetModel();
            endResetModel();
            break;
        case TDataSetEvent::RowInserted:
            beginInsertRows({}, event.row, event.row);
            endInsertRows();
            break;
        case TDataSetEvent::RowRemoved:
            beginRemoveRows({}, event.row, event.row);
            endRemoveRows();
            break;
        case TDataSetEvent::RowChanged:
            emit dataChanged(index(event.row, 0), index(event.row, columnCount() - 1));
            break;
        // The current row is not part of the model's data, so no Qt signal is needed.
        case TDataSetEvent::CurrentChanged:
            break;
    }
    // Forwarded last, so the listener can select a row that the view already knows.
    if (OnDataSetEvent)
        OnDataSetEvent(event);
}

}  // namespace ui
