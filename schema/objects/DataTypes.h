#pragma once

#include <cstdint>
#include <string>

namespace dbc {

// Data-type codes of a typed column: each indexes the library's table of type
// names; dtDomain (94) marks a column whose type is a domain and has no name.
enum TDataTypeCode : std::uint8_t {
    dtUnknown = 0,
    dtInteger = 1,
    dtBigInt = 2,
    dtFloat = 3,
    dtDoublePrecision = 4,
    dtTinyInt = 7,
    dtReal = 8,
    dtDouble = 9,
    dtNumber = 10,
    dtVarChar = 13,
    dtChar = 14,
    dtLongVarChar = 15,
    dtVarChar2 = 16,
    dtDate = 17,
    dtTime = 18,
    dtTimestamp = 19,
    dtTimeTz = 20,
    dtTimestampTz = 21,
    dtBlob = 37,
    dtBinary = 40,
    dtLongBinary = 41,
    dtNumeric = 42,
    dtDecimal = 43,
    dtText = 44,
    dtNChar = 45,
    dtNVarChar = 46,
    dtNText = 48,
    dtSmallInt = 50,
    dtQuad = 51,
    dtCString = 52,
    dtDateTime = 59,
    dtLongBlob = 62,
    dtBit = 68,
    dtMoney = 70,
    dtSmallMoney = 71,
    dtVarBinary = 73,
    dtImage = 74,
    dtUniqueIdentifier = 76,
    dtSysName = 77,
    dtTable = 81,
    dtXml = 82,
    dtBytea = 87,
    dtBoolean = 93,
    dtDomain = 94,
};

inline constexpr int DataTypeNameCount = 94;

// The type name of a code (0 to 93); empty for the domain code and beyond.
const std::string& DataTypeName(int code);

// The code of an RDB$FIELD_TYPE number; TIMESTAMP (35) is DATE in dialects 1
// and 2.
std::uint8_t TypeFromIBFieldType(int fieldType, int sqlDialect);

// CHAR, VARCHAR and CSTRING: the types whose length a domain or column
// alteration may change alone.
constexpr bool IsIBCharType(int code) {
    return code == dtChar || code == dtVarChar || code == dtCString;
}

}  // namespace dbc
