#include "schema/model/QuoteIdentifier.h"

#include "schema/model/IdentifierQuoting.h"

namespace dbc {

std::string QuoteIdentifier(const std::string& name, TDatabaseType databaseType,
                            TIBSQLServerVersionType serverVersion, int dialect,
                            std::string* errorText) {
    if (databaseType != TDatabaseType::dbInterBase)
        return name;  // the other servers' rules plug in here with their keyword units
    std::string result;
    IBQuoteIdentifier(name, serverVersion, static_cast<TIBSQLDialectType>(dialect), result,
                      errorText);
    return result;
}

}  // namespace dbc
