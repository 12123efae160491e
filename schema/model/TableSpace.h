#pragma once

#include <string>

namespace dbc {

// Storage clause of a table, index or constraint (Oracle). Stays empty for
// InterBase/Firebird and then adds no text.
struct TTableSpace {
    int PctFree = 0;  // 0 = not given, for all four numbers
    int PctUsed = 0;
    int IniTrans = 0;
    int MaxTrans = 0;
    std::string Storage;
    std::string StorageExtra;
};

// The clause lines of the holder, trimmed; empty for an empty holder.
std::string TableSpaceText(const TTableSpace& tablespace);

// Fills what is missing on each side from the other (StorageExtra excepted),
// so that both sides of a comparison write the same clause.
void MergeTableSpaces(TTableSpace& a, TTableSpace& b);

}  // namespace dbc
