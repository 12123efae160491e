#pragma once

// The column types a Firebird 3 database holds, each set on a field as the
// model keeps it, with what its written type text is read back as: by the
// script parser, and by the live extractor once the server stored it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "schema/objects/FldData.h"

namespace kindtests {

struct FirebirdColumnType {
    const char* label;
    std::function<void(dbc::TFldData&)> set;
    std::uint8_t parsedAs;  // the type the parser makes of the text
    std::uint8_t storedAs;  // the type the server keeps
    const char* charSet;    // the character set the text implies, if any
};

inline void Text(dbc::TFldData& f, std::uint8_t type, int length) {
    f.DataType = type;
    f.CharLength = length;
    f.Length = length;
}

inline void Exact(dbc::TFldData& f, std::uint8_t type, int precision, int scale) {
    f.DataType = type;
    f.Precision = precision;
    f.Scale = scale;
}

inline void Blob(dbc::TFldData& f, int subType, int segmentSize) {
    f.DataType = dbc::dtBlob;
    f.SubType = subType;
    f.SegmentSize = segmentSize;
}

// REAL is the server's other name of FLOAT; NCHAR is CHAR of ISO8859_1.
inline const std::vector<FirebirdColumnType>& FirebirdColumnTypes() {
    using namespace dbc;
    auto plain = [](std::uint8_t type) { return [type](TFldData& f) { f.DataType = type; }; };
    static const std::vector<FirebirdColumnType> types = {
        {"smallint", plain(dtSmallInt), dtSmallInt, dtSmallInt, ""},
        {"integer", plain(dtInteger), dtInteger, dtInteger, ""},
        {"bigint", plain(dtBigInt), dtBigInt, dtBigInt, ""},
        {"float", plain(dtFloat), dtFloat, dtFloat, ""},
        {"real", plain(dtReal), dtReal, dtFloat, ""},
        {"double precision", plain(dtDoublePrecision), dtDoublePrecision, dtDoublePrecision, ""},
        {"date", plain(dtDate), dtDate, dtDate, ""},
        {"time", plain(dtTime), dtTime, dtTime, ""},
        {"timestamp", plain(dtTimestamp), dtTimestamp, dtTimestamp, ""},
        {"boolean", plain(dtBoolean), dtBoolean, dtBoolean, ""},
        {"char", [](TFldData& f) { Text(f, dtChar, 1); }, dtChar, dtChar, ""},
        {"char 10", [](TFldData& f) { Text(f, dtChar, 10); }, dtChar, dtChar, ""},
        {"varchar 40", [](TFldData& f) { Text(f, dtVarChar, 40); }, dtVarChar, dtVarChar, ""},
        {"nchar 10", [](TFldData& f) { Text(f, dtNChar, 10); }, dtChar, dtChar, "ISO8859_1"},
        {"numeric 4,1", [](TFldData& f) { Exact(f, dtNumeric, 4, 1); }, dtNumeric, dtNumeric, ""},
        {"numeric 15,2", [](TFldData& f) { Exact(f, dtNumeric, 15, 2); }, dtNumeric, dtNumeric, ""},
        {"decimal 9,3", [](TFldData& f) { Exact(f, dtDecimal, 9, 3); }, dtDecimal, dtDecimal, ""},
        {"decimal 18", [](TFldData& f) { Exact(f, dtDecimal, 18, 0); }, dtDecimal, dtDecimal, ""},
        {"blob", [](TFldData& f) { Blob(f, 0, 80); }, dtBlob, dtBlob, ""},
        {"blob text", [](TFldData& f) { Blob(f, 1, 80); }, dtBlob, dtBlob, ""},
        {"blob segment 100", [](TFldData& f) { Blob(f, 1, 100); }, dtBlob, dtBlob, ""},
    };
    return types;
}

}  // namespace kindtests
