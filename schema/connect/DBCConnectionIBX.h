#pragma once

#include <memory>
#include <string>

#include "platform/fb/FbParams.h"
#include "schema/connect/DBCCustomConnection.h"
#include "schema/connect/IBDatabase.h"
#include "schema/model/ServerVersions.h"

namespace fb {
class Transaction;
}

namespace dbc {

// The Firebird binding: a connection over a database component that the
// application supplies (not owned; forgotten when it is destroyed) with a
// transaction of its own ("concurrency", "nowait"). Connecting reads the
// database's facts into the InterBase options and adopts its default
// character set and dialect, reconnecting once when they differ.
//
// A failed connect raises nothing: it is reported through DoError and
// GetConnected stays False. Failures of the reads after connecting, of
// ReconnectWithCharset and of the transaction operations raise
// EDatabaseError.
class TDBCConnectionIBX : public TDBCCustomConnection {
  public:
    TDBCConnectionIBX();
    ~TDBCConnectionIBX() override;
    std::string ClassName() const override { return "TDBCConnectionIBX"; }

    TIBDatabase* Database() const { return FDatabase; }
    void SetDatabase(TIBDatabase* value);

    TDBCCapabilities Capabilities() const override;
    // By the server version read at connect.
    TDBCServerCapabilities ServerCapabilities() override;
    bool GetConnected() override;
    void SetConnected(bool value) override;
    void DoBeforeConnect() override;
    std::unique_ptr<TDBCQuery> CreateQuery() override;
    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() override;
    bool CreateDatabase() override;
    void ReconnectWithCharset(const std::string& charSet) override;
    // Takes effect when the transaction next starts.
    void SetReadOnly(bool value) override;

  private:
    void CommitIfActive();
    void CloseQuietly() noexcept;
    fb::TransactionOptions TransactionOptions() const;

    TIBDatabase* FDatabase = nullptr;
    std::unique_ptr<fb::Transaction> FTransaction;
};

// The server version of an on-disk structure version: 12 Firebird 3.0,
// 11.2 2.5, 11.1 2.1, 11.0 2.0, 10.1 1.5, 10.0 1.x; a newer one the newest
// version known; an older one leaves `current` as it is.
TIBSQLServerVersionType ServerVersionFromODS(int major, int minor, TIBSQLServerVersionType current);

}  // namespace dbc
