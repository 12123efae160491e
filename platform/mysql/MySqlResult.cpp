/*
 * Walks a stored result set row by row and converts its text cells to strings and integers. The
 * constructor copies the column names, Next points row_ and lengths_ at the current row, and the
 * typed readers go through IsNull, which raises without a row or with an index out of range. Both
 * pointers refer to memory of result_, so they are of no use once it is freed.
 */
#include "platform/mysql/MySqlResult.h"

#include <mysql.h>

#include <charconv>
#include <limits>

#include "platform/mysql/MySqlError.h"
#include "platform/text/AsciiCase.h"

namespace mysql {

void Result::Free::operator()(MYSQL_RES* r) const {
    mysql_free_result(r);
}

Result::Result(MYSQL_RES* result) : result_(result) {
    if (!result)
        return;
    unsigned n = mysql_num_fields(result);
    MYSQL_FIELD* fields = mysql_fetch_fields(result);
    for (unsigned i = 0; i < n; ++i)
        names_.emplace_back(fields[i].name, fields[i].name_length);
}

Result::~Result() = default;
Result::Result(Result&&) noexcept = default;
Result& Result::operator=(Result&&) noexcept = default;

bool Result::Next() {
    if (!result_)
        return false;
    row_ = mysql_fetch_row(result_.get());
    lengths_ = row_ ? mysql_fetch_lengths(result_.get()) : nullptr;
    return row_ != nullptr;
}

std::uint64_t Result::RowCount() const {
    return result_ ? mysql_num_rows(result_.get()) : 0;
}

const std::string& Result::FieldName(unsigned index) const {
    return names_[Check(index)];
}

unsigned Result::IndexOf(const std::string& name) const {
    // With duplicate column names the first one wins.
    for (unsigned i = 0; i < names_.size(); ++i)
        if (text::EqualsNoCase(names_[i], name))
            return i;
    throw Error("Field " + name + " not found");
}

unsigned Result::Check(unsigned index) const {
    if (index >= names_.size())
        throw Error("Field index " + std::to_string(index) + " out of range");
    return index;
}

bool Result::IsNull(unsigned index) const {
    if (!row_)
        throw Error("No current row");
    return row_[Check(index)] == nullptr;
}

std::string Result::AsString(unsigned index) const {
    if (IsNull(index))
        return {};
    // IsNull has checked the row and the index. The length is passed because a cell may contain
    // NUL bytes.
    return std::string(row_[index], lengths_[index]);
}

std::int64_t Result::AsInt64(unsigned index) const {
    if (IsNull(index))
        return 0;
    const char* begin = row_[index];
    const char* end = begin + lengths_[index];
    std::int64_t v = 0;
    auto r = std::from_chars(begin, end, v);
    // The whole cell must be a number: "12" gives 12, while "12.5" stops at the point and raises,
    // as an empty cell does.
    if (r.ec != std::errc() || r.ptr != end)
        throw Error("'" + std::string(begin, end) + "' is not a valid integer value");
    return v;
}

std::int32_t Result::AsInteger(unsigned index) const {
    std::int64_t v = AsInt64(index);
    // 2147483647 passes; 2147483648 raises instead of wrapping.
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        throw Error("Integer overflow reading field " + names_[index]);
    return static_cast<std::int32_t>(v);
}

}  // namespace mysql
