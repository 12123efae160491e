#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "schema/connect/DBCQuery.h"

namespace fb {
class Statement;
class Transaction;
}  // namespace fb

namespace dbc {

class TIBDatabase;

// The inner query of the Firebird binding: forward-only, on a database
// component and a transaction that must outlive it. When its lines change it
// closes, forgets its prepared statement and, with ParamCheck, rebuilds its
// parameters from the text (values of equal names carried over). Failures
// raise EDatabaseError.
class T_IBQuery {
  public:
    T_IBQuery(TIBDatabase* database, fb::Transaction* transaction);
    ~T_IBQuery();
    T_IBQuery(const T_IBQuery&) = delete;
    T_IBQuery& operator=(const T_IBQuery&) = delete;

    void Bind(TIBDatabase* database, fb::Transaction* transaction);

    TSQLStrings SQL;
    TDBCParams Params;
    TDBCFields Fields;
    bool ParamCheck() const { return paramCheck_; }
    // The text sent changes with it, so a prepared statement is dropped.
    void SetParamCheck(bool value);

    void Prepare();
    void Open();
    void Close();
    void ExecSQL();
    // Saturates at the largest 32-bit count.
    std::int32_t RowsAffected() const;
    void First();
    void Last();
    void Next();
    bool Eof() const { return eof_; }
    TDBCField* FieldByName(const std::string& name);

  private:
    void SQLChanged();
    void PrepareIfNeeded();
    void BindParams();
    void FetchNext();

    TIBDatabase* database_;
    fb::Transaction* transaction_;
    std::unique_ptr<fb::Statement> statement_;
    bool eof_ = true;
    bool paramCheck_ = true;
    std::uint64_t rowsAffected_ = 0;
};

// The Firebird binding's query: forwards every operation to its T_IBQuery.
class TDBCIBXQuery : public TDBCQuery {
  public:
    TDBCIBXQuery(TDBCCustomConnection* connection, TIBDatabase* database,
                 fb::Transaction* transaction);
    std::string ClassName() const override { return "TDBCIBXQuery"; }

    TSQLStrings* SQL() override { return &query_.SQL; }
    bool Eof() override { return query_.Eof(); }
    void SetParamCheck(bool value) override { query_.SetParamCheck(value); }
    bool ParamCheck() const override { return query_.ParamCheck(); }
    TDBCParams* Params() override { return &query_.Params; }
    std::int32_t RowsAffected() override { return query_.RowsAffected(); }
    TDBCFields* Fields() override { return &query_.Fields; }
    void SetDatabase(TDBCDatabase* database) override;
    void First() override { query_.First(); }
    void Last() override { query_.Last(); }
    void Next() override { query_.Next(); }
    TDBCField* FieldByName(const std::string& name) override { return query_.FieldByName(name); }
    void Open() override { query_.Open(); }
    void Close() override { query_.Close(); }
    void ExecSQL() override { query_.ExecSQL(); }
    TDBCParam* ParamByName(const std::string& name) override {
        return &query_.Params.ParamByName(name);
    }
    void Prepare() override { query_.Prepare(); }

  private:
    T_IBQuery query_;
};

}  // namespace dbc
