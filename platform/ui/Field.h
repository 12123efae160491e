#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace ui {

class TClientDataSet;

class EDatabaseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class TFieldType { String, Integer };

// One named field of a data set; it reads and writes the data set's current
// row (or the row being drawn by a grid). String fields keep at most Size
// bytes; text is bytes and is never transcoded. An empty (null) field reads
// as "" and 0.
class TField {
  public:
    TField(TClientDataSet& dataSet, int index, std::string name, TFieldType type, int size);

    const std::string& FieldName() const { return name_; }
    TFieldType DataType() const { return type_; }
    int Size() const { return size_; }
    int Index() const { return index_; }

    bool IsNull() const;
    std::string AsString() const;
    std::int32_t AsInteger() const;
    void SetAsString(const std::string& value);
    void SetAsInteger(std::int32_t value);
    void Clear();

  private:
    TClientDataSet& dataSet_;
    int index_;
    std::string name_;
    TFieldType type_;
    int size_;
};

}  // namespace ui
