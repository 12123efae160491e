/*
 * Decodes numeric trigger type codes into the words of a CREATE TRIGGER header and writes a
 * trigger's create, alter and drop texts. TriggerTypeWords picks the DML, DDL or database reading
 * by the class bits, and Header and TypeError both draw on it. The create texts go through
 * CreateSQLWithBody, which is given the current body, the empty one or the body as read. A trigger
 * can be emptied before objects it uses are changed: EmptyBody overwrites Source, issues an ALTER
 * if asked to, and carries a mark over to the master's trigger.
 */
#include "schema/objects/TrgData.h"

#include <array>

#include "schema/model/DependObj.h"
#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/SameObjectIn.h"

namespace dbc {

namespace {

const std::array<const char*, 4> DmlActions = {"", "INSERT", "UPDATE", "DELETE"};

// The DDL events by their bit in the type code. Bits 13 and 14 hold the
// trigger class and bit 15 is unused, so they have no event.
const std::array<const char*, 48> DdlEvents = {
    "",
    "CREATE TABLE",
    "ALTER TABLE",
    "DROP TABLE",
    "CREATE PROCEDURE",
    "ALTER PROCEDURE",
    "DROP PROCEDURE",
    "CREATE FUNCTION",
    "ALTER FUNCTION",
    "DROP FUNCTION",
    "CREATE TRIGGER",
    "ALTER TRIGGER",
    "DROP TRIGGER",
    "",
    "",
    "",
    "CREATE EXCEPTION",
    "ALTER EXCEPTION",
    "DROP EXCEPTION",
    "CREATE VIEW",
    "ALTER VIEW",
    "DROP VIEW",
    "CREATE DOMAIN",
    "ALTER DOMAIN",
    "DROP DOMAIN",
    "CREATE ROLE",
    "ALTER ROLE",
    "DROP ROLE",
    "CREATE INDEX",
    "ALTER INDEX",
    "DROP INDEX",
    "CREATE SEQUENCE",
    "ALTER SEQUENCE",
    "DROP SEQUENCE",
    "CREATE USER",
    "ALTER USER",
    "DROP USER",
    "CREATE COLLATION",
    "DROP COLLATION",
    "ALTER CHARACTER SET",
    "CREATE PACKAGE",
    "ALTER PACKAGE",
    "DROP PACKAGE",
    "CREATE PACKAGE BODY",
    "DROP PACKAGE BODY",
    "CREATE MAPPING",
    "ALTER MAPPING",
    "DROP MAPPING",
};

// Every event bit set, as the server stores ANY DDL STATEMENT (with the
// class bits and the AFTER bit cleared).
constexpr std::int64_t AnyDdlStatement = 0x7FFFFFFFFFFFFFFF & ~TriggerClassDatabase & ~1;

const std::array<const char*, 5> DatabaseEvents = {"CONNECT", "DISCONNECT", "TRANSACTION START",
                                                   "TRANSACTION COMMIT", "TRANSACTION ROLLBACK"};

// The offset from 8192 is the index: 8194 gives 2, TRANSACTION START. A type below 8192 or above
// 8196 gives an empty text.
std::string DatabaseEventOf(std::int64_t type) {
    const std::int64_t event = type - TriggerClassDatabase;
    return event >= 0 && event < static_cast<std::int64_t>(DatabaseEvents.size())
               ? DatabaseEvents[static_cast<std::size_t>(event)]
               : std::string();
}

std::string DmlWords(std::int64_t type, bool& known) {
    known = false;
    if (type < 1 || type > 126)
        return {};
    std::string text = (type & 1) ? "BEFORE " : "AFTER ";
    bool ended = false;
    // Adding 1 lines the actions up in pairs of bits. Type 17 is odd, so BEFORE; 18 has the groups
    // 1, 2 and 0 at shifts 1, 3 and 5, which gives BEFORE INSERT OR UPDATE. Type 2 is even, and 3
    // has the groups 1, 0 and 0: AFTER INSERT.
    for (int shift : {1, 3, 5}) {
        const auto action = static_cast<std::size_t>(((type + 1) >> shift) & 3);
        if (action == 0) {
            ended = true;
            continue;
        }
        if (ended)  // an action after an empty group: no type the server writes
            return {};
        text += (shift == 1 ? "" : " OR ") + std::string(DmlActions[action]);
    }
    if (((type + 1) >> 1 & 3) == 0)
        return {};
    known = true;
    return text;
}

std::string DdlWords(std::int64_t type, bool& known) {
    known = false;
    // The time bit reads the other way round from DmlWords: odd is AFTER here.
    std::string text = (type & 1) ? "AFTER " : "BEFORE ";
    if ((type | 1) == (AnyDdlStatement | 1)) {
        known = true;
        return text + "ANY DDL STATEMENT";
    }
    // Type 16395 is 16384 + 8 + 2 + 1: without the class and time bits 10 is left, bits 1 and 3,
    // so the text is AFTER CREATE TABLE OR DROP TABLE.
    const std::int64_t events = type & ~TriggerClassMask & ~std::int64_t(1);
    if (events == 0)
        return {};
    bool first = true;
    // Runs past the end of DdlEvents so that a high bit without an event rejects the whole type
    // instead of silently dropping out of the text.
    for (std::size_t bit = 1; bit < 64; ++bit) {
        if (!(events & (std::int64_t(1) << bit)))
            continue;
        if (bit >= DdlEvents.size() || !*DdlEvents[bit])
            return {};
        text += (first ? "" : " OR ") + std::string(DdlEvents[bit]);
        first = false;
    }
    known = true;
    return text;
}

}  // namespace

std::string TriggerTypeWords(std::int64_t type, bool& known) {
    switch (type & TriggerClassMask) {
        case 0:
            return DmlWords(type, known);
        case TriggerClassDatabase: {
            const std::string event = DatabaseEventOf(type);
            known = !event.empty();
            return known ? "ON " + event : std::string();
        }
        case TriggerClassDDL:
            return DdlWords(type, known);
        default:
            known = false;
            return {};
    }
}

int DdlEventBit(const std::string& words) {
    // Without this test an empty text would match the blank slot at 13. The result 0 is free to
    // mean "not found" because bit 0 holds the time.
    if (words.empty())
        return 0;
    for (std::size_t bit = 1; bit < DdlEvents.size(); ++bit)
        if (words == DdlEvents[bit])
            return static_cast<int>(bit);
    return 0;
}

std::int64_t AnyDdlStatementType() {
    return AnyDdlStatement;
}

TTrgData::TTrgData(TObjs* objs) : TDbObj(objs) {
    ObjType = TDbObject::dboTrigger;
}

TTrgData::~TTrgData() = default;

void TTrgData::SetTableName(const std::string& name) {
    // Looks the owner up again when the name changes or nothing was found before, so a call made
    // before the table was listed can be repeated with the same name. Tables win over views.
    if (name != TableName || !TableObj) {
        if (Objs) {
            const std::string key = GetDatabaseType() == TDatabaseType::dbSybaseASA
                                        ? GetOwnerName() + "." + name
                                        : name;
            TableObj = Objs->FindTable(key);
            if (!TableObj)
                TableObj = Objs->FindView(key);
        }
    }
    TableName = name;
}

std::string TTrgData::TypeError() const {
    // The other servers' texts build from the time and events, not the code.
    if (WritesOwnTexts())
        return {};
    bool known = false;
    if ((TriggerType & TriggerClassMask) == TriggerClassDDL)
        TriggerTypeWords(TriggerType, known);
    else if (TableName == "DATABASE" || (TriggerType & TriggerClassMask) == TriggerClassDatabase)
        known = !DatabaseEvent.empty() || !DatabaseEventOf(TriggerType).empty();
    else
        TriggerTypeWords(TriggerType, known);
    if (known)
        return {};
    return "Unknown trigger type " + std::to_string(TriggerType) + " of trigger " + ObjName;
}

// The header of the CREATE text, up to the line break before the body.
std::string TTrgData::Header() const {
    const std::int64_t typeClass = TriggerType & TriggerClassMask;
    const bool ddl = typeClass == TriggerClassDDL;
    const bool database = !ddl && (TableName == "DATABASE" || typeClass == TriggerClassDatabase);
    std::string text = "CREATE TRIGGER " + QuoteName(ObjName);
    if (!ddl && !database)
        text += " FOR " + QuoteName(TableName);
    text += CRLF;
    text += Active ? "ACTIVE " : "INACTIVE ";
    if (database) {
        text +=
            "ON " + (DatabaseEvent.empty() ? DatabaseEventOf(TriggerType) : DatabaseEvent) + CRLF;
    } else {
        bool known = false;
        // An unknown code adds no words here, so check TypeError before using the text.
        text += TriggerTypeWords(TriggerType, known);
    }
    text += " POSITION " + std::to_string(Position) + " " + CRLF;
    return text;
}

std::string TTrgData::CreateSQLWithBody(const std::string& body) const {
    if (WritesOwnTexts())
        return OtherCreateSQL(body);
    return Header() + body;
}

std::string TTrgData::CreateSQL() const {
    return CreateSQLWithBody(Source);
}

// HasEmptyBody compares Source with this text, so after a change of wording, triggers emptied with
// the old one would count as having a real body.
std::string TTrgData::EmptyBodyText() const {
    switch (GetDatabaseType()) {
        case TDatabaseType::dbMSSQL:
            return " declare @i integer;\r\nbegin set @i = 0; end";
        case TDatabaseType::dbMySQL:
            return " BEGIN END";
        default:
            return " AS Declare variable I integer;\r\nBEGIN I = 0; END";
    }
}

bool TTrgData::HasEmptyBody() const {
    return TrimText(Source) == TrimText(EmptyBodyText());
}

std::string TTrgData::EmptyBodyCreateSQL() const {
    return CreateSQLWithBody(EmptyBodyText());
}

std::string TTrgData::BodyText() const {
    // EmptyBody leaves ReadSource alone, so an emptied trigger still gives its body as read
    // whenever ReadSource is set.
    return CreateSQLWithBody(ReadSource.empty() ? Source : ReadSource);
}

std::string TTrgData::AlterStatement() const {
    if (GetDatabaseType() == TDatabaseType::dbMSSQL)
        return MSSQLText("ALTER ", Source);
    // Outside MSSQL the header is not repeated, so a change of table, time or position can't be
    // made with this text.
    return "ALTER TRIGGER " + QuoteName(ObjName) + CRLF + Source;
}

std::string TTrgData::DropStatement() const {
    const std::string name = QuoteName(ObjName);
    switch (GetDatabaseType()) {
        case TDatabaseType::dbSybaseASA:
            return "DROP TRIGGER " + QuoteName(GetOwnerName()) + "." + QuoteName(TableName) + "." +
                   name;
        case TDatabaseType::dbPostgreSQL:
            return "DROP TRIGGER " + name + " ON " + QuoteName(GetSchemaName()) + "." +
                   QuoteName(TableName);
        case TDatabaseType::dbMSSQL:
            if (TableName == "DATABASE" || TableName == "ALL SERVER")
                return "DROP TRIGGER " + name + " ON " + TableName;
            [[fallthrough]];
        case TDatabaseType::dbOracle:
            return "DROP TRIGGER " +
                   (GetSchemaName().empty() ? "" : QuoteName(GetSchemaName()) + ".") + name;
        default:
            return "DROP TRIGGER " + name;
    }
}

void TTrgData::SetBodyEmptied(bool value) {
    BodyEmptied = value;
    // Writes the field directly; calling the counterpart's setter would bounce back and forth
    // without end if the two point at each other.
    if (auto* other = dynamic_cast<TTrgData*>(Counterpart))
        other->BodyEmptied = value;
}

void TTrgData::EmptyBody(bool addStatement) {
    if (!Exists() || HasEmptyBody())
        return;
    // Must precede AlterStatement below, which writes whatever Source holds.
    Source = EmptyBodyText();
    for (auto& link : UseOf)
        link->Active = false;
    // The mark goes to the same trigger in the master and, through SetBodyEmptied, to its
    // counterpart, to record that the full body is still to be restored.
    if (TObjs* master = Objs ? Objs->MasterObjs() : nullptr)
        if (TDbObj* trigger = SameObjectIn(master, *this))
            trigger->SetBodyEmptied(true);
    if (addStatement && Exists())
        if (TStatementSink* exec = GetExecutor())
            exec->AddStatement(AlterStatement(), TStatType::stTrigger, ObjName,
                               TDbObject::dboTrigger, TDbOperation::odbAlter);
}

// The other triggers of the same view lose their bodies first: they may use
// what the drop takes away.
void TTrgData::DropDependents() {
    TObjs* target = Objs ? Objs->TargetObjs() : nullptr;
    if (TDbObj* view = target ? target->FindView(TableName) : nullptr) {
        for (std::size_t i = 0; i < view->UseIn.size(); ++i) {
            TDependObj& link = *view->UseIn[i];
            auto* other = dynamic_cast<TTrgData*>(link.DependObj);
            // Left alone are the trigger itself, known by its name, those not in the target and
            // those emptied already, so no needless ALTER is issued.
            if (!link.Active || !other || other->ObjName == ObjName || !other->Exists() ||
                other->HasEmptyBody())
                continue;
            other->EmptyBody(true);
            link.Active = false;
        }
    }
    TDbObj::DropDependents();
}

}  // namespace dbc
