/*
 * Translates data-type codes to SQL type names and InterBase/Firebird field-type numbers to codes.
 * The two lookups meet in the code: TypeFromIBFieldType yields one, and DataTypeName turns it into
 * text by using it as an array index. Both work on constant data and keep no state, and neither
 * fails on an unknown number.
 */
#include "schema/objects/DataTypes.h"

#include <array>

namespace dbc {

namespace {

// The position is the code, so an entry inserted in the middle renames all later codes. Positions
// 20 and 21 repeat TIME and TIMESTAMP for dtTimeTz and dtTimestampTz, so a name does not lead back
// to one code.
const std::array<std::string, DataTypeNameCount> kTypeNames = {
    "? DataType",
    "INTEGER",
    "BIGINT",
    "FLOAT",
    "DOUBLE PRECISION",
    "FLOAT4",
    "FLOAT8",
    "TINYINT",
    "REAL",
    "DOUBLE",
    "NUMBER",
    "LONG",
    "LONG RAW",
    "VARCHAR",
    "CHAR",
    "LONG VARCHAR",
    "VARCHAR2",
    "DATE",
    "TIME",
    "TIMESTAMP",
    "TIME",
    "TIMESTAMP",
    "SMALLDATETIME",
    "GRAPHIC",
    "VARGRAPHIC",
    "Geometry",
    "Point",
    "Curve",
    "LineString",
    "Surface",
    "Polygon",
    "GeometryCollection",
    "MultiPoint",
    "MultiCurve",
    "MultiLineString",
    "MultiSurface",
    "MultiPolygon",
    "BLOB",
    "CLOB",
    "DBCLOB",
    "BINARY",
    "LONG BINARY",
    "NUMERIC",
    "DECIMAL",
    "TEXT",
    "NCHAR",
    "NVARCHAR",
    "NVARCHAR2",
    "NTEXT",
    "NCLOB",
    "SMALLINT",
    "QUAD",
    "CSTRING",
    "NATIONAL CHAR",
    "RAW",
    "ROWID",
    "UROWID",
    "MEDIUMINT",
    "YEAR",
    "DATETIME",
    "TINYBLOB",
    "MEDIUMBLOB",
    "LONGBLOB",
    "TINYTEXT",
    "MEDIUMTEXT",
    "LONGTEXT",
    "ENUM",
    "SET",
    "BIT",
    "VARBIT",
    "MONEY",
    "SMALLMONEY",
    "GUID",
    "VARBINARY",
    "IMAGE",
    "BFILE",
    "UNIQUEIDENTIFIER",
    "SYSNAME",
    "SQL_VARIANT",
    "CURSOR",
    "CURSOR VARYING",
    "TABLE",
    "XML",
    "INTERVAL YEAR TO MONTH",
    "INTERVAL DAY TO SECOND",
    "SERIAL",
    "BIGSERIAL",
    "BYTEA",
    "INTERVAL",
    "INT2",
    "INT4",
    "INT8",
    "OID",
    "BOOLEAN",
};

// DataTypeName returns a reference, so its empty result needs an object that outlives the call.
const std::string kNoName;

}  // namespace

const std::string& DataTypeName(int code) {
    // dtDomain is 94, equal to DataTypeNameCount, and so ends here, while dtUnknown (0) passes and
    // gives "? DataType".
    if (code < 0 || code >= DataTypeNameCount)
        return kNoName;
    return kTypeNames[static_cast<std::size_t>(code)];
}

std::uint8_t TypeFromIBFieldType(int fieldType, int sqlDialect) {
    switch (fieldType) {
        case 7:
            return dtSmallInt;
        case 8:
            return dtInteger;
        case 9:
            return dtQuad;
        case 10:
            return dtFloat;
        case 12:
            return dtDate;
        case 13:
            return dtTime;
        case 14:
            return dtChar;
        case 16:
            return dtBigInt;
        case 17:
        case 23:
            return dtBoolean;
        case 27:
            return dtDoublePrecision;
        // Any dialect other than 3 gives DATE.
        case 35:
            return sqlDialect == 3 ? dtTimestamp : dtDate;
        case 37:
            return dtVarChar;
        case 40:
            return dtCString;
        case 261:
            return dtBlob;
        default:
            return dtUnknown;
    }
}

}  // namespace dbc
