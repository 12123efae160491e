#pragma once

// Inside the Firebird binding only: what connecting reads from the database,
// shared by the connection and the older database binding. Both raise
// EDatabaseError.

#include <string>

#include "platform/fb/FbParams.h"
#include "schema/model/ConnectionOptions.h"
#include "schema/model/IBServerOptions.h"

namespace fb {
class Transaction;
}

namespace dbc {

class TIBDatabase;

namespace detail {

// The parameters of the own transaction of a connection: "concurrency",
// "nowait".
fb::TransactionOptions ConcurrencyNoWait();

// Fills the database-information record and the server version (from the
// on-disk structure version) of `options`.
void ReadDatabaseInfo(TIBDatabase& database, TIBServerOptions& options);

// The database's default character set, without surrounding blanks; empty
// when it has none.
std::string ReadDatabaseCharSet(TIBDatabase& database, fb::Transaction& transaction);

// Whether the database's character set and dialect are those of `options`.
// No character set and NONE count as the same: a connection without
// lc_ctype already talks NONE.
bool MatchesDatabase(const std::string& charSet, int dialect, const TIBServerOptions& options);

// Detaches and attaches again; with a character set, under the login of
// `login` and that character set. Starts `transaction` afterwards, so that
// the next query has one.
void ReconnectWithCharset(TIBDatabase& database, fb::Transaction& transaction,
                          const TConnectionOptions& login, const std::string& charSet);

}  // namespace detail
}  // namespace dbc
