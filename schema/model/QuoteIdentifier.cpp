/*
 * Picks the quoting rule by database type and returns the name ready for a script. InterBase goes
 * its own way because its rule also needs the server version and the dialect, which the other
 * rules do not take.
 */
#include "schema/model/QuoteIdentifier.h"

#include "schema/model/IdentifierQuoting.h"
#include "schema/model/OtherServerIdentifiers.h"

namespace dbc {

std::string QuoteIdentifier(const std::string& name, TDatabaseType databaseType,
                            TIBSQLServerVersionType serverVersion, int dialect,
                            std::string* errorText) {
    using TRule = bool (*)(const std::string&, std::string&, std::string*);
    TRule rule = nullptr;
    switch (databaseType) {
        case TDatabaseType::dbSybaseASA:
            rule = ASAQuoteIdentifier;
            break;
        case TDatabaseType::dbMySQL:
            rule = MySQLQuoteIdentifier;
            break;
        case TDatabaseType::dbOracle:
            rule = OracleQuoteIdentifier;
            break;
        case TDatabaseType::dbMSSQL:
            rule = MSSQLQuoteIdentifier;
            break;
        case TDatabaseType::dbPostgreSQL:
            rule = PGSQLQuoteIdentifier;
            break;
        case TDatabaseType::dbDB2:
            rule = DB2QuoteIdentifier;
            break;
        case TDatabaseType::dbParadox:
        case TDatabaseType::dbDBASE:
            rule = LocalSQLQuoteIdentifier;
            break;
        // Leaves rule null, which leads to IBQuoteIdentifier below.
        case TDatabaseType::dbInterBase:
            break;
        // A type without a rule gets the name back unchanged, and errorText is not touched.
        default:
            return name;
    }
    std::string result;
    if (rule) {
        // The returned bool is dropped: a name that cannot be written comes back unchanged, and
        // only errorText tells the caller.
        rule(name, result, errorText);
        return result;
    }
    IBQuoteIdentifier(name, serverVersion, static_cast<TIBSQLDialectType>(dialect), result,
                      errorText);
    return result;
}

}  // namespace dbc
