/*
 * Resets, copies and renders the option values of a MySQL server and of a MySQL table. Copying is
 * written out field by field, and the table options also reset themselves through their Copy, so a
 * field added to a class has to be added there too. TableOptionsText turns the table values that
 * are set into clause lines in a fixed order.
 */
#include "schema/model/MySQLOptions.h"

#include "schema/model/TextHelpers.h"

namespace dbc {

// MySQLCompareOptions is not touched: the identifier rule chosen there survives a reset, although
// Copy does carry it over.
void TMySQLServerOptions::Reset() {
    SQLServerVersion = TMySQLServerVersionType::st_MySQL_5x;
    CharSet.clear();
    Names.clear();
}

void TMySQLServerOptions::Copy(const TMySQLServerOptions& from, TMySQLServerOptions& to) {
    to.SQLServerVersion = from.SQLServerVersion;
    to.CharSet = from.CharSet;
    to.Names = from.Names;
    to.MySQLCompareOptions.Assign(from.MySQLCompareOptions);
}

void TMySQLTableOptions::Reset() {
    // Copying from a fresh object takes the defaults from the member initialisers, so they are
    // stated in one place.
    Copy(TMySQLTableOptions(), *this);
}

std::string TMySQLTableOptions::TableOptionsText() const {
    std::string text;
    auto plain = [&text](const char* key, const std::string& value) {
        if (!value.empty())
            text += std::string(CRLF) + key + value;
    };
    auto quoted = [&text](const char* key, const std::string& value) {
        if (!value.empty())
            text += std::string(CRLF) + key + SingleQuoted(value);
    };
    // Zero and negative values write nothing; MaxRows 500 gives "MAX_ROWS=500" on a line of its
    // own.
    auto number = [&text](const char* key, int value) {
        if (value > 0)
            text += std::string(CRLF) + key + std::to_string(value);
    };
    plain("ENGINE=", Engine);
    // Tested against zero rather than through number, so a negative length is written as well.
    if (AvgRowLength != 0)
        text += std::string(CRLF) + "AVG_ROW_LENGTH=" + std::to_string(AvgRowLength);
    plain("DEFAULT CHARSET=", DefaultCharset);
    number("CHECKSUM=", Checksum);
    plain("DEFAULT COLLATE=", DefaultCollate);
    quoted("COMMENT=", Comment);
    quoted("CONNECTION=", Connection);
    quoted("DATA DIRECTORY=", DataDirectory);
    number("DELAY_KEY_WRITE=", DelayKeyWrite);
    quoted("INDEX DIRECTORY=", IndexDirectory);
    plain("INSERT_METHOD=", InsertMethod);
    number("KEY_BLOCK_SIZE=", KeyBlockSize);
    number("MAX_ROWS=", MaxRows);
    number("MIN_ROWS=", MinRows);
    plain("PACK_KEYS=", PackKeys);
    quoted("PASSWORD=", Password);
    plain("ROW_FORMAT=", RowFormat);
    return text;
}

void TMySQLTableOptions::Copy(const TMySQLTableOptions& from, TMySQLTableOptions& to) {
    to.Engine = from.Engine;
    to.AvgRowLength = from.AvgRowLength;
    to.DefaultCharset = from.DefaultCharset;
    to.Checksum = from.Checksum;
    to.DefaultCollate = from.DefaultCollate;
    to.Comment = from.Comment;
    to.Connection = from.Connection;
    to.DataDirectory = from.DataDirectory;
    to.DelayKeyWrite = from.DelayKeyWrite;
    to.IndexDirectory = from.IndexDirectory;
    to.InsertMethod = from.InsertMethod;
    to.KeyBlockSize = from.KeyBlockSize;
    to.MaxRows = from.MaxRows;
    to.MinRows = from.MinRows;
    to.PackKeys = from.PackKeys;
    to.Password = from.Password;
    to.RowFormat = from.RowFormat;
}

}  // namespace dbc
