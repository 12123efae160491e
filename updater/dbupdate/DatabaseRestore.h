#pragma once

#include <string>

namespace updater {

// Puts the backup file `backupFile` (on this computer) back over the
// database `path` on the server `ip` (empty: 127.0.0.1), streamed to the
// server's restore, and checks that the restored database opens. Nothing
// may be attached to the database. Returns the reason of a failure, empty
// on success.
std::string RestoreDatabase(const std::string& ip, const std::string& path,
                            const std::string& backupFile);

}  // namespace updater
