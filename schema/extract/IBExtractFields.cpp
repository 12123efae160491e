/*
 * Static helpers through which the steps read query rows. The field readers go through FieldOf, so
 * a misspelt or absent column ends in a database error instead of a null pointer. ShortTextColumn
 * and ShortOrWholeText belong together: one writes the select column, the other reads it back
 * under the same alias.
 */
#include "schema/connect/DBCError.h"
#include "schema/extract/IBDBExtract.h"
#include "schema/model/TextHelpers.h"

namespace dbc {

void TIBDBExtract::SetQueryLines(TDBCQuery& q, const std::vector<std::string>& lines) {
    TSQLStrings* sql = q.SQL();
    sql->Clear();
    for (const std::string& line : lines)
        sql->Add(line);
}

TDBCField& TIBDBExtract::FieldOf(TDBCQuery& q, const char* name) {
    TDBCField* field = q.FieldByName(name);
    // ExtractDatabase catches this error, reports it and returns false.
    if (!field)
        throw EDatabaseError(std::string("Field not found: ") + name);
    return *field;
}

std::string TIBDBExtract::FieldText(TDBCQuery& q, const char* name) {
    return FieldOf(q, name).AsString();
}

// The server pads names with blanks; a leading blank belongs to the name.
std::string TIBDBExtract::FieldName(TDBCQuery& q, const char* name) {
    std::string text = FieldOf(q, name).AsString();
    const std::size_t end = text.find_last_not_of(' ');
    // " A  " becomes " A". A text of blanks only finds no last character and is erased from 0,
    // giving an empty name.
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

bool TIBDBExtract::FieldIsNull(TDBCQuery& q, const char* name) {
    return FieldOf(q, name).IsNull();
}

int TIBDBExtract::FieldInt(TDBCQuery& q, const char* name) {
    return FieldOf(q, name).AsInteger();
}

std::optional<int> TIBDBExtract::FieldOptInt(TDBCQuery& q, const char* name) {
    const TDBCField& field = FieldOf(q, name);
    // Keeps a null apart from a stored 0, which a plain int could not show.
    return field.IsNull() ? std::nullopt : std::optional<int>(field.AsInteger());
}

// The text in the server's metadata character set, so that it reaches the
// client converted as the blob itself would be.
std::string TIBDBExtract::ShortTextColumn(const std::string& blob, const std::string& alias,
                                          int maxLength) {
    const std::string n = std::to_string(maxLength);
    // The text starts with a comma, so it must follow another select column. The limit counts
    // bytes: with 4000, a blob of 4000 bytes is cast, while one of 4001 gives null because the
    // CASE has no ELSE.
    return ", CASE WHEN OCTET_LENGTH(" + blob + ") <= " + n + " THEN CAST(" + blob +
           " AS VARCHAR(" + n + ") CHARACTER SET UNICODE_FSS) END " + alias;
}

std::string TIBDBExtract::ShortOrWholeText(TDBCQuery& q, const char* blob, const char* alias) {
    TDBCFields* fields = q.Fields();
    const TDBCField* short_ = fields ? fields->FindField(alias) : nullptr;
    // Null covers both a blob that was too long and one that is null itself; either way the blob
    // column decides, and it must be in the query.
    return short_ && !short_->IsNull() ? short_->AsString() : FieldText(q, blob);
}

std::string TIBDBExtract::SourceText(const std::string& text) {
    std::string s;
    const std::vector<std::string> lines = TextToLines(text);
    // The break goes before each line but the first, so two lines "a" and "b" are joined by one CR
    // LF with none at the end.
    for (std::size_t i = 0; i < lines.size(); ++i)
        s += (i ? CRLF : "") + lines[i];
    return TrimText(s);
}

}  // namespace dbc
