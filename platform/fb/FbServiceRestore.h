#pragma once

#include <functional>
#include <istream>
#include <string>

#include "platform/fb/FbService.h"

namespace fb {

// Restores `database` (a path on the server of the attached `service`) from
// backup bytes that the client sends as the server asks for them: the server
// reads no backup file of its own, so it may run as a user who cannot read
// the client's files. An existing database is replaced; nothing may be
// attached to it. With `onLine` set, the restore is verbose and each output
// line goes there. A failure (also a stream that ends early) raises with the
// server's text.
void RestoreFromStream(Service& service, const std::string& database, std::istream& backup,
                       const std::function<void(const std::string& line)>& onLine = {});

// The same from a backup file on this computer.
void RestoreFromFile(Service& service, const std::string& database, const std::string& backupFile,
                     const std::function<void(const std::string& line)>& onLine = {});

}  // namespace fb
