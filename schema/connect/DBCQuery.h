#pragma once

#include <cstdint>
#include <string>

#include "schema/connect/DBCParams.h"
#include "schema/connect/SQLStrings.h"
#include "schema/model/Object.h"

namespace dbc {

class TDBCCustomConnection;
class TDBCDatabase;

// A query of a connection. It holds no records of its own: a binding's query
// behind it does the work; the base answers as an empty, closed query.
class TDBCQuery : public TObject {
  public:
    explicit TDBCQuery(TDBCCustomConnection* connection) : Connection(connection) {}
    std::string ClassName() const override { return "TDBCQuery"; }

    TDBCCustomConnection* Connection;  // not owned
    TDBCDatabase* Database = nullptr;  // not owned

    // Virtual operations, in slot order.
    virtual TSQLStrings* SQL() { return nullptr; }
    virtual bool Eof() { return true; }
    virtual void SetParamCheck(bool /*value*/) {}
    virtual bool ParamCheck() const { return true; }
    virtual TDBCParams* Params() { return nullptr; }
    // The rows the last ExecSQL inserted, changed or deleted.
    virtual std::int32_t RowsAffected() { return 0; }
    virtual TDBCFields* Fields() { return nullptr; }
    virtual void SetDatabase(TDBCDatabase* database) { Database = database; }
    virtual void First() {}
    virtual void Last() {}
    virtual void Next() {}
    virtual TDBCField* FieldByName(const std::string& /*name*/) { return nullptr; }
    virtual void Open() {}
    virtual void Close() {}
    virtual void ExecSQL() {}
    virtual TDBCParam* ParamByName(const std::string& /*name*/) { return nullptr; }
    virtual void Prepare() {}
};

// The older database abstraction: a database that uses the options of a
// connection. Every operation is empty in the base.
class TDBCDatabase : public TObject {
  public:
    explicit TDBCDatabase(TDBCCustomConnection* connection) : Connection(connection) {}
    std::string ClassName() const override { return "TDBCDatabase"; }

    TDBCCustomConnection* Connection;  // not owned

    virtual bool GetConnected() { return false; }
    virtual void SetConnected(bool /*value*/) {}
    virtual void StartTransaction() {}
    virtual void Commit() {}
    virtual void Rollback() {}
    virtual bool InTransaction() { return false; }
    virtual void ReconnectWithCharset(const std::string& /*charSet*/) {}
};

}  // namespace dbc
