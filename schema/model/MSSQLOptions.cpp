/*
 * Resets and copies the MSSQL option groups field by field. The server options pass both
 * operations on to the compare and database options they contain, so a new field has to be added
 * to its own group's Copy or it is silently left behind.
 */
#include "schema/model/MSSQLOptions.h"

namespace dbc {

void TMSSQLCompareOptions::Reset() {
    IgnoreFileGroup = false;
    IgnoreSysName = true;
    CaseSensitiveIdentifiers = false;
}

void TMSSQLCompareOptions::Copy(const TMSSQLCompareOptions& from, TMSSQLCompareOptions& to) {
    to.IgnoreFileGroup = from.IgnoreFileGroup;
    to.IgnoreSysName = from.IgnoreSysName;
    to.CaseSensitiveIdentifiers = from.CaseSensitiveIdentifiers;
    // Copied although Reset leaves it alone, so an assignment can change this switch but a reset
    // cannot.
    to.UpdateColumnPosition = from.UpdateColumnPosition;
}

void TMSSQLDatabaseOptions::Reset() {
    // Copying from a fresh object keeps the defaults in one place, the member initializers.
    Copy(TMSSQLDatabaseOptions(), *this);
}

void TMSSQLDatabaseOptions::Copy(const TMSSQLDatabaseOptions& from, TMSSQLDatabaseOptions& to) {
    to.ServerVersionText = from.ServerVersionText;
    to.RecursiveTriggers = from.RecursiveTriggers;
    to.AnsiNullDefault = from.AnsiNullDefault;
    to.AnsiNulls = from.AnsiNulls;
    to.QuotedIdentifier = from.QuotedIdentifier;
    to.ServerVersion = from.ServerVersion;
    to.CompatibilityLevel = from.CompatibilityLevel;
}

void TMSSQLServerOptions::Reset() {
    SQLServerVersion = TMSSQLServerVersionType::st_MSSQL2000;
    Collation.clear();
    DBCharSet.clear();
    // UpdateColumnPosition therefore survives a reset of the whole server options too.
    MSSQLCompareOptions.Reset();
    DatabaseOptions.Reset();
}

void TMSSQLServerOptions::Copy(const TMSSQLServerOptions& from, TMSSQLServerOptions& to) {
    to.SQLServerVersion = from.SQLServerVersion;
    to.Collation = from.Collation;
    to.DBCharSet = from.DBCharSet;
    to.MSSQLCompareOptions.Assign(from.MSSQLCompareOptions);
    to.DatabaseOptions.Assign(from.DatabaseOptions);
}

}  // namespace dbc
