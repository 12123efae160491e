#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Field.h"

namespace ui {

enum class TDataSetState { Inactive, Browse, Edit, Insert };

// What changed in a data set, for the grids that show it.
struct TDataSetEvent {
    enum Kind { Reset, RowInserted, RowRemoved, RowChanged, CurrentChanged } kind;
    int row;  // zero-based; -1 for Reset
};

// An in-memory table: named fields (matched without regard to case), rows,
// a current row, and the usual browse/edit/insert states. Never saved.
// Close keeps the rows; Open shows them again from the first row.
class TClientDataSet : public QObject {
  public:
    TClientDataSet(QObject* owner, const QString& name);
    ~TClientDataSet() override;

    // Field definitions; only while the data set is closed.
    TField& AddField(const std::string& name, TFieldType type, int size = 0);
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField& Fields(int index) { return *fields_.at(static_cast<std::size_t>(index)); }
    TField* FindField(const std::string& name);
    TField& FieldByName(const std::string& name);  // raises when missing

    void CreateDataSet();  // drops the rows and opens
    void Open();
    void Close();
    bool Active() const { return state_ != TDataSetState::Inactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    TDataSetState State() const { return state_; }

    void Append();
    void Edit();  // on an empty data set: Append
    void Post();
    void Cancel();
    void Delete();
    void EmptyDataSet();

    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const { return rows_.empty(); }
    int RecordCount() const;
    int RecNo() const;  // one-based; 0 when there is no current row
    void SetRecNo(int recNo);
    // Makes the first row whose field equals `value` (exactly) current.
    bool Locate(const std::string& fieldName, const std::string& value);

    // For grids: the stored value of a row, and a scope in which the fields
    // read that row instead of the current one (as while a cell is drawn).
    std::optional<std::string> Value(int row, int field) const;
    class TActiveRecordScope {
      public:
        TActiveRecordScope(TClientDataSet& dataSet, int row);
        ~TActiveRecordScope();
        TActiveRecordScope(const TActiveRecordScope&) = delete;
        TActiveRecordScope& operator=(const TActiveRecordScope&) = delete;

      private:
        TClientDataSet& dataSet_;
        int previous_;
    };

    int Subscribe(std::function<void(const TDataSetEvent&)> observer);
    void Unsubscribe(int id);

  private:
    friend class TField;
    using Row = std::vector<std::optional<std::string>>;

    std::optional<std::string> ReadValue(int field) const;
    void WriteValue(int field, std::optional<std::string> value);
    void CheckActive() const;
    void CheckBrowseMode();  // posts a pending edit or insert
    void Notify(TDataSetEvent::Kind kind, int row);

    std::vector<std::unique_ptr<TField>> fields_;
    std::vector<Row> rows_;
    Row buffer_;
    TDataSetState state_ = TDataSetState::Inactive;
    int current_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    int drawRow_ = -1;
    std::vector<std::pair<int, std::function<void(const TDataSetEvent&)>>> observers_;
    int nextObserver_ = 1;
};

}  // namespace ui
