#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct st_mysql_res MYSQL_RES;

namespace mysql {

// The rows of one query, held by the client. Next() moves to the first row,
// then onwards, and returns false after the last. Columns are found by name
// without regard to case, or by index from 0. Text is bytes as the server
// sent them.
class Result {
  public:
    explicit Result(MYSQL_RES* result);  // takes ownership; null: no fields, no rows
    ~Result();
    Result(Result&&) noexcept;
    Result& operator=(Result&&) noexcept;

    bool Next();
    bool HasRow() const { return row_ != nullptr; }
    std::uint64_t RowCount() const;

    unsigned FieldCount() const { return static_cast<unsigned>(names_.size()); }
    const std::string& FieldName(unsigned index) const;
    unsigned IndexOf(const std::string& name) const;  // raises when absent

    bool IsNull(unsigned index) const;
    std::string AsString(unsigned index) const;  // empty for null
    std::int64_t AsInt64(unsigned index) const;  // 0 for null
    std::int32_t AsInteger(unsigned index) const;

    bool IsNull(const std::string& name) const { return IsNull(IndexOf(name)); }
    std::string AsString(const std::string& name) const { return AsString(IndexOf(name)); }
    std::int64_t AsInt64(const std::string& name) const { return AsInt64(IndexOf(name)); }
    std::int32_t AsInteger(const std::string& name) const { return AsInteger(IndexOf(name)); }

  private:
    struct Free {
        void operator()(MYSQL_RES* r) const;
    };
    unsigned Check(unsigned index) const;

    std::unique_ptr<MYSQL_RES, Free> result_;
    std::vector<std::string> names_;
    char** row_ = nullptr;
    unsigned long* lengths_ = nullptr;
};

}  // namespace mysql
