#pragma once

// Errors: every failure of the Firebird layer raises fb::Error (platform/fb/FbError.h).

#include <memory>
#include <string>
#include <vector>

#include "platform/fb/FbDatabaseInfo.h"
#include "platform/fb/FbParams.h"
#include "platform/fb/FbTransaction.h"

namespace fb {

namespace detail {
struct Core;
}

// One attachment to a database: name "host:path" (or "host/port:path"), the
// parameter list, the SQL dialect and a default transaction that statements
// start on demand and that stays open until Disconnect, which commits it.
// Attachments are independent of each other; any number may be open.
class Attachment {
  public:
    Attachment();
    ~Attachment();  // disconnects; failures are swallowed here
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    void SetDatabaseName(const std::string& name) { databaseName_ = name; }
    const std::string& DatabaseName() const { return databaseName_; }
    DatabaseParams& Params() { return params_; }
    const DatabaseParams& Params() const { return params_; }
    void SetSqlDialect(int dialect) { dialect_ = dialect; }
    int SqlDialect() const { return dialect_; }

    void Connect();
    // Creates the database with the parameters (page size and default
    // character set when given) and stays attached to it.
    void CreateDatabase(int pageSize = 0, const std::string& defaultCharSet = {});
    // Commits every active transaction and detaches. Always ends
    // disconnected; a lost connection is not an error here.
    void Disconnect();
    bool Connected() const;
    // Drops the attached database (its file goes) and ends disconnected.
    // Nobody else may be attached. Raises with the server's text.
    void DropDatabase();

    Transaction& DefaultTransaction() { return defaultTransaction_; }

    // Runs one statement without parameters (DDL) in a transaction of its
    // own, committed when it succeeded and rolled back when not.
    void ExecuteImmediate(const std::string& sql);

    DatabaseInfo Info();
    // The column names of a table or view in position order; raises when
    // there is no such relation. Runs in the default transaction.
    std::vector<std::string> TableFieldNames(const std::string& table);

  private:
    friend class Transaction;
    friend class Statement;

    std::string databaseName_;
    DatabaseParams params_;
    int dialect_ = 3;
    std::shared_ptr<detail::Core> core_;
    Transaction defaultTransaction_;
};

}  // namespace fb
