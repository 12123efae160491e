#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/DataSet.h"

namespace ui {

// One column of a grid: bound to a field by name, or to none (empty name).
struct TColumn {
    std::string fieldName;
    QString title;
    int width = -1;  // -1: from the field's size
};

// The Qt model of a data set as a grid shows it: one row per stored row,
// one column per grid column. An inactive data set shows no rows.
class TDataSetModel : public QAbstractTableModel {
  public:
    TDataSetModel(TClientDataSet* dataSet, QObject* parent);
    ~TDataSetModel() override;

    void AddColumn(const TColumn& column);
    const std::vector<TColumn>& Columns() const { return columns_; }
    TClientDataSet* DataSet() const { return dataSet_; }
    // The data set's field index of a column, or -1.
    int FieldIndex(int column) const;

    // Called after the model took in a change of the data set.
    std::function<void(const TDataSetEvent&)> OnDataSetEvent;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    void Changed(const TDataSetEvent& event);

    QPointer<TClientDataSet> dataSet_;
    int subscription_ = 0;
    std::vector<TColumn> columns_;
};

}  // namespace ui
