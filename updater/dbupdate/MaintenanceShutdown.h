#pragma once

#include <string>
#include <vector>

namespace fb {
class Attachment;
class Service;
}  // namespace fb

namespace updater {

// Keeping other programs out of a database while the update changes it:
// Firebird's maintenance shutdown in single mode, in which one attachment of
// SYSDBA (the updater's) is the only one the server lets in. `ip` is the
// local database list row's server (empty: 127.0.0.1, "host/port" allowed),
// `path` the database's path on it; the updater logs in as SYSDBA.

// The server the updater talks to for the row's `ip`.
std::string ServerAddress(const std::string& ip);

// Sets `db` to the database `path` on the row's server, as SYSDBA.
fb::Attachment& LoginAsAdmin(fb::Attachment& db, const std::string& ip, const std::string& path);

// Attaches `service` to the service manager of the row's server, as SYSDBA.
void AttachAsAdmin(fb::Service& service, const std::string& ip);

// Another program's attachment, as the server's monitoring tables name it.
struct TOtherAttachment {
    std::string User;
    std::string Address;  // protocol and address of the other computer
    std::string Program;  // the program's path, as its client reported it
};

// What the monitoring tables show of the database: the attachments of
// other programs (the updater's own asking attachment left aside; the
// updater must have closed every other one of its own) and whether the
// database is in single-user maintenance already (a run that died in it).
struct TDatabaseUse {
    std::vector<TOtherAttachment> Others;
    bool SingleUser = false;
};
TDatabaseUse ReadDatabaseUse(const std::string& ip, const std::string& path);

// The attachment as the main log names it.
std::string DescribeAttachment(const TOtherAttachment& attachment);

// Puts the database in single-user maintenance; fails at once, forcing
// nobody out, when anybody is attached. Raises with the server's text.
void ShutDownForUpdate(const std::string& ip, const std::string& path);

// Shuts the database down in full, so that the server lets go of its file
// before it is replaced; fails at once when anybody is attached.
void ShutDownForReplacement(const std::string& ip, const std::string& path);

// Brings the database online again. Raises with the server's text.
void BringOnline(const std::string& ip, const std::string& path);

}  // namespace updater
