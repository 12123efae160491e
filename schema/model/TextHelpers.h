#pragma once

#include <string>
#include <vector>

#include "schema/model/DbEnums.h"

// Text is bytes of an 8-bit code page: nothing here transcodes, and case
// folding touches ASCII letters only.
namespace dbc {

inline constexpr const char* CRLF = "\r\n";

// Converts a whole decimal text (optional sign); false for anything else,
// including an empty text and a value outside the int range.
bool TextToInt(const std::string& text, int& value);

// "schema.name", or the name alone when the schema is empty.
std::string QualifyName(const std::string& schema, const std::string& name);

// The servers that write their own statement texts; every other type writes
// the InterBase/Firebird form.
bool WritesOwnServerTexts(TDatabaseType databaseType);

// The text that ends a statement of a script for the server type.
std::string StatementTerminator(TDatabaseType databaseType);

// A string literal of the server type for a description or similar text.
std::string QuotedLiteral(const std::string& text, TDatabaseType databaseType);

// Enclosed in single quotes with every inner single quote doubled.
std::string SingleQuoted(const std::string& text);

// Every line followed by CR LF (the form of generated DDL).
std::string LinesToText(const std::vector<std::string>& lines);

// The lines of a text broken at CR LF, LF or CR; a final line break adds no
// empty line.
std::vector<std::string> TextToLines(const std::string& text);

// Leading and trailing blanks, tabs and line breaks removed.
std::string TrimText(const std::string& text);

}  // namespace dbc
