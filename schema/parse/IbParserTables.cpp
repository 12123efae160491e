// CREATE / ALTER TABLE, CREATE / ALTER DOMAIN and the constraint clauses.
#include <algorithm>

#include "platform/text/AsciiCase.h"
#include "schema/model/Keywords.h"
#include "schema/model/Objs.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/DmnData.h"
#include "schema/objects/IdxData.h"
#include "schema/objects/PrcData.h"
#include "schema/objects/TblData.h"
#include "schema/parse/IbParser.h"
#include "schema/parse/IbSymbols.h"
#include "schema/parse/ParserChars.h"
#include "schema/parse/ParserExtractor.h"

namespace dbc {

namespace {

using K = TDbObject;
using O = TDbOperation;

}  // namespace

// Hands the object over and returns it only if it really ended up in its list. A null result tells
// the caller not to link anything to it. For an object whose kind has no list the result is null
// as well.
TDbObj* TIbParser::AcceptParsedObject(std::unique_ptr<TDbObj> Obj) {
    if (!Obj)
        return nullptr;
    TObjs* objs = Extractor ? Extractor->ExtractorObjs() : Objs;
    // Kind, key and address are read first, because AddParsedObject receives the pointer by
    // reference and Obj may no longer hold the object afterwards.
    const TDbObj::TKindList kind = Obj->KindList();
    const std::string key = Obj->KeyName();
    const TDbObj* raw = Obj.get();
    AddParsedObject(Obj, true);
    if (!objs || kind == TDbObj::TKindList::None)
        return nullptr;
    // Only the address is compared: a rejected object is gone.
    TDbObj* listed = objs->List(kind).Find(key);
    // The key may lead to an earlier object of the same name; comparing addresses tells that one
    // from the object just handed over.
    return listed == raw ? listed : nullptr;
}

// There are three outcomes. True with Existing null means the name is free. True with Existing set
// means the name is taken but the form is not a plain CREATE, so the caller decides. False means a
// plain CREATE repeats a name; the error is already reported and Existing is reset to null.
bool TIbParser::CheckDuplicate(TDbObject Kind, const std::string& Name, TDbObj*& Existing) {
    Existing = FindObjectOfKind(Kind, Name);
    if (!Existing)
        return true;
    if (CreateForm == TCreateForm::Create) {
        Error("Duplicate CREATE: " + NameText(Name) + " was created before");
        Existing = nullptr;
        return false;
    }
    return true;
}

void TIbParser::ParseCreateTable(bool GlobalTemporary) {
    Expect(kw::TABLE);
    NextAndExpect(tk::Ident);
    const std::string name = TokenText;
    DoLog("Table: " + name);
    auto table = std::make_unique<TTblData>(Objs);
    table->ObjName = name;
    table->GlobalTemporary = GlobalTemporary;
    // ParseConstraint falls back on this name when neither a table, a passed name nor a column
    // gives it one.
    CurrentTable = name;
    NextToken();
    if (TokenKind == kw::EXTERNAL) {
        NextToken();
        if (IsKeywordOrWord(kw::FILE, "FILE"))
            NextToken();
        Expect(tk::String);
        table->ExternalFile = StringValue;
        NextToken();
    }
    // While this is set, constraints of this table are collected in tableConstraints_ and not put
    // into the structure, since the table they belong to is not there yet. It also lets a foreign
    // key name the table being created.
    tableInProgress_ = table.get();
    tableConstraints_.clear();
    ExpectAndNext(tk::LParen);
    int counter = 0;
    for (;;) {
        if (TokenKind == tk::Ident || TokenKind == tk::String) {
            std::unique_ptr<TFldData> field = ParseColumn(table.get());
            // Ordinals start at 0 and count columns alone: in (A INTEGER, CHECK (A > 0), B
            // INTEGER) A gets 0 and B gets 1.
            field->Ordinal = counter++;
            // AddField takes the pointer by reference, so the name is copied first for the error
            // message.
            const std::string fieldName = field->ObjName;
            if (!table->AddField(field))
                Error("Duplicate column: " + NameText(fieldName));
        } else if (TokenKind == kw::CONSTRAINT) {
            ParseNamedConstraint(nullptr, table.get(), name);
        } else if (TokenKind == kw::PRIMARY || TokenKind == kw::UNIQUE ||
                   TokenKind == kw::FOREIGN || TokenKind == kw::CHECK) {
            ParseConstraint(nullptr, nullptr, name, table.get());
        } else {
            break;
        }
        if (TokenKind != tk::Comma)
            break;
        NextToken();
    }
    ExpectAndNext(tk::RParen);
    // Without this clause OnCommit keeps the value the table object was created with.
    if (TokenKind == kw::ON) {
        NextAndExpect(kw::COMMIT);
        NextToken();
        if (TokenKind == kw::DELETE)
            table->OnCommit = 1;
        else if (IsKeywordOrWord(kw::PRESERVE, "PRESERVE"))
            table->OnCommit = 2;
        else
            Error("Must be: DELETE ROWS / PRESERVE ROWS.");
        NextToken();
        if (!IsKeywordOrWord(kw::ROWS, "ROWS"))
            Expect(kw::ROWS);
        NextToken();
    }
    // This must be reset before the table is handed over: the pointer does not own the table, and
    // a rejected one is destroyed. The collected constraints move to a local list for the same
    // handover.
    tableInProgress_ = nullptr;
    std::vector<std::unique_ptr<TCtrData>> constraints = std::move(tableConstraints_);
    tableConstraints_.clear();
    ReportStatement(TStatType::stStatement, name, K::dboTable, O::odbCreate);
    // Recorded whether or not the table is accepted below, so that a later foreign key to it is
    // not reported as naming a missing table. ReadForeignKey upper-cases the name in the same way
    // before it looks.
    scriptTables_.insert(text::UpperAscii(name));
    TDbObj* existing = nullptr;
    TTblData* accepted = nullptr;
    if (CheckDuplicate(K::dboTable, name, existing)) {
        // Reached with an existing table only when the form is not a plain CREATE; CheckDuplicate
        // has dealt with that one.
        if (existing)
            Error("RECREATE of a table read before is not supported: " + NameText(name));
        else
            accepted = static_cast<TTblData*>(AcceptParsedObject(std::move(table)));
    }
    // The parts of a rejected table go with it.
    if (accepted) {
        // Dependencies hold on to the fields and domains themselves, so they are made only once
        // the table is in the structure. The constraints follow the table because LinkConstraint
        // ties each of them to it.
        for (const auto& field : accepted->Fields())
            if (TDmnData* domain = field->Domain())
                AddDependency(field.get(), domain, {});
        for (auto& constraint : constraints)
            if (TDbObj* listed = AcceptParsedObject(std::move(constraint)))
                LinkConstraint(static_cast<TCtrData*>(listed), accepted);
    }
    ExpectAndNext(tk::Terminator);
    CurrentTable.clear();
    CurrentField.clear();
}

// Applies the actions in script order to the table read before. Without such a table the parse
// goes on with a null pointer, so that added columns and dropped parts are still read and
// reported.
void TIbParser::ParseAlterTable() {
    Expect(kw::TABLE);
    NextAndExpect(tk::Ident);
    const std::string name = TokenText;
    TTblData* table = Objs ? dynamic_cast<TTblData*>(Objs->FindTable(name)) : nullptr;
    if (ReadsStructure() && !table)
        Error("ALTER TABLE of a table the script does not create: " + NameText(name));
    CurrentTable = name;
    while (TokenKind != tk::Terminator && TokenKind != tk::EndOfSource) {
        // Steps from the table's name, or from the comma of the last action, to the next action
        // word. In ALTER TABLE T ADD A INTEGER, DROP B the first pass moves from T to ADD and the
        // second from the comma to DROP.
        NextToken();
        if (TokenKind == kw::ADD) {
            NextToken();
            if (TokenKind == tk::Ident || TokenKind == tk::String) {
                std::unique_ptr<TFldData> field = ParseColumn(table);
                // Set here because the column may have been read without a table to take the name
                // from.
                field->TableName = name;
                const std::string fieldName = field->ObjName;
                TFldData* added = nullptr;
                if (table) {
                    // The new column goes to the end: in a table of three columns, with ordinals 0
                    // to 2, it gets 3.
                    field->Ordinal = static_cast<int>(table->FieldCount());
                    // The raw pointer is noted before AddField, which may empty the smart pointer,
                    // and is dropped again if the column is refused. Only an accepted column is
                    // linked to its domain.
                    added = field.get();
                    if (!table->AddField(field)) {
                        Error("Duplicate column: " + NameText(fieldName));
                        added = nullptr;
                    }
                }
                if (added)
                    if (TDmnData* domain = added->Domain())
                        AddDependency(added, domain, {});
                ReportStatement(TStatType::stStatement, fieldName, K::dboField, O::odbCreate, name);
            } else if (TokenKind == kw::CHECK || TokenKind == kw::FOREIGN ||
                       TokenKind == kw::PRIMARY || TokenKind == kw::UNIQUE) {
                ParseConstraint(nullptr, nullptr, name, table);
            } else if (TokenKind == kw::CONSTRAINT) {
                ParseNamedConstraint(nullptr, table, name);
            } else {
                Error("Unknown symbol");
                if (TokenKind != tk::Terminator)
                    SkipUntil({tk::Terminator});
            }
        } else if (TokenKind == kw::ALTER) {
            // The word COLUMN may be left out.
            NextToken();
            if (IsKeywordOrWord(kw::COLUMN, "COLUMN"))
                NextToken();
            Expect(tk::Ident);
            const std::string column = TokenText;
            NextToken();
            TFldData* field = table ? table->FindField(column) : nullptr;
            // The clause after the name is read straight into the field. When there is none, the
            // rest of the statement is skipped up to the terminator, including further actions
            // after a comma.
            if (field) {
                ParseAlterColumn(*table, *field);
            } else {
                if (ReadsStructure())
                    Error("ALTER of a column the script does not create: " + NameText(name) + "." +
                          NameText(column));
                SkipUntil({tk::Terminator});
            }
            ReportStatement(TStatType::stStatement, column, K::dboField, O::odbAlter, name);
        } else if (TokenKind == kw::DROP) {
            NextToken();
            if (TokenKind == kw::CONSTRAINT) {
                NextAndExpect(tk::Ident);
                const std::string constraint = TokenText;
                NextToken();
                if (!DropConstraint(name, constraint) && ReadsStructure())
                    Error("DROP of a constraint the script does not create: " +
                          NameText(constraint));
                ReportStatement(TStatType::stStatement, constraint, K::dboConstraint, O::odbDrop,
                                name);
            } else if (TokenKind == tk::Ident) {
                const std::string column = TokenText;
                NextToken();
                TFldData* field = table ? table->FindField(column) : nullptr;
                if (field)
                    table->TakeField(field);
                else if (ReadsStructure())
                    Error("DROP of a column the script does not create: " + NameText(name) + "." +
                          NameText(column));
                ReportStatement(TStatType::stStatement, column, K::dboField, O::odbDrop, name);
            } else {
                Error("Unknown ALTER TABLE <table-name> DROP statement");
                // An incomplete action may already stand on the terminator. It is then left as the
                // current token, which ends the loop.
                if (TokenKind != tk::Terminator)
                    SkipUntil({tk::Terminator});
            }
        } else {
            Error("Unknown symbol");
            if (TokenKind != tk::Terminator)
                SkipUntil({tk::Terminator});
        }
        // Several actions are separated by ",".
        if (TokenKind != tk::Comma)
            Expect(tk::Terminator);
        if (TokenKind != tk::Comma && TokenKind != tk::Terminator)
            SkipUntil({tk::Terminator});
    }
    NextToken();
    CurrentTable.clear();
    CurrentField.clear();
}

// After ALTER [COLUMN] c: one change of the column.
void TIbParser::ParseAlterColumn(TTblData& Table, TFldData& Field) {
    // The words are tested by token kind and by text, so a TO or TYPE that arrives as an ordinary
    // word is accepted too.
    if (TokenKind == kw::TO || IsWord("TO")) {
        NextAndExpect(tk::Ident);
        const std::string newName = TokenText;
        if (Table.FindField(newName))
            Error("Duplicate column: " + NameText(newName));
        else
            RenameField(Field, newName);
        NextToken();
    } else if (TokenKind == kw::TYPE || IsWord("TYPE")) {
        // ALTER c TYPE ... [COMPUTED BY (...)]: the server's own extracted
        // text gives computed fields their expressions this way.
        NextToken();
        // TYPE changes the type alone. The old attributes are cleared first, so that going from
        // VARCHAR(20) to INTEGER leaves no length behind, and the column's NOT NULL state is put
        // back after ParseDataType.
        const bool nullable = Field.Nullable;
        ClearType(Field);
        ParseDataType(&Field, nullptr);
        Field.Nullable = nullable;
    } else if (TokenKind == kw::COMPUTED || IsWord("COMPUTED")) {
        NextToken();
        if (TokenKind == kw::BY || IsWord("BY"))
            NextToken();
        Expect(tk::LParen);
        ReadBody(&Field, TokenStart);
    } else if (TokenKind == kw::SET) {
        NextToken();
        if (TokenKind == kw::DEFAULT) {
            NextToken();
            Field.DefaultValue = ReadDefault(&Field);
        } else {
            ExpectAndNext(kw::NOT);
            Expect(kw::NULL_);
            Field.Nullable = false;
            NextToken();
        }
    } else if (TokenKind == kw::DROP) {
        NextToken();
        if (TokenKind == kw::DEFAULT) {
            Field.DefaultValue.clear();
        } else {
            Expect(kw::NOT);
            NextAndExpect(kw::NULL_);
            Field.Nullable = true;
        }
        // Shared by both forms: it steps past DEFAULT or past NULL, whichever was read last.
        NextToken();
    } else if (IsKeywordOrWord(kw::POSITION, "POSITION")) {
        NextAndExpect(tk::Integer);
        // The script counts positions from 1 and MoveField from 0, so POSITION 3 becomes index 2.
        // The test also keeps POSITION 0 from wrapping round to a huge index in the unsigned
        // conversion.
        if (IntValue < 1)
            Error("POSITION must be 1 or more");
        else
            Table.MoveField(&Field, static_cast<std::size_t>(IntValue - 1));
        NextToken();
    } else if (IsWord("RESTART") && Field.Identity) {
        // An identity's next value: values are not part of the structure.
        NextToken();
        if (TokenKind == kw::WITH) {
            NextToken();
            if (TokenKind == tk::Minus)
                NextToken();
            Expect(tk::Integer);
            NextToken();
        }
    } else {
        Error("ALTER COLUMN clause not supported: " + TokenText);
    }
}

void TIbParser::RenameField(TFldData& Field, const std::string& NewName) {
    const std::string oldName = Field.ObjName;
    // RenamedFrom holds the column's first name through a chain of renames. A to B stores A, B to
    // C leaves A in place, and C back to A clears it, because the column then has its first name
    // again.
    if (Field.Rare().RenamedFrom.empty())
        Field.EditRare().RenamedFrom = oldName;
    else if (Field.Rare().RenamedFrom == NewName)
        Field.EditRare().RenamedFrom.clear();
    Field.ObjName = NewName;
    if (!Objs)
        return;
    // The keys and indices of the table name the column by its new name.
    auto rename = [&](std::vector<std::string>& names) {
        for (std::string& n : names)
            if (n == oldName)
                n = NewName;
    };
    // Two tables can be involved: keys of this table list the column in Fields, while foreign keys
    // that point to this table, from others or from itself, list it in RefFields.
    for (TDbObj* obj : Objs->Constraints().Items()) {
        auto* c = static_cast<TCtrData*>(obj);
        if (c->TableName == Field.TableName)
            rename(c->Fields);
        if (c->RefTableName == Field.TableName)
            rename(c->RefFields);
    }
    for (TDbObj* obj : Objs->Indices().Items()) {
        auto* index = static_cast<TIdxData*>(obj);
        if (index->TableName == Field.TableName)
            for (const auto& segment : index->Segments)
                if (segment->ObjName == oldName)
                    segment->ObjName = NewName;
    }
}

// False means that no constraint of that name belongs to this table, or that there is no structure
// to search. ParseAlterTable reports it only when it reads structure.
bool TIbParser::DropConstraint(const std::string& TableName, const std::string& Name) {
    if (!Objs)
        return false;
    for (TDbObj* obj : Objs->Constraints().Items()) {
        auto* c = static_cast<TCtrData*>(obj);
        if (c->ObjName == Name && c->TableName == TableName) {
            // The list changes here, so the method returns at once and does not go on iterating
            // over it.
            Objs->Constraints().Take(c);
            return true;
        }
    }
    return false;
}

// Resets what describes the type. Nullable, DefaultValue and CheckSource are left as they are,
// because a change of type does not remove them. An attribute that ParseDataType sets only for
// some types has to be reset here, or the old value survives the change.
void TIbParser::ClearType(TFldData& Field) {
    Field.DataType = dtUnknown;
    Field.Length = 0;
    Field.CharLength = 0;
    Field.Precision = 0;
    Field.Scale = 0;
    Field.SubType = 0;
    Field.SegmentSize = 0;
    Field.CharSetName.clear();
    Field.DomainName.clear();
    Field.TypeOf = false;
    Field.Dimensions.clear();
    Field.Source.clear();
}

void TIbParser::ParseDomain() {
    NextAndExpect(tk::Ident);
    const std::string name = TokenText;
    auto domain = std::make_unique<TDmnData>(Objs);
    domain->ObjName = name;
    NextToken();
    if (TokenKind == kw::AS)
        NextToken();
    // The type goes into the domain's own field object, which is also where ParseAlterDomain and
    // its clauses find it later.
    ParseDataType(domain->DomainType.get(), domain.get());
    if (domain->DomainType->DataType == dtUnknown)
        Error("Missing data type of domain " + name);
    DoLog("Domain: " + name);
    ReportStatement(TStatType::stStatement, name, K::dboDomain, O::odbCreate);
    TDbObj* existing = nullptr;
    if (CheckDuplicate(K::dboDomain, name, existing)) {
        if (existing)
            Error("RECREATE of a domain read before is not supported: " + NameText(name));
        else
            AcceptParsedObject(std::move(domain));
    }
    ExpectAndNext(tk::Terminator);
}

// The clauses change the domain read before, in script order.
void TIbParser::ParseAlterDomain() {
    NextAndExpect(tk::Ident);
    const std::string name = TokenText;
    auto* domain = dynamic_cast<TDmnData*>(FindObjectOfKind(K::dboDomain, name));
    if (!domain && ReadsStructure())
        Error("ALTER DOMAIN of a domain the script does not create: " + NameText(name));
    // With no domain the pointer is null, the loop does not run and the rest of the statement is
    // skipped, but the statement is still reported.
    TFldData* type = domain ? domain->DomainType.get() : nullptr;
    NextToken();
    while (type && TokenKind != tk::Terminator && TokenKind != tk::EndOfSource) {
        if (TokenKind == kw::ADD) {
            NextToken();
            if (TokenKind == kw::CONSTRAINT)
                NextToken();
            Expect(kw::CHECK);
            // The domain holds one check text, so this replaces an earlier one, and DROP
            // CONSTRAINT needs no name to clear it.
            type->CheckSource = " " + ReadParenthesized();
            NextToken();
        } else if (TokenKind == kw::SET) {
            NextToken();
            if (TokenKind == kw::DEFAULT) {
                NextToken();
                type->DefaultValue = ReadDefault(type);
            } else {
                ExpectAndNext(kw::NOT);
                Expect(kw::NULL_);
                type->Nullable = false;
                NextToken();
            }
        } else if (TokenKind == kw::DROP) {
            NextToken();
            if (TokenKind == kw::DEFAULT) {
                type->DefaultValue.clear();
            } else if (TokenKind == kw::NOT) {
                NextAndExpect(kw::NULL_);
                type->Nullable = true;
            } else {
                Expect(kw::CONSTRAINT);
                type->CheckSource.clear();
            }
            NextToken();
        } else if (TokenKind == kw::TYPE || IsWord("TYPE")) {
            NextToken();
            // Carries the default, the NOT NULL state and the check across the type change,
            // whatever ParseDataType does to those members.
            TFldData kept(Objs);
            kept.DefaultValue = type->DefaultValue;
            kept.Nullable = type->Nullable;
            kept.CheckSource = type->CheckSource;
            ClearType(*type);
            ParseDataType(type, domain);
            type->DefaultValue = kept.DefaultValue;
            type->Nullable = kept.Nullable;
            type->CheckSource = kept.CheckSource;
        } else if (TokenKind == kw::TO || IsWord("TO")) {
            NextAndExpect(tk::Ident);
            // The rename moves the same domain object to a new key and makes no copy, so later
            // clauses of the statement go on working on it.
            RenameDomain(*domain, TokenText);
            NextToken();
        } else {
            Error("ALTER DOMAIN clause not supported: " + TokenText);
            break;
        }
    }
    if (TokenKind != tk::Terminator)
        SkipUntil({tk::Terminator});
    // Reported under the name the statement started with, also after TO has renamed the domain.
    ReportStatement(TStatType::stStatement, name, K::dboDomain, O::odbAlter);
    ExpectAndNext(tk::Terminator);
}

// The server renames only a domain that nothing uses, so no column or
// parameter of the script can name it yet.
void TIbParser::RenameDomain(TDmnData& Domain, const std::string& NewName) {
    if (!Objs)
        return;
    if (FindObjectOfKind(K::dboDomain, NewName)) {
        Error("Duplicate CREATE: " + NameText(NewName) + " was created before");
        return;
    }
    // True if a field's type is this domain. The names are compared without regard to case, and
    // the field's own base type is not looked at.
    auto names = [&](const std::vector<std::unique_ptr<TFldData>>& fields) {
        return std::any_of(fields.begin(), fields.end(), [&](const auto& f) {
            return f->DataType == dtDomain && SameTextAscii(f->DomainName, Domain.ObjName);
        });
    };
    bool used = false;
    for (TDbObj* obj : Objs->Tables().Items())
        if (const auto* table = dynamic_cast<const TTblData*>(obj))
            used = used || names(table->Fields());
    for (TDbObj* obj : Objs->Procedures().Items())
        if (const auto* routine = dynamic_cast<const TPrcData*>(obj))
            used = used || names(routine->InputParams) || names(routine->OutputParams);
    if (used) {
        Error("ALTER DOMAIN TO of a domain in use: " + NameText(Domain.ObjName));
        return;
    }
    // The list finds its objects by a key made from the name. The domain is therefore taken out,
    // renamed and added under its new key; changing the name in place would leave it listed under
    // the old one.
    std::unique_ptr<TDbObj> owned = Objs->Domains().Take(&Domain);
    if (!owned)
        return;
    owned->ObjName = NewName;
    Objs->Domains().Add(owned->KeyName(), owned);
}

void TIbParser::ParseNamedConstraint(TFldData* Field, TTblData* Table,
                                     const std::string& TableName) {
    Expect(kw::CONSTRAINT);
    auto constraint = std::make_unique<TCtrData>(Objs);
    NextAndExpect(tk::Ident);
    constraint->ObjName = TokenText;
    NextToken();
    // REFERENCES is accepted next to FOREIGN because a named constraint on a column starts with it
    // directly. On any other word the unfinished constraint is dropped and the token is left for
    // the caller.
    if (TokenKind != kw::PRIMARY && TokenKind != kw::UNIQUE && TokenKind != kw::FOREIGN &&
        TokenKind != kw::CHECK && TokenKind != kw::REFERENCES) {
        Error("Missing: PRIMARY... or UNIQUE...");
        return;
    }
    ParseConstraint(std::move(constraint), Field, TableName, Table);
}

void TIbParser::ParseConstraint(std::unique_ptr<TCtrData> Constraint, TFldData* Field,
                                const std::string& TableName, TTblData* Table) {
    // Reads one constraint, named or not, of a column or of a table. ParseNamedConstraint passes
    // in an object that already has its name; the other callers pass null.
    if (!Constraint)
        Constraint = std::make_unique<TCtrData>(Objs);
    TCtrData* c = Constraint.get();
    // The table's name comes from the first source that has one: the table object, the name passed
    // in, the column, and last the table of the current statement.
    std::string tableName = Table ? Table->ObjName : TableName;
    if (tableName.empty() && Field)
        tableName = Field->TableName;
    if (tableName.empty())
        tableName = CurrentTable;
    if (!Table && Field)
        Table = dynamic_cast<TTblData*>(Field->Owner);
    c->SetTableName(tableName);
    // A constraint written on a column covers that column. readColumns and CHECK replace this
    // entry where the clause says otherwise.
    if (Field) {
        c->Fields.push_back(Field->ObjName);
        Field->TableName = tableName;
    }
    // A constraint of CREATE TABLE's element list logs as one of the table's
    // elements; one of a column or of ALTER TABLE by its kind.
    const bool element = tableInProgress_ != nullptr && !Field;
    const bool named = element && !c->ObjName.empty();
    // Inside CREATE TABLE the table's own statement stands for its parts.
    const bool quiet = tableInProgress_ != nullptr;
    auto report = [&](K kind) {
        if (!quiet)
            ReportStatement(TStatType::stStatement, c->ObjName, kind, O::odbCreate);
    };
    // PRIMARY KEY or UNIQUE on a column has no list and keeps the column entered above. A list
    // replaces what is there, so the names are not entered twice.
    auto readColumns = [&] {
        if (TokenKind == tk::LParen) {
            c->Fields.clear();
            ReadNameList(c->Fields);
        }
    };
    switch (TokenKind) {
        case kw::CHECK: {
            c->SetConstraintType(3);
            c->Fields.clear();
            // Noted while CHECK is still the current token, so that the stored clause starts with
            // the word itself. ReadBody moves the position on.
            const int clauseStart = TokenStart;
            ReadBody(c, -1);
            c->CheckClause = ClauseSince(clauseStart);
            DoLog("Check: " + c->CreateSQL());
            report(K::dboCheck);
            break;
        }
        case kw::FOREIGN:
        case kw::REFERENCES:
            ReadForeignKey(Table, c);
            // A repeated foreign key only causes a warning: unlike a second primary key below, it
            // still goes on to AddConstraint.
            if (Objs && Objs->Constraints().Find(c->KeyName())) {
                Warning("Duplicate Foreign Key:");
                Warning(c->CreateSQL());
                Warning("");
            }
            DoLog((named ? "Constraint: " : "Foreign key 2: ") + c->CreateSQL());
            report(K::dboFKey);
            break;
        case kw::PRIMARY: {
            c->SetConstraintType(0);
            NextToken();
            if (!IsKeywordOrWord(kw::KEY, "KEY"))
                Expect(kw::KEY);
            NextToken();
            readColumns();
            ReadUsingIndex(c);
            // The server makes the key's columns of a new table NOT NULL
            // itself, also where only their domain says so.
            if (tableInProgress_ && SameTextAscii(c->TableName, tableInProgress_->ObjName)) {
                // Handles the key written on a column, whose field is passed in. The loop below
                // handles a listed key by finding its columns in the table being read.
                if (Field)
                    Field->Nullable = false;
                for (const std::string& name : c->Fields)
                    if (auto* field = dynamic_cast<TFldData*>(tableInProgress_->FindPart(name)))
                        field->Nullable = false;
            }
            // The server refuses a second primary key: the first one stays,
            // the warning shows the second as the unique key it could be.
            const TCtrData* first = FindPrimaryKey(tableName);
            // This constraint has not been added yet, so the search cannot return the constraint
            // itself. The change to type 1 serves the text of the warning; the object is discarded
            // a few lines down.
            if (first) {
                Warning("Duplicate Primary Key, Table: " + NameText(tableName) +
                        " (convert to Unique)");
                Warning(first->CreateSQL());
                Warning(c->CreateSQL());
                c->SetConstraintType(1);
                Warning(c->CreateSQL());
                Warning("");
            }
            DoLog((named     ? "Constraint: "
                   : element ? "Primary Key: "
                             : "Primary key: ") +
                  c->CreateSQL());
            // The report reads the name through c, which points into Constraint, so it has to come
            // before the reset.
            report(K::dboPKey);
            if (first)
                Constraint.reset();
            break;
        }
        case kw::UNIQUE:
            c->SetConstraintType(1);
            NextToken();
            readColumns();
            ReadUsingIndex(c);
            DoLog((named ? "Constraint: " : "Unique: ") + c->CreateSQL());
            report(K::dboUnique);
            break;
        default:
            break;
    }
    // Empty after a second primary key, which leaves nothing to add.
    if (!Constraint)
        return;
    if (Objs && Objs->IBServerOptions.IBCompareOptions().IgnoreIBEObjects &&
        (c->ObjName.starts_with("IBE$") || c->TableName.starts_with("IBE$")))
        return;
    AddConstraint(std::move(Constraint), Table);
}

// During CREATE TABLE the table's own constraints wait in tableConstraints_ until the table has
// been accepted. Otherwise, as in ALTER TABLE, the constraint goes into the structure at once and
// is linked if it was listed.
void TIbParser::AddConstraint(std::unique_ptr<TCtrData> Constraint, TTblData* Table) {
    if (tableInProgress_ && SameTextAscii(Constraint->TableName, tableInProgress_->ObjName)) {
        tableConstraints_.push_back(std::move(Constraint));
        return;
    }
    if (TDbObj* listed = AcceptParsedObject(std::move(Constraint)))
        LinkConstraint(static_cast<TCtrData*>(listed), Table);
}

// Makes the constraint depend on its own table and, for a foreign key (type 2), on the table it
// refers to. The caller passes the constraint only after it has been listed.
void TIbParser::LinkConstraint(TCtrData* Constraint, TTblData* Table) {
    if (!Objs)
        return;
    TDbObj* table = Table ? Table : Objs->FindTable(Constraint->TableName);
    AddDependency(Constraint, table, {});
    if (Constraint->ConstraintType == 2)
        AddDependency(Constraint, Objs->FindTable(Constraint->RefTableName), {});
}

// Searches the constraints waiting for the table being created before those in the structure. A
// second key in the same CREATE TABLE is noticed this way, and a foreign key to the table itself
// can take over the columns of a key that stands before it.
TCtrData* TIbParser::FindPrimaryKey(const std::string& TableName) const {
    for (const auto& c : tableConstraints_)
        if (c->ConstraintType == 0 && c->TableName == TableName)
            return c.get();
    if (!Objs)
        return nullptr;
    for (TDbObj* obj : Objs->Constraints().Items()) {
        auto* c = static_cast<TCtrData*>(obj);
        if (c->ConstraintType == 0 && c->TableName == TableName)
            return c;
    }
    return nullptr;
}

void TIbParser::ReadForeignKey(TTblData* /*Table*/, TCtrData* Constraint) {
    Constraint->SetConstraintType(2);
    // The table form, FOREIGN KEY (A) REFERENCES T, brings its own columns. The column form starts
    // at REFERENCES and keeps the column that ParseConstraint entered.
    if (TokenKind == kw::FOREIGN) {
        NextToken();
        if (!IsKeywordOrWord(kw::KEY, "KEY"))
            Expect(kw::KEY);
        NextToken();
        Constraint->Fields.clear();
        ReadNameList(Constraint->Fields);
    }
    Expect(kw::REFERENCES);
    NextToken();
    const std::string refName = TokenText;
    Constraint->SetRefTableName(refName);
    Expect(tk::Ident);
    // A foreign key needs its table: the server refuses one that names a
    // table not created before (the table being created may name itself).
    const bool self = tableInProgress_ && tableInProgress_->ObjName == refName;
    // The token test avoids a second message when the name itself was missing. scriptTables_
    // covers tables that the script created but the structure does not hold.
    if (TokenKind == tk::Ident && Objs && !self && !Objs->FindTable(refName) &&
        !scriptTables_.contains(text::UpperAscii(refName)))
        Error("Foreign key references a missing table: " + NameText(refName));
    NextToken();
    if (TokenKind == tk::LParen)
        ReadNameList(Constraint->RefFields);
    else if (const TCtrData* key = FindPrimaryKey(refName))
        Constraint->RefFields = key->Fields;  // the referenced table's primary key
    // ON UPDATE and ON DELETE may come in either order, and a rule that is not given keeps its
    // initial value. The stored values are 0 for NO ACTION, 2 for CASCADE, 3 for SET DEFAULT and 4
    // for SET NULL.
    while (TokenKind == kw::ON) {
        NextToken();
        if (TokenKind != kw::UPDATE && TokenKind != kw::DELETE) {
            Error("Missing: UPDATE/DELETE");
            break;
        }
        const bool update = TokenKind == kw::UPDATE;
        NextToken();
        std::uint8_t rule = 0;
        bool known = true;
        if (TokenKind == kw::NO) {
            NextToken();
            if (!IsKeywordOrWord(kw::ACTION, "ACTION"))
                Error("Must be: ACTION");
        } else if (IsKeywordOrWord(kw::CASCADE, "CASCADE")) {
            rule = 2;
        } else if (TokenKind == kw::SET) {
            NextToken();
            if (TokenKind == kw::DEFAULT)
                rule = 3;
            else if (TokenKind == kw::NULL_)
                rule = 4;
            else
                Error("Missing: DEFAULT/NULL");
        } else {
            Error("Unknown action into UPDATE/DELETE rule.");
            known = false;
        }
        // Steps past the last word of the rule. An unknown word is not consumed, so the loop looks
        // at it again and ends unless it is ON.
        if (known)
            NextToken();
        (update ? Constraint->UpdateRule : Constraint->DeleteRule) = rule;
    }
    ReadUsingIndex(Constraint);
    DoLog("Foreign key 1: " + Constraint->CreateSQL());
}

void TIbParser::ReadUsingIndex(TCtrData* Constraint) {
    // The clause is optional and the token is left untouched when it is absent, so callers can use
    // this after any key. ASC is read past without setting anything, while DESC sets
    // IndexDescending; the index name is required in both cases.
    if (!IsKeywordOrWord(kw::USING, "USING"))
        return;
    NextToken();
    if (TokenKind == kw::DESC || IsWord("DESC") || IsWord("DESCENDING")) {
        Constraint->IndexDescending = true;
        NextToken();
    } else if (TokenKind == kw::ASC || IsWord("ASC") || IsWord("ASCENDING")) {
        NextToken();
    }
    ExpectAndNext(kw::INDEX);
    Expect(tk::Ident);
    Constraint->IndexName = TokenText;
    NextToken();
}

}  // namespace dbc
