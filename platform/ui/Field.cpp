/*
 * Converts between the typed access of a field and the optional text the data set stores for it.
 * Reads and writes go through ReadValue and WriteValue with the field's index, so a field holds no
 * value of its own. Integers are stored as decimal text and parsed again on each read.
 */
#include "platform/ui/Field.h"

#include <charconv>
#include <utility>

#include "platform/ui/DataSet.h"

namespace ui {

namespace {

std::int32_t ParseInteger(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    // from_chars accepts a minus sign but no plus, so a leading plus is skipped first.
    if (begin < end && text[begin] == '+')
        ++begin;
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data() + begin, text.data() + end, value);
    // Blank text, values beyond 32 bits and leftover characters are rejected: "12a" stops at the a
    // and throws.
    if (begin == end || result.ec != std::errc() || result.ptr != text.data() + end)
        throw EDatabaseError("'" + text + "' is not a valid integer value");
    return value;
}

}  // namespace

TField::TField(TClientDataSet& dataSet, int index, std::string name, TFieldType type, int size)
    : dataSet_(dataSet), index_(index), name_(std::move(name)), type_(type), size_(size) {}

bool TField::IsNull() const {
    return !dataSet_.ReadValue(index_).has_value();
}

std::string TField::AsString() const {
    return dataSet_.ReadValue(index_).value_or(std::string());
}

std::int32_t TField::AsInteger() const {
    const auto value = dataSet_.ReadValue(index_);
    if (!value || value->empty())
        return 0;
    return ParseInteger(*value);
}

void TField::SetAsString(const std::string& value) {
    if (type_ == TFieldType::Integer) {
        // Empty text means null here; other text is normalised, so " +07 " is stored as "7".
        if (value.empty())
            dataSet_.WriteValue(index_, std::nullopt);
        else
            SetAsInteger(ParseInteger(value));
        return;
    }
    // A size of 0 or less sets no limit; with size 3, "abcde" is stored as "abc".
    dataSet_.WriteValue(index_,
                        size_ > 0 ? value.substr(0, static_cast<std::size_t>(size_)) : value);
}

void TField::SetAsInteger(std::int32_t value) {
    dataSet_.WriteValue(index_, std::to_string(value));
}

void TField::Clear() {
    dataSet_.WriteValue(index_, std::nullopt);
}

}  // namespace ui
