/*
 * Copies comparison settings from one options object to another, leaving the receiver's Owner,
 * Connection and AllowSystemTables as they were.
 */
#include "schema/compare/CmpTableOptions.h"

namespace dbc {

void TCmpTableOptions::Copy(const TCmpTableOptions& from, TCmpTableOptions& to) {
    if (to.TableName != from.TableName)
        to.TableName = from.TableName;
    to.FKeyFields = from.FKeyFields;
    to.FDataFields = from.FDataFields;
    to.FExcludeFields = from.FExcludeFields;
    for (std::size_t i : {0u, 1u, 2u, 5u, 6u})
        to.InternalLists[i] = from.InternalLists[i];
}

}  // namespace dbc
