#pragma once

#include <string>

#include "platform/fb/FbService.h"

namespace fb {

// The maintenance shutdown modes of a database (isc_spb_prp_sm_*): multi
// lets in SYSDBA and the owner only, single one attachment of theirs, full
// nobody over the network.
enum class ShutdownMode { Multi, Single, Full };

// Shuts `database` (a path on the server of the attached `service`) down
// into `mode`. Nobody is forced out and nobody is waited for: with anybody
// attached the shutdown fails at once. A failure raises with the server's
// text.
void ShutdownDatabase(Service& service, const std::string& database, ShutdownMode mode);

// Brings `database` back online. Raises when it cannot (nobody may be
// attached while it is in single mode), also when it was online already.
void BringDatabaseOnline(Service& service, const std::string& database);

}  // namespace fb
