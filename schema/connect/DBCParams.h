#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dbc {

// One parameter of a query: a name and a typed value, null until set.
class TDBCParam {
  public:
    enum class TKind { Null, String, Integer, Float, Blob };

    explicit TDBCParam(std::string name) : Name(std::move(name)) {}

    std::string Name;

    void Clear() { kind_ = TKind::Null; }
    bool IsNull() const { return kind_ == TKind::Null; }
    TKind Kind() const { return kind_; }

    void SetAsString(const std::string& value);
    void SetAsInteger(std::int64_t value);
    void SetAsFloat(double value);
    void SetAsBlob(const std::string& bytes);
    void AssignValue(const TDBCParam& from);

    // The value as bytes (texts and blobs) or as a number.
    const std::string& Bytes() const { return text_; }
    std::int64_t AsInteger() const { return integer_; }
    double AsFloat() const { return float_; }

  private:
    TKind kind_ = TKind::Null;
    std::string text_;
    std::int64_t integer_ = 0;
    double float_ = 0;
};

// The parameters of a query in the order their references appear in the
// text. A name may appear more than once; look-ups find the first.
class TDBCParams {
  public:
    TDBCParam* Add(const std::string& name);
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    TDBCParam* Items(int index) const;
    // Matched without regard to case; none when absent.
    TDBCParam* FindParam(const std::string& name) const;
    // As FindParam, but raises EDatabaseError when absent.
    TDBCParam& ParamByName(const std::string& name) const;

  private:
    std::vector<std::unique_ptr<TDBCParam>> items_;
};

// One field of the current record of a query.
class TDBCField {
  public:
    virtual ~TDBCField() = default;
    virtual std::string FieldName() const = 0;
    virtual bool IsNull() const = 0;
    // Bytes as the server sent them; empty for null.
    virtual std::string AsString() const = 0;
    virtual std::int64_t AsInt64() const = 0;  // 0 for null
    virtual double AsFloat() const = 0;        // 0 for null
    int AsInteger() const { return static_cast<int>(AsInt64()); }
};

// The fields of a query's record, in select-list order.
class TDBCFields {
  public:
    void Add(std::unique_ptr<TDBCField> field) { items_.push_back(std::move(field)); }
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    TDBCField* Fields(int index) const;
    // Exact match first, then without regard to case; none when absent.
    TDBCField* FindField(const std::string& name) const;

  private:
    std::vector<std::unique_ptr<TDBCField>> items_;
};

}  // namespace dbc
