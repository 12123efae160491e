// Generators, roles, exceptions, indices, triggers, packages and grants.
#include "platform/text/AsciiCase.h"
#include "schema/model/Keywords.h"
#include "schema/model/Objs.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CollationData.h"
#include "schema/objects/ExcData.h"
#include "schema/objects/GnrData.h"
#include "schema/objects/GntData.h"
#include "schema/objects/IdxData.h"
#include "schema/objects/PkgData.h"
#include "schema/objects/RolData.h"
#include "schema/objects/TblData.h"
#include "schema/objects/TrgData.h"
#include "schema/parse/IbParser.h"
#include "schema/parse/IbSymbols.h"
#include "schema/parse/ParserChars.h"
#include "schema/parse/ParserExtractor.h"

namespace dbc {

namespace {

using K = TDbObject;
using O = TDbOperation;

}  // namespace

// Ends on the terminator, which the CREATE dispatch expects.
void TIbParser::ParseGenerator() {
    NextAndExpect(tk::Ident);
    const std::string name = TokenText;
    auto generator = std::make_unique<TGnrData>(Objs);
    generator->ObjName = name;
    NextToken();
    // The START and INCREMENT clauses are read for Firebird 3 alone, and in this order. For other
    // servers the token behind the name is left for the caller's terminator check.
    if (IsFirebird30()) {
        if (IsWord("RESTART"))
            NextToken();
        if (IsWord("START")) {
            NextAndExpect(kw::WITH);
            NextToken();
            // The sign is a token of its own: START WITH -5 arrives as a minus and the integer 5,
            // and is put together here.
            const bool negative = TokenKind == tk::Minus;
            if (negative)
                NextToken();
            Expect(tk::Integer);
            const std::int64_t value = negative ? -IntValue : IntValue;
            // A start of 0 is stored as an empty StartWith, the same as a missing clause.
            // ParseAlterSequence relies on this when it reads an empty StartWith as 0.
            if (value != 0)
                generator->StartWith = std::to_string(value);
            NextToken();
        }
        if (IsWord("INCREMENT")) {
            NextToken();
            if (TokenKind == kw::BY || IsWord("BY"))
                NextToken();
            const bool negative = TokenKind == tk::Minus;
            if (negative)
                NextToken();
            Expect(tk::Integer);
            const std::int64_t value = negative ? -IntValue : IntValue;
            // An increment of 1 stays an empty string, so INCREMENT BY 1 and no clause give the
            // same object.
            if (value != 1)
                generator->IncrementBy = std::to_string(value);
            NextToken();
        }
    }
    DoLog("Generator: " + name);
    ReportStatement(TStatType::stStatement, name, K::dboGenerator, O::odbCreate);
    TDbObj* existing = nullptr;
    // The statement is reported before this check, so a refused duplicate still shows up in the
    // report even though nothing of it is stored.
    if (!CheckDuplicate(K::dboGenerator, name, existing))
        return;
    // A generator already listed keeps its identity and takes over both clauses, empty ones
    // included: a later statement without START WITH clears the earlier start. Its InitialValue is
    // left as it was.
    if (auto* listed = dynamic_cast<TGnrData*>(existing)) {
        listed->StartWith = generator->StartWith;
        listed->IncrementBy = generator->IncrementBy;
        return;
    }
    AcceptParsedObject(std::move(generator));
}

// ALTER SEQUENCE and the Firebird 3 SET GENERATOR form change no structure
// the comparison looks at; RESTART WITH is the generator's current value.
void TIbParser::ParseAlterSequence() {
    ExpectWord("SEQUENCE");
    NextAndExpect(tk::Ident);
    const std::string name = TokenText;
    NextToken();
    // The pointer is null when the sequence is not known. The statement is then still read to its
    // terminator and reported, and the writes below are skipped.
    auto* generator = dynamic_cast<TGnrData*>(FindObjectOfKind(K::dboGenerator, name));
    if (!generator && ReadsStructure())
        Error("ALTER SEQUENCE of a sequence the script does not create: " + NameText(name));
    // Reads an optional minus and an integer and moves past them, so that both clauses go on at
    // the token behind the value.
    auto readValue = [this] {
        const bool negative = TokenKind == tk::Minus;
        if (negative)
            NextToken();
        Expect(tk::Integer);
        const std::int64_t value = negative ? -IntValue : IntValue;
        NextToken();
        return value;
    };
    // RESTART changes InitialValue and never StartWith. With StartWith "5", RESTART WITH 20 gives
    // InitialValue 20 and a bare RESTART gives 5; with an empty StartWith the bare form gives 0.
    if (IsWord("RESTART")) {
        NextToken();
        if (TokenKind == kw::WITH) {
            NextToken();
            const std::int64_t value = readValue();
            if (generator)
                generator->InitialValue = value;
        } else if (generator) {
            // Without a value: back to its start value.
            generator->InitialValue =
                generator->StartWith.empty() ? 0 : std::stoll(generator->StartWith);
        }
    }
    if (IsWord("INCREMENT")) {
        NextToken();
        if (TokenKind == kw::BY || IsWord("BY"))
            NextToken();
        const std::int64_t value = readValue();
        // Stored as ParseGenerator does it, with 1 as the empty string, so that a sequence altered
        // back to 1 equals one created without the clause.
        if (generator)
            generator->IncrementBy = value == 1 ? std::string() : std::to_string(value);
    }
    // Whatever the two clauses above did not take is reported and skipped up to the terminator, so
    // that the next statement starts at the right place.
    if (TokenKind != tk::Terminator) {
        Error("ALTER SEQUENCE clause not supported: " + TokenText);
        SkipUntil({tk::Terminator});
    }
    ReportStatement(TStatType::stStatement, name, K::dboGenerator, O::odbAlter);
    ExpectAndNext(tk::Terminator);
}

// Takes the value of SET GENERATOR with its sign already applied. It changes the current value
// alone; StartWith and IncrementBy belong to the definition and stay.
void TIbParser::SetGeneratorValue(const std::string& Name, std::int64_t Value) {
    if (auto* generator = dynamic_cast<TGnrData*>(FindObjectOfKind(K::dboGenerator, Name)))
        generator->InitialValue = Value;
    else if (ReadsStructure())
        Error("SET GENERATOR of a generator the script does not create: " + NameText(Name));
}

// Ends on the terminator, which the CREATE dispatch expects.
void TIbParser::ParseRole() {
    NextAndExpect(tk::Ident);
    const std::string name = TokenText;
    auto role = std::make_unique<TRolData>(Objs);
    role->ObjName = name;
    NextToken();
    ReportStatement(TStatType::stStatement, name, K::dboRole, O::odbCreate);
    TDbObj* existing = nullptr;
    // A role holds nothing but its name here, so there is nothing to merge into one already
    // listed: the new object is dropped when existing is set.
    if (CheckDuplicate(K::dboRole, name, existing) && !existing)
        AcceptParsedObject(std::move(role));
}

// On the exception's name (CREATE EXCEPTION and RECREATE EXCEPTION).
void TIbParser::ParseException() {
    Expect(tk::Ident);
    const std::string name = TokenText;
    TDbObj* existing = nullptr;
    const bool take = CheckDuplicate(K::dboException, name, existing);
    auto* exception = dynamic_cast<TExcData*>(existing);
    std::unique_ptr<TDbObj> made;
    // A listed exception is written in place. A new one is owned by made, with exception as a
    // plain pointer into it, and is freed on return unless it is accepted below.
    if (!exception) {
        made = std::make_unique<TExcData>(Objs);
        exception = static_cast<TExcData*>(made.get());
    }
    exception->ObjName = name;
    NextAndExpect(tk::String);
    exception->Message = StringValue;
    NextToken();
    DoLog("Exception: " + name);
    ReportStatement(TStatType::stStatement, name, K::dboException, O::odbCreate);
    // made is empty when a listed exception took the message, and there is nothing to add then.
    if (take && made)
        AcceptParsedObject(std::move(made));
    ExpectAndNext(tk::Terminator);
}

// On COLLATION: the name, FOR the character set, then FROM a base or
// FROM EXTERNAL, the pad, case and accent clauses and the attribute string.
void TIbParser::ParseCollation() {
    // Some of the words are keywords of the dialect, some are not.
    auto is = [this](std::string_view word) {
        // A quoted name or a string literal never counts as a clause word, so a collation or
        // character set named "PAD" in quotes is not mistaken for the clause.
        return !TokenQuoted && TokenKind != tk::String && SameTextAscii(TokenText, word);
    };
    NextAndExpect(tk::Ident);
    const std::string name = TokenText;
    auto collation = std::make_unique<TCollationData>(Objs);
    collation->ObjName = name;
    // Two masks work together: Attributes says whether an attribute is on, StatedAttributes
    // whether the script said so. Starting from 0 keeps a missing clause apart from one that
    // switches the attribute off.
    collation->StatedAttributes = 0;
    TDbObj* existing = nullptr;
    const bool take = CheckDuplicate(K::dboCollation, name, existing) && !existing;
    NextToken();
    if (!is("FOR"))
        Error("Must be: FOR");
    NextAndExpect(tk::Ident);
    collation->CharacterSet = TokenText;
    NextToken();
    if (is("FROM")) {
        NextToken();
        if (is("EXTERNAL")) {
            NextAndExpect(tk::LParen);
            NextAndExpect(tk::String);
            collation->Base = StringValue;
            collation->ExternalBase = true;
            // The server takes no attribute from an external base: what
            // the clauses leave unstated is off.
            collation->StatedAttributes = TCollationData::AllAttributes;
            NextAndExpect(tk::RParen);
        } else {
            Expect(tk::Ident);
            collation->Base = TokenText;
        }
        NextToken();
    }
    // Records one clause in both masks and moves past its last word. PAD SPACE sets the PadSpace
    // bit in both; NO PAD sets it in StatedAttributes and clears it in Attributes.
    auto state = [&](int bit, bool on) {
        collation->StatedAttributes |= bit;
        if (on)
            collation->Attributes |= bit;
        else
            collation->Attributes &= ~bit;
        NextToken();
    };
    // The clauses may come in any order, and a repeated one overrides the earlier. The AtEnd test
    // ends the loop when the source stops without a terminator.
    while (TokenKind != tk::Terminator && !AtEnd()) {
        if (is("NO")) {
            NextToken();
            if (!is("PAD"))
                Error("Must be: PAD");
            state(TCollationData::PadSpace, false);
        } else if (is("PAD")) {
            NextToken();
            if (!is("SPACE"))
                Error("Must be: SPACE");
            state(TCollationData::PadSpace, true);
        } else if (is("CASE") || is("ACCENT")) {
            // The bit has to be chosen before NextToken, since is() looks at the current token.
            // The bits stand for insensitivity: CASE INSENSITIVE sets its bit, CASE SENSITIVE
            // clears it.
            const int bit =
                is("CASE") ? TCollationData::CaseInsensitive : TCollationData::AccentInsensitive;
            NextToken();
            if (!is("SENSITIVE") && !is("INSENSITIVE"))
                Error("Must be: SENSITIVE or INSENSITIVE");
            state(bit, is("INSENSITIVE"));
        } else if (TokenKind == tk::String) {
            collation->SpecificAttributes = StringValue;
            NextToken();
        } else {
            Error("CREATE COLLATION clause not supported: " + TokenText);
            SkipUntil({tk::Terminator});
        }
    }
    DoLog("Collation: " + name);
    ReportStatement(TStatType::stStatement, name, K::dboCollation, O::odbCreate);
    if (take)
        AcceptParsedObject(std::move(collation));
    ExpectAndNext(tk::Terminator);
}

// ALTER EXCEPTION and CREATE OR ALTER EXCEPTION: the exception read before
// takes the new message; an unknown one is created.
void TIbParser::ParseAlterException() {
    // Steps from EXCEPTION onto the name, where ParseException expects to start; the choice
    // between a listed and a new exception is made there.
    NextToken();
    ParseException();
}

// Starts on UNIQUE, on the direction or on INDEX itself. UNIQUE has to come before the direction,
// as the two are tested once and in that order.
void TIbParser::ParseCreateIndex() {
    auto index = std::make_unique<TIdxData>(Objs);
    if (TokenKind == kw::UNIQUE) {
        index->Unique = true;
        NextToken();
    }
    // The ascending words are read and leave no trace, because an index counts as ascending unless
    // Descending is set.
    if (TokenKind == kw::ASC || IsWord("ASC") || IsWord("ASCENDING")) {
        NextToken();
    } else if (TokenKind == kw::DESC || IsWord("DESC") || IsWord("DESCENDING")) {
        index->Descending = true;
        NextToken();
    }
    Expect(kw::INDEX);
    NextAndExpect(tk::Ident);
    const std::string name = TokenText;
    index->ObjName = name;
    NextAndExpect(kw::ON);
    NextAndExpect(tk::Ident);
    index->TableName = TokenText;
    // Looked up here for the dependency recorded at the end. It is null without an object list,
    // and the index keeps its table by name in either case.
    TDbObj* table = Objs ? Objs->FindTable(index->TableName) : nullptr;
    NextToken();
    // An index has either an expression in Source or a list of segments, never both from one
    // statement. ReadNameList already ends behind its list, while ReadParenthesized needs one more
    // step.
    if (TokenKind == kw::COMPUTED || IsWord("COMPUTED")) {
        NextToken();
        if (TokenKind != kw::BY)
            Expect(kw::BY);
        index->Source = ReadParenthesized();
        NextToken();
    } else {
        std::vector<std::string> columns;
        ReadNameList(columns);
        for (const std::string& column : columns)
            index->AddSegment(column);
    }
    // The SQL is logged here because index is moved away further down and must not be used after
    // that.
    DoLog("Index: " + index->CreateSQL());
    ReportStatement(TStatType::stStatement, name, K::dboIndex, O::odbCreate);
    TDbObj* existing = nullptr;
    // A refused duplicate adds nothing, and a listed index is not merged but reported as an error.
    // Otherwise the dependency is hung on the pointer that AcceptParsedObject returns, since index
    // no longer owns the object.
    if (CheckDuplicate(K::dboIndex, name, existing)) {
        if (existing)
            Error("RECREATE of an index read before is not supported: " + NameText(name));
        else if (TDbObj* listed = AcceptParsedObject(std::move(index)))
            AddDependency(listed, table, {});
    }
    ExpectAndNext(tk::Terminator);
}

void TIbParser::ParseAlterIndex() {
    ExpectAndNext(kw::INDEX);
    Expect(tk::Ident);
    auto* index = dynamic_cast<TIdxData*>(FindObjectOfKind(K::dboIndex, TokenText));
    NextToken();
    bool active = true;
    if (IsKeywordOrWord(kw::ACTIVE, "ACTIVE"))
        active = true;
    else if (IsKeywordOrWord(kw::INACTIVE, "INACTIVE"))
        active = false;
    else
        Error("Must be: ACTIVE/INACTIVE (ALTER INDEX... declaration)");
    // A missing index is an error only when there is an object list to search; a parser without
    // one just reads past the statement.
    if (index) {
        index->Active = active;
        DoLog("Alter index: " + index->CreateSQL());
    } else if (Objs) {
        Error("ALTER INDEX of an index the script does not create");
    }
    // The current token is still the ACTIVE or INACTIVE word, so the step to the terminator comes
    // before the check, unlike in the methods that end with ExpectAndNext alone.
    NextAndExpect(tk::Terminator);
    NextToken();
}

// Reads the header in a fixed order: name, FOR table, activity, event or time, position, body. A
// listed trigger is changed in place, so the clauses that an ALTER leaves out keep their earlier
// values.
void TIbParser::ParseTrigger(bool Alter) {
    Expect(kw::TRIGGER);
    NextAndExpect(tk::Ident);
    const std::string name = TokenText;
    TDbObj* existing = nullptr;
    const bool take = CheckDuplicate(K::dboTrigger, name, existing);
    auto* trigger = dynamic_cast<TTrgData*>(existing);
    std::unique_ptr<TDbObj> made;
    if (!trigger) {
        made = std::make_unique<TTrgData>(Objs);
        trigger = static_cast<TTrgData*>(made.get());
    }
    // ALTER TRIGGER alone names a trigger of the database, not one the
    // script defines: it makes no object (it would be a trigger of no table
    // without a body).
    const bool alterOnly = made && CreateForm == TCreateForm::Alter;
    if (alterOnly && ReadsStructure())
        Error("ALTER TRIGGER of a trigger the script does not create: " + NameText(name));
    // A CREATE of a trigger not yet listed counts as a creation. A change to a listed trigger and
    // an ALTER of an unknown one both count as alterations.
    const O operation = made && !alterOnly ? O::odbCreate : O::odbAlter;
    trigger->ObjName = name;
    NextToken();
    TDbObj* table = nullptr;
    // TableObj is read after SetTableName, which has to come first for it to belong to this name.
    // The pointer is kept for the dependency at the end.
    if (TokenKind == kw::FOR || IsWord("FOR")) {
        NextAndExpect(tk::Ident);
        trigger->SetTableName(TokenText);
        table = trigger->TableObj;
        NextToken();
    } else if (made) {
        // A new trigger without FOR is taken for a database trigger at first; the SQL form with ON
        // table behind the events replaces the name later. A listed trigger keeps its table.
        trigger->SetTableName("DATABASE");
    }
    if (IsKeywordOrWord(kw::ACTIVE, "ACTIVE")) {
        trigger->Active = true;
        NextToken();
    } else if (IsKeywordOrWord(kw::INACTIVE, "INACTIVE")) {
        trigger->Active = false;
        NextToken();
    }
    // ON at this place introduces a database event. The ON that names a table comes after BEFORE
    // or AFTER and the events, and is left to onTable.
    if (TokenKind == kw::ON) {
        NextToken();
        if (IsWord("CONNECT")) {
            trigger->DatabaseEvent = "CONNECT";
        } else if (IsWord("DISCONNECT")) {
            trigger->DatabaseEvent = "DISCONNECT";
        } else if (IsWord("TRANSACTION")) {
            NextToken();
            if (IsWord("START"))
                trigger->DatabaseEvent = "TRANSACTION START";
            else if (TokenKind == kw::COMMIT)
                trigger->DatabaseEvent = "TRANSACTION COMMIT";
            else if (IsWord("ROLLBACK"))
                trigger->DatabaseEvent = "TRANSACTION ROLLBACK";
            else
                Error("Unknown event for database trigger");
        } else {
            Error("Unknown event for database trigger");
        }
        // Steps past the last word of the event, which is the second one for the TRANSACTION
        // events.
        NextToken();
    } else if (!Alter || IsKeywordOrWord(kw::BEFORE, "BEFORE") ||
               IsKeywordOrWord(kw::AFTER, "AFTER")) {
        // The type is the time (0 before, 1 after) plus a two-bit code for each event from bit 1
        // upwards, minus 1. BEFORE INSERT gives 0 + 2 - 1 = 1, AFTER INSERT 1 + 2 - 1 = 2, BEFORE
        // INSERT OR UPDATE 0 + 2 + 16 - 1 = 17.
        int base = 0;
        if (IsKeywordOrWord(kw::BEFORE, "BEFORE")) {
            trigger->TriggerTime = 1;
        } else if (IsKeywordOrWord(kw::AFTER, "AFTER")) {
            trigger->TriggerTime = 2;
            base = 1;
        } else {
            Error("Must be: BEFORE / AFTER");
        }
        NextToken();
        trigger->TriggerEvents = 0;
        std::int64_t type = base;
        int shift = 1;
        // Has to be noted before the loop consumes the event words, as the final formula depends
        // on it.
        const bool dml =
            TokenKind == kw::INSERT || TokenKind == kw::UPDATE || TokenKind == kw::DELETE;
        if (!dml && IsFirebird30()) {
            // A DDL trigger: its events are bits of the type, as the server
            // stores them; time and events stay those of DML triggers.
            trigger->TriggerTime = 0;
            type = ParseDdlEvents() | base;
        }
        while (TokenKind == kw::INSERT || TokenKind == kw::UPDATE || TokenKind == kw::DELETE) {
            const int code = TokenKind == kw::INSERT ? 1 : TokenKind == kw::UPDATE ? 2 : 3;
            // This mask does not depend on the order of the events: INSERT is 2, UPDATE 4 and
            // DELETE 8, so INSERT OR DELETE gives 10.
            trigger->TriggerEvents |= static_cast<std::uint8_t>(2 << (code - 1));
            // The type does depend on the written order: UPDATE OR INSERT gives 4 + 8 - 1 = 11,
            // where INSERT OR UPDATE gives 17.
            type |= static_cast<std::int64_t>(code) << shift;
            shift += 2;
            NextToken();
            if (TokenKind == kw::OR)
                NextToken();
        }
        // The 1 is subtracted for the DML numbering alone. A DDL type is a set of bits, and
        // subtracting would change which events it names.
        trigger->TriggerType = dml || !IsFirebird30() ? type - 1 : type;
    }
    // The SQL form names the table last: ... [POSITION n] ON table.
    auto onTable = [&] {
        // A DDL trigger had its time set to 0 above, so it never takes a table here.
        if (TokenKind != kw::ON || trigger->TriggerTime == 0)
            return;
        NextAndExpect(tk::Ident);
        trigger->SetTableName(TokenText);
        table = trigger->TableObj;
        NextToken();
    };
    // Called on both sides of POSITION, so the table may stand before or after it. The call that
    // does not meet ON does nothing.
    onTable();
    if (IsKeywordOrWord(kw::POSITION, "POSITION")) {
        NextAndExpect(tk::Integer);
        trigger->Position = static_cast<int>(IntValue);
        NextToken();
    }
    onTable();
    DoLog("Trigger: " + name);
    // Without AS there is no body to read, and a listed trigger keeps the one it has, as with an
    // ALTER that just switches it to INACTIVE.
    if (TokenKind == kw::AS)
        ReadBody(trigger, TokenStart);
    ReportStatement(TStatType::stStatement, name, K::dboTrigger, operation);
    // A listed trigger has been changed in place already, and the object made for an ALTER of an
    // unknown trigger is dropped on return.
    if (take && made && !alterOnly)
        if (TDbObj* listed = AcceptParsedObject(std::move(made)))
            AddDependency(listed, table, {});
    ExpectAndNext(tk::Terminator);
}

// BEFORE/AFTER done: ANY DDL STATEMENT, or DDL events joined by OR (CREATE
// TABLE, ALTER PACKAGE BODY ...). The type without its AFTER bit.
std::int64_t TIbParser::ParseDdlEvents() {
    // ANY is a keyword of the body language, DDL and STATEMENT are words.
    if (text::UpperAscii(TokenText) == "ANY") {
        // ANY DDL STATEMENT stands alone: no OR list is read after it.
        NextToken();
        ExpectWord("DDL");
        NextToken();
        ExpectWord("STATEMENT");
        NextToken();
        return AnyDdlStatementType();
    }
    // The DDL class bits are the starting value and each event adds one bit, so the order of the
    // events does not matter and a repeated event changes nothing.
    std::int64_t type = TriggerClassDDL;
    for (;;) {
        // The words are joined in upper case with single blanks, so that "create   table" is
        // looked up as "CREATE TABLE".
        std::string words = text::UpperAscii(TokenText);
        NextToken();
        words += " " + text::UpperAscii(TokenText);
        NextToken();
        // Two-word objects: CHARACTER SET, PACKAGE BODY.
        if ((words == "ALTER CHARACTER" && TokenKind == kw::SET) ||
            (words.ends_with(" PACKAGE") && IsWord("BODY"))) {
            words += " " + text::UpperAscii(TokenText);
            NextToken();
        }
        const int bit = DdlEventBit(words);
        // Bit number 0 means that the words are not known. The events collected so far are
        // returned and the rest of the list is not read.
        if (bit == 0) {
            Error("Unknown DDL event of trigger: " + words);
            return type;
        }
        // The 1 is widened before the shift, because event bits above 30 would not fit an int.
        type |= std::int64_t(1) << bit;
        if (TokenKind != kw::OR)
            return type;
        NextToken();
    }
}

// Header and body are two statements that fill the same object, told apart by ParsingBody.
// ParseProcedure reads that flag to decide whether a member may end without a body.
void TIbParser::ParsePackage() {
    ExpectWord("PACKAGE");
    NextToken();
    const bool body = IsWord("BODY");
    if (body)
        NextToken();
    Expect(tk::Ident);
    const std::string name = TokenText;
    auto* package = dynamic_cast<TPkgData*>(FindObjectOfKind(K::dboPackage, name));
    std::unique_ptr<TDbObj> made;
    if (!package) {
        made = std::make_unique<TPkgData>(Objs);
        package = static_cast<TPkgData*>(made.get());
        package->ObjName = name;
    } else if (!body && CreateForm == TCreateForm::Create) {
        // A second header by plain CREATE is reported but still read into the listed package. A
        // body is exempt, since it normally follows its own header.
        Error("Duplicate CREATE: " + NameText(name) + " was created before");
    }
    package->ParsingBody = body;
    NextToken();
    ReadBody(package, TokenStart);
    // Must come before the move below, as the operation is derived from whether made still holds
    // an object.
    ReportStatement(TStatType::stStatement, name, K::dboPackage, made ? O::odbCreate : O::odbAlter);
    if (made)
        AcceptParsedObject(std::move(made));
    if (TokenKind == tk::Terminator)
        NextToken();
}

// Splits one GRANT statement into the objects it stands for. SELECT, UPDATE (A, B) gives two: one
// with SELECT on the whole object, one with UPDATE and the columns A and B.
void TIbParser::AddParsedGrant(TParsedGrant& Grant) {
    if (!Grant.OtherPrivileges.empty())
        Warning("GRANT " + Grant.OtherPrivileges.front() + " ON " +
                NameText(Grant.Fields.ObjectName) +
                " is not kept: the structure has no such privilege");
    // One grant for the privileges on the whole object, one for each
    // privilege on columns: the live side reads them so.
    std::vector<TGrantFields> grants;
    // A role grant carries no privilege bits and would be lost without the first test. A grant of
    // column privileges alone adds nothing here.
    if (Grant.Fields.ObjectKind == K::dboRole || Grant.Fields.Privileges.any())
        grants.push_back(Grant.Fields);
    for (const auto& [bit, columns] : Grant.ColumnPrivileges) {
        TGrantFields fields = Grant.Fields;
        // The copy brings the object and the other shared fields along; its bits are cleared so
        // that it holds the column privilege alone.
        fields.Privileges.reset();
        fields.Privileges.set(static_cast<std::size_t>(bit));
        fields.Columns = columns;
        grants.push_back(std::move(fields));
    }
    for (const TGrantFields& fields : grants) {
        auto grant = std::make_unique<TGntData>(Objs);
        // Copies just the TGrantFields part of the object. GrantCategory lies outside it and is
        // set on its own.
        static_cast<TGrantFields&>(*grant) = fields;
        grant->GrantCategory = Grant.GrantCategory;
        std::unique_ptr<TDbObj> obj = std::move(grant);
        // With an extractor the grant goes through AddParsedObject. Without one the object list is
        // asked directly, and a grant it does not accept is freed at the end of this pass.
        if (Extractor)
            AddParsedObject(obj, true);
        else if (Objs && Objs->AcceptObject(obj.get()))
            Objs->AddGrant(obj);
    }
}

}  // namespace dbc
