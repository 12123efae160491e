/*
 * Implements an in-memory table around one edit buffer and one current-row index. Append and Edit
 * fill the buffer, fields read and write it through ReadValue and WriteValue, and Post moves it
 * into the rows while Cancel drops it. Navigation goes through CheckBrowseMode first, so moving
 * away posts pending changes. While the set is open, current_ is a valid index, or -1 when there
 * are no rows. Observers are notified after the rows and position are updated, so they can query
 * the new state.
 */
#include "platform/ui/DataSet.h"

#include <algorithm>

#include "platform/text/AsciiCase.h"

namespace ui {

TClientDataSet::TClientDataSet(QObject* owner, const QString& name) : QObject(owner) {
    setObjectName(name);
}

TClientDataSet::~TClientDataSet() = default;

TField& TClientDataSet::AddField(const std::string& name, TFieldType type, int size) {
    if (Active())
        throw EDatabaseError("Cannot perform this operation on an open dataset");
    if (FindField(name))
        throw EDatabaseError("Duplicate field name '" + name + "'");
    // FieldCount() is read before the field is added, so the first field gets index 0, which is
    // also its cell position in each row.
    fields_.push_back(std::make_unique<TField>(*this, FieldCount(), name, type, size));
    // Rows outlive Close, so kept rows gain a null cell to stay as long as the field list.
    for (Row& row : rows_)
        row.emplace_back();
    return *fields_.back();
}

TField* TClientDataSet::FindField(const std::string& name) {
    for (const auto& field : fields_)
        if (text::EqualsNoCase(field->FieldName(), name))
            return field.get();
    return nullptr;
}

TField& TClientDataSet::FieldByName(const std::string& name) {
    if (TField* field = FindField(name))
        return *field;
    throw EDatabaseError(objectName().toStdString() + ": Field '" + name + "' not found");
}

void TClientDataSet::CreateDataSet() {
    rows_.clear();
    // Open returns at once on an active set; marking it inactive makes Open reset the position and
    // notify.
    state_ = TDataSetState::Inactive;
    Open();
}

void TClientDataSet::Open() {
    if (Active())
        return;
    if (fields_.empty())
        throw EDatabaseError(objectName().toStdString() + ": No fields defined");
    state_ = TDataSetState::Browse;
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    Notify(TDataSetEvent::Reset, -1);
}

void TClientDataSet::Close() {
    if (!Active())
        return;
    buffer_.clear();
    state_ = TDataSetState::Inactive;
    current_ = -1;
    bof_ = eof_ = true;
    Notify(TDataSetEvent::Reset, -1);
}

void TClientDataSet::CheckActive() const {
    if (!Active())
        throw EDatabaseError(objectName().toStdString() +
                             ": Cannot perform this operation on a closed dataset");
}

void TClientDataSet::CheckBrowseMode() {
    CheckActive();
    if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert)
        Post();
}

void TClientDataSet::Append() {
    CheckBrowseMode();
    // One null per field. current_ stays on the old row until Post, so Cancel returns to it.
    buffer_.assign(fields_.size(), std::nullopt);
    state_ = TDataSetState::Insert;
}

void TClientDataSet::Edit() {
    CheckActive();
    if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert)
        return;
    if (rows_.empty()) {
        Append();
        return;
    }
    // Editing works on a copy; Value() keeps returning the stored row until Post.
    buffer_ = rows_[static_cast<std::size_t>(current_)];
    state_ = TDataSetState::Edit;
}

void TClientDataSet::Post() {
    CheckActive();
    if (state_ == TDataSetState::Insert) {
        // An inserted row goes to the end, wherever the current row was.
        rows_.push_back(std::move(buffer_));
        current_ = static_cast<int>(rows_.size()) - 1;
        // Back in Browse before notifying, so an observer that navigates does not post again
        // through CheckBrowseMode.
        state_ = TDataSetState::Browse;
        bof_ = eof_ = false;
        // Sent before CurrentChanged so that views have the row before they are told it is
        // current.
        Notify(TDataSetEvent::RowInserted, current_);
        Notify(TDataSetEvent::CurrentChanged, current_);
    } else if (state_ == TDataSetState::Edit) {
        rows_[static_cast<std::size_t>(current_)] = std::move(buffer_);
        state_ = TDataSetState::Browse;
        Notify(TDataSetEvent::RowChanged, current_);
    } else {
        throw EDatabaseError(objectName().toStdString() + ": Dataset not in edit or insert mode");
    }
    buffer_.clear();
}

void TClientDataSet::Cancel() {
    CheckActive();
    buffer_.clear();
    state_ = TDataSetState::Browse;
}

void TClientDataSet::Delete() {
    CheckActive();
    // An unposted insert has no stored row yet, so deleting it just drops the buffer.
    if (state_ == TDataSetState::Insert) {
        Cancel();
        return;
    }
    if (rows_.empty())
        throw EDatabaseError(objectName().toStdString() +
                             ": Cannot perform this operation on an empty dataset");
    buffer_.clear();
    state_ = TDataSetState::Browse;
    const int removed = current_;
    rows_.erase(rows_.begin() + removed);
    // The row after the removed one becomes current, or the new last row: removing index 1 of 5
    // keeps 1, removing index 4 gives min(4, 3) = 3, and removing the sole row gives -1.
    current_ = std::min(removed, static_cast<int>(rows_.size()) - 1);
    bof_ = current_ <= 0;
    eof_ = rows_.empty();
    Notify(TDataSetEvent::RowRemoved, removed);
    Notify(TDataSetEvent::CurrentChanged, current_);
}

void TClientDataSet::EmptyDataSet() {
    CheckActive();
    buffer_.clear();
    state_ = TDataSetState::Browse;
    rows_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    Notify(TDataSetEvent::Reset, -1);
}

void TClientDataSet::First() {
    CheckBrowseMode();
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    Notify(TDataSetEvent::CurrentChanged, current_);
}

void TClientDataSet::Last() {
    CheckBrowseMode();
    current_ = static_cast<int>(rows_.size()) - 1;
    bof_ = rows_.empty();
    eof_ = true;
    Notify(TDataSetEvent::CurrentChanged, current_);
}

// eof_ is set by a step that finds no further row, not on reaching the last one, so a loop testing
// Eof() still handles the last row. From the first of 3 rows, the third Next sets it and current_
// stays 2.
void TClientDataSet::Next() {
    CheckBrowseMode();
    if (current_ + 1 < static_cast<int>(rows_.size())) {
        ++current_;
        bof_ = false;
        Notify(TDataSetEvent::CurrentChanged, current_);
    } else {
        eof_ = true;
    }
}

// Mirrors Next: bof_ is set when a step back finds no earlier row.
void TClientDataSet::Prior() {
    CheckBrowseMode();
    if (current_ > 0) {
        --current_;
        eof_ = false;
        Notify(TDataSetEvent::CurrentChanged, current_);
    } else {
        bof_ = true;
    }
}

int TClientDataSet::RecordCount() const {
    CheckActive();
    return static_cast<int>(rows_.size());
}

int TClientDataSet::RecNo() const {
    return Active() ? current_ + 1 : 0;
}

void TClientDataSet::SetRecNo(int recNo) {
    CheckBrowseMode();
    // An out-of-range or already current number leaves position and flags alone, though a pending
    // edit has been posted by then.
    if (recNo < 1 || recNo > static_cast<int>(rows_.size()) || recNo - 1 == current_)
        return;
    current_ = recNo - 1;
    bof_ = eof_ = false;
    Notify(TDataSetEvent::CurrentChanged, current_);
}

bool TClientDataSet::Locate(const std::string& fieldName, const std::string& value) {
    CheckBrowseMode();
    // An unknown field raises here, before any row is compared.
    const int field = FieldByName(fieldName).Index();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // A null cell compares as an empty string. Without a match the position stays as it was.
        if (rows_[i][static_cast<std::size_t>(field)].value_or(std::string()) == value) {
            current_ = static_cast<int>(i);
            bof_ = eof_ = false;
            Notify(TDataSetEvent::CurrentChanged, current_);
            return true;
        }
    }
    return false;
}

std::optional<std::string> TClientDataSet::Value(int row, int field) const {
    return rows_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(field));
}

std::optional<std::string> TClientDataSet::ReadValue(int field) const {
    CheckActive();
    const auto f = static_cast<std::size_t>(field);
    // A row being drawn reads its stored values, except the row under edit, which reads the
    // buffer. While row index 2 is edited, drawing 2 shows the pending values and drawing 3 the
    // stored ones.
    if (drawRow_ >= 0 && !(state_ == TDataSetState::Edit && drawRow_ == current_))
        return Value(drawRow_, field);
    if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert)
        return buffer_.at(f);
    // An open set without rows reads as null instead of failing.
    if (current_ < 0)
        return std::nullopt;
    return Value(current_, field);
}

void TClientDataSet::WriteValue(int field, std::optional<std::string> value) {
    CheckActive();
    // Writing does not start an edit by itself; the caller must have called Edit or Append.
    if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert)
        throw EDatabaseError(objectName().toStdString() + ": Dataset not in edit or insert mode");
    buffer_.at(static_cast<std::size_t>(field)) = std::move(value);
}

// The previous row is remembered, so scopes can nest.
TClientDataSet::TActiveRecordScope::TActiveRecordScope(TClientDataSet& dataSet, int row)
    : dataSet_(dataSet), previous_(dataSet.drawRow_) {
    dataSet_.drawRow_ = row;
}

TClientDataSet::TActiveRecordScope::~TActiveRecordScope() {
    dataSet_.drawRow_ = previous_;
}

int TClientDataSet::Subscribe(std::function<void(const TDataSetEvent&)> observer) {
    observers_.emplace_back(nextObserver_, std::move(observer));
    // Ids rise from 1 and are not reused, so unsubscribing an old id cannot remove a later
    // observer.
    return nextObserver_++;
}

void TClientDataSet::Unsubscribe(int id) {
    std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

void TClientDataSet::Notify(TDataSetEvent::Kind kind, int row) {
    // Iterates over a copy, so an observer may subscribe or unsubscribe during the call. One
    // removed in that round may still receive this event.
    const auto observers = observers_;
    for (const auto& entry : observers)
        entry.second(TDataSetEvent{kind, row});
}

}  // namespace ui
