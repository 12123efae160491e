#pragma once

// The value that fills the NULLs of a column made NOT NULL when the master
// gives no default: the type's zero (0, '', the first day of 1900, FALSE).
#include <string>

namespace dbc {

class TCompareContext;
class TFldData;

// The literal of the zero value of the column's type (its domain's, for a
// domain column); empty for a type without one.
std::string ZeroValue(const TFldData& field);

// True when the CHECK text (" (VALUE > 0)", the domain's form) surely
// accepts `value`; a condition this cannot read counts as refusing it.
bool CheckAccepts(const std::string& check, const std::string& value);

// The zero value of `field` when no CHECK of its own or of its domain may
// refuse it; empty otherwise.
std::string FillValue(const TFldData& field);

// Fills the NULLs of a column about to be made NOT NULL, in a transaction of
// its own: the table may not change while it holds updated rows.
void FillNulls(TCompareContext& comparer, const std::string& table, const std::string& column,
               const std::string& value);

}  // namespace dbc
