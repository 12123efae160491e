#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "schema/connect/DBCCustomConnection.h"
#include "schema/connect/DBCError.h"
#include "schema/connect/SQLParamScanner.h"

namespace fake {

// One record: column names with their values (none for null).
using Row = std::vector<std::pair<std::string, std::optional<std::string>>>;

// What a fake server answers and what it was asked.
struct Server {
    // The rows of an opened text; may raise EDatabaseError.
    std::function<std::vector<Row>(const std::string& sql)> Rows;
    bool Attachable = true;
    std::vector<std::string> Opened;  // texts in the order they were opened
    int Connects = 0;
    int Disconnects = 0;
};

class Field : public dbc::TDBCField {
  public:
    Field(std::string name, std::optional<std::string> value)
        : name_(std::move(name)), value_(std::move(value)) {}
    std::string FieldName() const override { return name_; }
    bool IsNull() const override { return !value_; }
    std::string AsString() const override { return value_.value_or(""); }
    std::int64_t AsInt64() const override { return value_ ? std::stoll(*value_) : 0; }
    double AsFloat() const override { return value_ ? std::stod(*value_) : 0; }

  private:
    std::string name_;
    std::optional<std::string> value_;
};

// A forward-only query over the rows the server gives for its text; its
// parameters come from the text as the real binding's do.
class Query : public dbc::TDBCQuery {
  public:
    Query(dbc::TDBCCustomConnection* connection, Server& server)
        : TDBCQuery(connection), server_(server) {
        sql_.OnChange = [this] {
            Close();
            dbc::ScanSQLParams(sql_.Text(), true, &params_);
        };
    }
    dbc::TSQLStrings* SQL() override { return &sql_; }
    bool Eof() override { return pos_ >= rows_.size(); }
    dbc::TDBCParams* Params() override { return &params_; }
    dbc::TDBCFields* Fields() override { return &fields_; }
    void Next() override {
        ++pos_;
        Load();
    }
    dbc::TDBCField* FieldByName(const std::string& name) override {
        return fields_.FindField(name);
    }
    void Open() override {
        server_.Opened.push_back(sql_.Text());
        rows_ = server_.Rows ? server_.Rows(sql_.Text()) : std::vector<Row>{};
        pos_ = 0;
        Load();
    }
    void Close() override {
        rows_.clear();
        pos_ = 0;
        fields_.Clear();
    }
    dbc::TDBCParam* ParamByName(const std::string& name) override {
        return &params_.ParamByName(name);
    }

  private:
    void Load() {
        fields_.Clear();
        if (Eof())
            return;
        for (const auto& [name, value] : rows_[pos_])
            fields_.Add(std::make_unique<Field>(name, value));
    }

    Server& server_;
    dbc::TSQLStrings sql_;
    dbc::TDBCParams params_;
    dbc::TDBCFields fields_;
    std::vector<Row> rows_;
    std::size_t pos_ = 0;
};

// A connection to the fake server: InterBase, connection type 1.
class Connection : public dbc::TDBCCustomConnection {
  public:
    explicit Connection(Server& server) : server_(server) {
        SetDatabaseType(dbc::TDatabaseType::dbInterBase);
        SetConnectionType(1);
    }
    bool GetConnected() override { return connected_; }
    void SetConnected(bool value) override {
        if (value == connected_)
            return;
        if (!value) {
            connected_ = false;
            ++server_.Disconnects;
            return;
        }
        if (!server_.Attachable) {
            DoError("I/O error during \"open\" operation for file \"gone.fdb\"");
            return;
        }
        connected_ = true;
        ++server_.Connects;
    }
    std::unique_ptr<dbc::TDBCQuery> CreateQuery() override {
        return std::make_unique<Query>(this, server_);
    }

  private:
    Server& server_;
    bool connected_ = false;
};

}  // namespace fake
