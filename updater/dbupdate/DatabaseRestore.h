#pragma once

#include <string>

namespace updater {

// Puts the backup file `backupFile` (on this computer) back in place of the
// database `path` on the server `ip` (empty: 127.0.0.1), streamed to the
// server's restore. The backup is restored into a new file beside the
// database first; the database is replaced only once that restore completed
// and the restored database opens, so a failed restore leaves the database
// as it was. Nothing else may be attached to the database. Returns the
// reason of a failure, empty on success. On success the database is online.
std::string RestoreDatabase(const std::string& ip, const std::string& path,
                            const std::string& backupFile);

// The new file a restore of `path` is made in.
std::string RestoreSidePath(const std::string& path);

}  // namespace updater
