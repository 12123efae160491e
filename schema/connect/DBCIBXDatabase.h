#pragma once

#include <memory>
#include <string>

#include "schema/connect/DBCQuery.h"
#include "schema/connect/IBDatabase.h"

namespace fb {
class Transaction;
}

namespace dbc {

// The older database binding: a database component and a transaction of its
// own, set up from the options of a connection at each attempt. It adopts
// the database's character set and dialect like the connection, fires no
// events and raises EDatabaseError on every failure.
class TDBCIBXDatabase : public TDBCDatabase {
  public:
    explicit TDBCIBXDatabase(TDBCCustomConnection* connection);
    ~TDBCIBXDatabase() override;
    std::string ClassName() const override { return "TDBCIBXDatabase"; }

    TIBDatabase& Database() { return FDatabase; }
    fb::Transaction& Transaction() { return *FTransaction; }

    bool GetConnected() override { return FDatabase.Connected(); }
    void SetConnected(bool value) override;
    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() override;
    void ReconnectWithCharset(const std::string& charSet) override;

  private:
    TDBCCustomConnection& Options() const;
    std::string ReadServerImplementation();

    TIBDatabase FDatabase;
    std::unique_ptr<fb::Transaction> FTransaction;
};

}  // namespace dbc
