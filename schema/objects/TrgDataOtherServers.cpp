// The trigger texts of the servers other than InterBase/Firebird: each writes
// the header as that server declares a trigger, then the body.
#include "schema/model/TextHelpers.h"
#include "schema/objects/TrgData.h"

namespace dbc {

namespace {

// Builds the CREATE text of a trigger from its fields. OtherCreateSQL picks one writer by database
// type and hands it the body, which goes in unchanged at the end. The writers share the helpers
// above them: EventWords turns the event bits into words, Joined or OrList links those words, and
// Referencing and ForEachClauses return empty text when nothing is set, so a writer can append
// them without a test. The event codes are bits that add up: 2 + 4 + 8 = 14 is a trigger on all
// three events.
constexpr std::uint8_t kInsert = 2;
constexpr std::uint8_t kUpdate = 4;
constexpr std::uint8_t kDelete = 8;

// Unlike the events these are plain values compared with ==, not bits: 5 is INSTEAD OF, not 1
// together with 4. Where a writer tests the time, a code it does not name comes out as AFTER.
constexpr std::uint8_t kBefore = 1;
constexpr std::uint8_t kFor = 4;
constexpr std::uint8_t kInsteadOf = 5;

// The separator goes before every word but the first, so an empty list gives empty text and a
// single word stands alone.
std::string Joined(const std::vector<std::string>& words, const std::string& separator) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i ? separator : std::string()) + words[i];
    return text;
}

// "INSERT OR UPDATE OR DELETE " with the last "OR " taken away.
std::string OrList(const std::vector<std::string>& words) {
    // Each word must bring its own trailing blank, since "OR " is added straight after it. "INSERT
    // " and "DELETE " first give "INSERT OR DELETE OR "; cutting three characters leaves "INSERT
    // OR DELETE " with the blank still at its end.
    std::string text;
    for (const std::string& word : words)
        text += word + "OR ";
    return text.empty() ? text : text.substr(0, text.size() - 3);
}

using TAliases = std::vector<std::pair<const char*, std::string>>;

// The REFERENCING clause: nothing without an alias, else the head and each
// named alias as its word, the name and `itemEnd`, then `tail`.
std::string Referencing(const std::string& head, const TAliases& aliases, const char* itemEnd,
                        const char* tail) {
    // The words carry their own blanks. With the aliases N and O, Oracle's call gives "
    // REFERENCING NEW AS N OLD AS O" and a line break; an empty alias is passed over with its
    // word.
    std::string items;
    for (const auto& [word, alias] : aliases)
        if (!alias.empty())
            items += word + alias + itemEnd;
    return items.empty() ? items : head + items + tail;
}

// The table name doubles as the scope of the trigger. The match is exact and case-sensitive, and
// on a match MSSQLText writes the name unquoted and takes the events from DatabaseEvent instead of
// the bits.
bool IsServerWide(const std::string& table) {
    return table == "DATABASE" || table == "ALL SERVER";
}

// The events fired on in the order INSERT, UPDATE, DELETE, each followed by
// `end`; `update` is the server's word for UPDATE.
std::vector<std::string> EventWords(std::uint8_t events, const std::string& update,
                                    const char* end) {
    // `update` is passed in because it may already hold a column list. Events 10 (2 + 8) with
    // `end` " " give "INSERT " and "DELETE "; events 0 give an empty list.
    std::vector<std::string> words;
    if (events & kInsert)
        words.push_back(std::string("INSERT") + end);
    if (events & kUpdate)
        words.push_back(update + end);
    if (events & kDelete)
        words.push_back(std::string("DELETE") + end);
    return words;
}

// The blank passed as `end` is what OrList needs between a word and its OR.
std::string PlainOrList(std::uint8_t events) {
    return OrList(EventWords(events, "UPDATE", " "));
}

// The FOR EACH ROW and FOR EACH STATEMENT clauses the trigger has.
std::string ForEachClauses(const TTrgData& trigger, const char* indent, const char* end) {
    std::string text;
    if (trigger.ForEachRow)
        text += indent + std::string("FOR EACH ROW") + end;
    if (trigger.ForEachStatement)
        text += indent + std::string("FOR EACH STATEMENT") + end;
    return text;
}

}  // namespace

bool TTrgData::WritesOwnTexts() const {
    return WritesOwnServerTexts(GetDatabaseType());
}

// Empty when the trigger names no columns; the callers test for that to leave out the OF.
std::string TTrgData::UpdateColumnList(const std::string& separator) const {
    std::vector<std::string> columns;
    for (const auto& column : UpdateColumns)
        columns.push_back(QuoteName(column->ObjName));
    return Joined(columns, separator);
}

// Sybase ASE shares the SQL Server writer, and a type without a case of its own gets the DB2
// layout, so a new server needs a case here.
std::string TTrgData::OtherCreateSQL(const std::string& body) const {
    switch (GetDatabaseType()) {
        case TDatabaseType::dbMSSQL:
        case TDatabaseType::dbSybaseASE:
            return MSSQLText("CREATE ", body);
        case TDatabaseType::dbOracle:
            return OracleText(body);
        case TDatabaseType::dbSybaseASA:
            return ASAText(body);
        case TDatabaseType::dbMySQL:
            return MySQLText(body);
        case TDatabaseType::dbPostgreSQL:
            return PGText(body);
        default:
            return DB2Text(body);
    }
}

std::string TTrgData::MSSQLText(const std::string& verb, const std::string& body) const {
    // Without a body the result is empty text, not a header standing alone.
    if (body.empty())
        return {};
    std::string text = verb + "TRIGGER ";
    std::string eventText;
    if (IsServerWide(TableName)) {
        text += QuoteName(ObjName) + " ON " + TableName;
        eventText = DatabaseEvent;
    } else {
        text += QuotedFullName() + " ON " +
                (GetSchemaName().empty() ? std::string() : QuoteName(GetSchemaName()) + ".") +
                QuoteName(TableName);
        // This server separates events by commas, not OR, so the words get no trailing blank:
        // events 6 give "INSERT, UPDATE".
        eventText = Joined(EventWords(TriggerEvents, "UPDATE", ""), ", ");
    }
    text += CRLF;
    text += TriggerTime == kFor ? " FOR " : TriggerTime == kInsteadOf ? " INSTEAD OF " : " AFTER ";
    text += eventText + CRLF;
    if (WithAppend)
        text += std::string(" WITH APPEND") + CRLF;
    if (NotForReplication)
        text += std::string(" NOT FOR REPLICATION") + CRLF;
    return text + " AS" + CRLF + body;
}

std::string TTrgData::OracleText(const std::string& body) const {
    const std::string schema =
        GetSchemaName().empty() ? std::string() : QuoteName(GetSchemaName()) + ".";
    // OR REPLACE lets the same text also replace a trigger that is already there.
    std::string text = "CREATE OR REPLACE TRIGGER " + schema + QuoteName(ObjName) + CRLF;
    text += TriggerTime == kBefore      ? "  BEFORE "
            : TriggerTime == kInsteadOf ? "  INSTEAD OF "
                                        : "  AFTER ";
    // The column list becomes part of the UPDATE word, so it stays beside its event wherever that
    // falls in the OR list. Events 12 with a column A give UPDATE OF A, then OR DELETE.
    const std::string columns = UpdateColumnList(", ");
    const std::string update = "UPDATE " + (columns.empty() ? std::string() : " OF " + columns);
    text += OrList(EventWords(TriggerEvents, update, " ")) + " ON " + schema +
            QuoteName(TableName) + CRLF;
    text += Referencing(
        "  REFERENCING",
        {{" NEW AS ", NewAlias}, {" OLD AS ", OldAlias}, {" PARENT AS ", ParentAlias}}, "", CRLF);
    text += ForEachClauses(*this, "  ", CRLF);
    // The condition is written as stored; no brackets are added around it.
    if (!WhenCondition.empty())
        text += "  WHEN " + WhenCondition + CRLF;
    return text + body;
}

std::string TTrgData::ASAText(const std::string& body) const {
    const std::string table =
        (GetOwnerName().empty() ? std::string() : QuoteName(GetOwnerName()) + ".") +
        QuoteName(TableName);
    std::string text = std::string("CREATE TRIGGER ") + CRLF + QuoteName(ObjName) + " ";
    // The Transact-SQL form ends here: time, update columns, order number, aliases and FOR EACH
    // clauses are not written for it.
    if (TransactSqlForm == 1)
        return text + "ON " + table + CRLF + "  FOR " +
               Joined(EventWords(TriggerEvents, "UPDATE", ""), ", ") + CRLF + "  AS" + CRLF + body;
    const std::string columns = UpdateColumnList(",");
    const std::string update = "UPDATE" + (columns.empty() ? std::string() : " OF " + columns);
    text += std::string(TriggerTime == kBefore ? "BEFORE " : "AFTER ") +
            Joined(EventWords(TriggerEvents, update, ""), ", ");
    // Position 0 means no order was given, so no ORDER clause is written.
    if (Position)
        text += " ORDER " + std::to_string(Position);
    text += std::string(" ON") + CRLF + table + CRLF;
    text += Referencing(
        "REFERENCING",
        {{" OLD AS ", OldAlias}, {" NEW AS ", NewAlias}, {" REMOTE AS ", RemoteAlias}}, "", CRLF);
    return text + ForEachClauses(*this, "", CRLF) + body;
}

// MySQL fires a trigger on one event only.
std::string TTrgData::MySQLText(const std::string& body) const {
    // If several bits are set, DELETE wins over UPDATE and UPDATE over INSERT: events 6 give
    // UPDATE. INSERT is also the result when no bit is set.
    const char* event = (TriggerEvents & kDelete)   ? "DELETE"
                        : (TriggerEvents & kUpdate) ? "UPDATE"
                                                    : "INSERT";
    return "CREATE TRIGGER " + QuoteName(ObjName) + " " +
           (TriggerTime == kBefore ? "BEFORE " : "AFTER ") + event + " ON " + QuoteName(TableName) +
           CRLF + "     FOR EACH ROW" + CRLF + body;
}

std::string TTrgData::PGText(const std::string& body) const {
    std::string text = "CREATE TRIGGER " + QuoteName(ObjName) + CRLF +
                       (TriggerTime == kBefore ? "  BEFORE" : "  AFTER") + " " +
                       PlainOrList(TriggerEvents) + CRLF + "  ON " + QuoteName(GetSchemaName()) +
                       "." + QuoteName(TableName) + CRLF;
    return text + ForEachClauses(*this, "  ", CRLF) + body;
}

std::string TTrgData::DB2Text(const std::string& body) const {
    std::string text = "CREATE TRIGGER " + QuoteName(ObjName) + CRLF +
                       (TriggerTime == kBefore ? "  NO CASCADE BEFORE" : "  AFTER") + " " +
                       PlainOrList(TriggerEvents);
    if (!UpdateColumns.empty())
        text += " OF " + UpdateColumnList(", ");
    text += " ON " + QuoteName(TableName) + CRLF;
    // Here the head and each alias end their own line, so the tail is empty; the Oracle and ASA
    // writers keep the clause on one line and break it with the tail.
    text += Referencing(std::string("  REFERENCING") + CRLF,
                        {{"  NEW AS ", NewAlias},
                         {"  OLD AS ", OldAlias},
                         {"  NEW_TABLE AS ", NewTableAlias},
                         {"  OLD_TABLE AS ", OldTableAlias}},
                        CRLF, "");
    // The FOR EACH text gets no line break, because MODE continues the same line: "  FOR EACH ROW
    // MODE " and the mode.
    text += ForEachClauses(*this, "  ", "") + " MODE " + TriggerMode + CRLF;
    if (!WhenCondition.empty())
        text += "  WHEN " + WhenCondition + CRLF;
    return text + body;
}

}  // namespace dbc
