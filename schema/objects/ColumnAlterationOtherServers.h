#pragma once

// Changing a column on the servers other than InterBase/Firebird, each with
// its own ALTER TABLE forms, and MSSQL's re-creation of tables whose column
// order changed. No server of these types is ever connected to: the texts
// are written as each server declares them.

namespace dbc {

class TCompareContext;
class TFldData;
class TTblData;

// The routine of the comparer's server type (Oracle, MSSQL, MySQL,
// PostgreSQL, ASA, ASE) for one column whose CREATE texts differ; what it
// cannot change (on DB2 anything) becomes a warning. False for a type
// without one here (InterBase/Firebird has its own, the file databases none).
bool AlterOtherServerField(TCompareContext& comparer, TTblData& table, TFldData& m, TFldData& t);

// MySQL: moves every column whose place differs from the master's behind
// its master predecessor (or first).
void ReorderMySQLColumns(TCompareContext& comparer, TTblData& m, TTblData& t);

// MSSQL: whether ALTER COLUMN may turn `from`'s type into `to`'s: the same
// type, or a conversion the server makes implicitly.
bool MSSQLConversionAllowed(const TFldData& from, const TFldData& to);

// MSSQL, with its compare option UpdateColumnPosition: every table whose
// columns were added, dropped or reordered is made again in the master's
// order, its rows kept through a copy table.
void RecreateForColumnPositions(TCompareContext& comparer);

}  // namespace dbc
