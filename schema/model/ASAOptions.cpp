/*
 * Resets and copies the ASA option groups field by field. The database facts are reset by copying
 * a default-constructed object over the current one, so their defaults stand in the class
 * declaration alone.
 */
#include "schema/model/ASAOptions.h"

namespace dbc {

void TASADatabaseOptions::Reset() {
    Copy(TASADatabaseOptions(), *this);
}

// A field added to the class has to be added here too, or Reset would leave its old value.
void TASADatabaseOptions::Copy(const TASADatabaseOptions& from, TASADatabaseOptions& to) {
    to.QuotedIdentifier = from.QuotedIdentifier;
    to.AnsiNulls = from.AnsiNulls;
    to.Collation = from.Collation;
    to.CharSet = from.CharSet;
    to.PageSize = from.PageSize;
}

void TASAServerOptions::Reset() {
    SQLServerVersion = TASAServerVersionType::st_ASA9;
    DatabaseOptions.Reset();
}

void TASAServerOptions::Copy(const TASAServerOptions& from, TASAServerOptions& to) {
    to.SQLServerVersion = from.SQLServerVersion;
    to.ASACompareOptions.Assign(from.ASACompareOptions);
    to.DatabaseOptions.Assign(from.DatabaseOptions);
}

}  // namespace dbc
