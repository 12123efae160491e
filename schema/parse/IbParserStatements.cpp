// GRANT, REVOKE, DROP, DESCRIBE and COMMENT ON.
#include "platform/text/AsciiCase.h"
#include "schema/model/Objs.h"
#include "schema/objects/ViwData.h"
#include "schema/parse/IbParser.h"
#include "schema/parse/IbSymbols.h"

namespace dbc {

namespace {

// Bits of the grant kind's privilege flags.
constexpr int PrivInsert = 1;
constexpr int PrivUpdate = 2;
constexpr int PrivDelete = 3;
constexpr int PrivSelect = 4;
constexpr int PrivExecute = 5;
constexpr int PrivReferences = 6;
constexpr int PrivUsage = 43;

}  // namespace

// Tests the current token without consuming it. FUNCTION is not mapped here, so ParseDescribe
// checks for that word itself before it calls this; a word that names no kind gives dboUnknown.
TDbObject TIbParser::KindOfWord() const {
    using K = TDbObject;
    if (IsKeywordOrWord(kw::DOMAIN, "DOMAIN"))
        return K::dboDomain;
    if (IsKeywordOrWord(kw::EXCEPTION, "EXCEPTION"))
        return K::dboException;
    if (IsKeywordOrWord(kw::GENERATOR, "GENERATOR") || IsWord("SEQUENCE"))
        return K::dboGenerator;
    if (IsKeywordOrWord(kw::ROLE, "ROLE"))
        return K::dboRole;
    switch (TokenKind) {
        case kw::INDEX:
            return K::dboIndex;
        case kw::PROCEDURE:
            return K::dboProcedure;
        case kw::TABLE:
            return K::dboTable;
        case kw::TRIGGER:
            return K::dboTrigger;
        case kw::VIEW:
            return K::dboView;
        default:
            return IsWord("PACKAGE") ? K::dboPackage : K::dboUnknown;
    }
}

// Null means either that there is no structure to search or that nothing was found. Kinds without
// a case, such as dboField and dboParam, also give null: their names need an owner, so callers use
// FindTableField, FindViewField or FindProcedureParam. dboFunction searches the external
// functions; stored functions are found under dboProcedure.
TDbObj* TIbParser::FindObjectOfKind(TDbObject Kind, const std::string& Name) {
    if (!Objs)
        return nullptr;
    switch (Kind) {
        case TDbObject::dboDomain:
            return Objs->FindDomain(Name);
        case TDbObject::dboException:
            return Objs->FindException(Name);
        case TDbObject::dboFunction:
            return Objs->FindUdf(Name);
        case TDbObject::dboGenerator:
            return Objs->FindGenerator(Name);
        case TDbObject::dboIndex:
            return Objs->FindIndex(Name);
        case TDbObject::dboProcedure:
            return Objs->FindProcedure(Name);
        case TDbObject::dboRole:
            return Objs->FindRole(Name);
        case TDbObject::dboTable:
            return Objs->FindTable(Name);
        case TDbObject::dboTrigger:
            return Objs->FindTrigger(Name);
        case TDbObject::dboView:
            return Objs->FindView(Name);
        case TDbObject::dboPackage:
            return Objs->FindPackage(Name);
        case TDbObject::dboCollation:
            return Objs->FindCollation(Name);
        default:
            return nullptr;
    }
}

// From the first privilege (or the role) to the token after the object's
// name: GRANT and REVOKE read their privileges alike.
void TIbParser::ReadGrantObject(TParsedGrant& grant) {
    using K = TDbObject;
    TGrantFields& g = grant.Fields;
    // This test separates the two forms of the statement: a privilege word starts "privileges ON
    // object", and another token is taken as the first name of a role list. It is repeated after
    // each comma of the privilege list.
    auto isPrivilege = [this] {
        switch (TokenKind) {
            case kw::ALL:
            case kw::DELETE:
            case kw::EXECUTE:
            case kw::INSERT:
            case kw::REFERENCES:
            case kw::SELECT:
            case kw::UPDATE:
                return true;
            default:
                return IsWord("USAGE");
        }
    };
    if (isPrivilege()) {
        for (;;) {
            // The bits as they were before this privilege, so that a column list after it can tell
            // which bit the privilege added and take it back out.
            const std::bitset<48> before = g.Privileges;
            switch (TokenKind) {
                case kw::ALL:
                    // ALL sets bits 1, 2, 3, 4 and 6. EXECUTE and USAGE are not part of it and
                    // have to be named themselves.
                    for (int bit : {PrivInsert, PrivUpdate, PrivDelete, PrivSelect, PrivReferences})
                        g.Privileges.set(bit);
                    break;
                case kw::INSERT:
                    g.Privileges.set(PrivInsert);
                    break;
                case kw::UPDATE:
                    g.Privileges.set(PrivUpdate);
                    break;
                case kw::DELETE:
                    g.Privileges.set(PrivDelete);
                    break;
                case kw::SELECT:
                    g.Privileges.set(PrivSelect);
                    break;
                case kw::EXECUTE:
                    g.Privileges.set(PrivExecute);
                    break;
                case kw::REFERENCES:
                    g.Privileges.set(PrivReferences);
                    break;
                default:
                    if (IsWord("USAGE"))
                        g.Privileges.set(PrivUsage);
                    else
                        grant.OtherPrivileges.push_back(TokenText);
                    break;
            }
            NextToken();
            if (TokenKind == kw::PRIVILEGES || IsWord("PRIVILEGES"))
                NextToken();
            // UPDATE (A, B) and REFERENCES (A): the columns belong to that
            // privilege alone, as the server keeps them.
            if (TokenKind == tk::LParen) {
                std::vector<std::string> columns;
                NextToken();
                // The loop ends at the first token that is not a name or not followed by a comma;
                // the check for the closing bracket then reports a malformed list.
                while (TokenKind == tk::Ident) {
                    columns.push_back(TokenText);
                    NextToken();
                    if (TokenKind != tk::Comma)
                        break;
                    NextToken();
                }
                ExpectAndNext(tk::RParen);
                // For SELECT, UPDATE (A, B) the bits before UPDATE are {4} and after it {2, 4}, so
                // the difference is {2}. One entry {2, [A, B]} goes to ColumnPrivileges and
                // Privileges returns to {4}, which keeps UPDATE from being read as a right on the
                // whole object.
                const std::bitset<48> named = g.Privileges & ~before;
                for (int bit = 0; bit < 48; ++bit)
                    if (named.test(static_cast<std::size_t>(bit)))
                        grant.ColumnPrivileges.push_back({bit, columns});
                g.Privileges = before;
            }
            if (TokenKind != tk::Comma)
                break;
            NextToken();
            if (!isPrivilege())
                break;
        }
        ExpectAndNext(kw::ON);
        // ON ALL names no object, so the method returns with only the flag set and the token after
        // ALL current. ParseGrant turns the flag into an error.
        if (TokenKind == kw::ALL) {
            grant.AllObjects = true;
            NextToken();
            return;
        }
        // Remembers whether the statement says what kind of object it means. If it does not, the
        // kind is looked up by name further down.
        bool objectWord = true;
        if (TokenKind == kw::TABLE)
            g.ObjectKind = K::dboTable;
        else if (TokenKind == kw::VIEW)
            g.ObjectKind = K::dboView;
        else if (TokenKind == kw::PROCEDURE)
            g.ObjectKind = K::dboProcedure;
        else if (TokenKind == kw::FUNCTION)
            g.ObjectKind = K::dboFunction;
        else if (TokenKind == kw::TRIGGER)
            g.ObjectKind = K::dboTrigger;
        else if (IsWord("PACKAGE"))
            g.ObjectKind = K::dboPackage;
        else if (IsKeywordOrWord(kw::GENERATOR, "GENERATOR") || IsWord("SEQUENCE"))
            g.ObjectKind = K::dboGenerator;
        else if (IsKeywordOrWord(kw::EXCEPTION, "EXCEPTION"))
            g.ObjectKind = K::dboException;
        else
            objectWord = false;
        if (objectWord)
            NextToken();
        Expect(tk::Ident);
        g.ObjectName = TokenText;
        // The server keeps one kind for both, and ON TABLE takes a view.
        if (g.ObjectKind == K::dboTable && Objs && Objs->FindView(g.ObjectName))
            g.ObjectKind = K::dboView;
        // Without a kind word the structure decides, tables before views. A system table such as
        // RDB$DATABASE may not be in the structure, so a name with that prefix counts as a table
        // when SELECT is among the privileges. If nothing matches, ObjectKind keeps the value it
        // came with.
        if (!objectWord && Objs) {
            if (Objs->FindTable(g.ObjectName))
                g.ObjectKind = K::dboTable;
            else if (Objs->FindView(g.ObjectName))
                g.ObjectKind = K::dboView;
            else if (text::UpperAscii(g.ObjectName.substr(0, 4)) == "RDB$" &&
                     g.Privileges.test(PrivSelect))
                g.ObjectKind = K::dboTable;
        }
    } else {
        // The role form: the first role goes to ObjectName and the others to MoreRoles, so R1, R2
        // gives ObjectName R1 and MoreRoles [R2]. ReadGrantees later makes separate grants of
        // them. The loop has already stepped past the last name, hence the early return.
        Expect(tk::Ident);
        g.ObjectName = TokenText;
        g.ObjectKind = K::dboRole;
        NextToken();
        while (TokenKind == tk::Comma) {
            NextToken();
            Expect(tk::Ident);
            grant.MoreRoles.push_back(TokenText);
            NextToken();
        }
        return;
    }
    // In the privilege form the object's name is still the current token here; callers expect the
    // one after it.
    NextToken();
}

// From the token after TO or FROM to the token after the grantee's name.
void TIbParser::ReadGrantee(TParsedGrant& grant) {
    using K = TDbObject;
    TGrantFields& g = grant.Fields;
    // With a kind word both GranteeKind and GrantCategory follow from it. Without one, only
    // GranteeKind is worked out and GrantCategory keeps the value the grant came in with.
    bool granteeWord = true;
    if (TokenKind == kw::VIEW) {
        g.GranteeKind = K::dboView;
        grant.GrantCategory = TCmpObjType::coObjGrant;
    } else if (TokenKind == kw::PROCEDURE) {
        g.GranteeKind = K::dboProcedure;
        grant.GrantCategory = TCmpObjType::coObjGrant;
    } else if (TokenKind == kw::FUNCTION) {
        g.GranteeKind = K::dboFunction;
        grant.GrantCategory = TCmpObjType::coObjGrant;
    } else if (TokenKind == kw::TRIGGER) {
        g.GranteeKind = K::dboTrigger;
        grant.GrantCategory = TCmpObjType::coObjGrant;
    } else if (IsWord("PACKAGE")) {
        g.GranteeKind = K::dboPackage;
        grant.GrantCategory = TCmpObjType::coObjGrant;
    } else if (TokenKind == kw::USER) {
        g.GranteeKind = K::dboUser;
        grant.GrantCategory = TCmpObjType::coUserGrant;
    } else if (IsKeywordOrWord(kw::ROLE, "ROLE")) {
        g.GranteeKind = K::dboRole;
        grant.GrantCategory = TCmpObjType::coRoleGrant;
    } else {
        granteeWord = false;
    }
    if (granteeWord)
        NextToken();
    Expect(tk::Ident);
    g.Grantee = TokenText;
    // A bare name is a role if the structure already holds a role of that name, and otherwise a
    // user. The result therefore depends on the role being read before this statement.
    if (!granteeWord)
        g.GranteeKind = Objs && Objs->FindRole(g.Grantee) ? K::dboRole : K::dboUser;
    NextToken();
}

// TO or FROM a list of grantees: one grant for each grantee and each role
// the statement names.
std::vector<TParsedGrant> TIbParser::ReadGrantees(const TParsedGrant& Grant) {
    std::vector<TParsedGrant> grants;
    for (;;) {
        // Each grantee starts from a fresh copy of the part before TO or FROM, so the kind and
        // category set for one grantee do not carry over to the next. MoreRoles is emptied because
        // each resulting grant stands for a single role.
        TParsedGrant one = Grant;
        one.MoreRoles.clear();
        ReadGrantee(one);
        grants.push_back(one);
        // R1, R2 TO A, B gives four grants in this order: R1 to A, R2 to A, R1 to B, R2 to B.
        for (const std::string& role : Grant.MoreRoles) {
            grants.push_back(one);
            grants.back().Fields.ObjectName = role;
        }
        if (TokenKind != tk::Comma)
            return grants;
        NextToken();
    }
}

// All grants are built first and added last, because WITH ... OPTION comes at the end of the
// statement and still applies to each of them.
void TIbParser::ParseGrant() {
    TParsedGrant grant;
    NextToken();
    if (IsDdlPrivilege())
        ReadDdlPrivileges(grant);
    else
        ReadGrantObject(grant);
    if (grant.AllObjects)
        Error("GRANT ... ON ALL is not supported: privileges are granted on one object");
    ExpectAndNext(kw::TO);
    std::vector<TParsedGrant> grants = ReadGrantees(grant);
    if (TokenKind == kw::WITH) {
        for (TParsedGrant& each : grants)
            each.Fields.GrantOption = 1;
        NextToken();
        if (TokenKind != kw::GRANT && !IsKeywordOrWord(kw::ADMIN, "ADMIN"))
            Error("Must be: with GRANT/ADMIN option");
        NextToken();
        if (!IsKeywordOrWord(kw::OPTION, "OPTION"))
            Expect(kw::OPTION);
        NextToken();
    }
    SkipGrantor();
    ExpectAndNext(tk::Terminator);
    for (TParsedGrant& each : grants) {
        DoLog("Grant: " + GrantText(each));
        // The prefix is compared with its case as written. A grant skipped here has still been
        // logged above.
        if (Objs && Objs->IBServerOptions.IBCompareOptions().IgnoreIBEObjects &&
            each.Fields.ObjectName.compare(0, 4, "IBE$") == 0)
            continue;
        AddParsedGrant(each);
    }
}

// Reads the object's kind and name, or a part's name followed by its owner, then the text. An
// object that is not found does not stop the parse, so the statement is still reported. The
// terminator is left to the caller.
void TIbParser::ParseDescribe() {
    using K = TDbObject;
    NextToken();
    K kind = K::dboUnknown;
    TDbObj* obj = nullptr;
    std::string name;
    std::string parent;
    if (TokenKind == kw::FUNCTION)
        kind = K::dboFunction;
    else
        kind = KindOfWord();
    if (kind != K::dboUnknown) {
        NextAndExpect(tk::Ident);
        name = TokenText;
        obj = FindObjectOfKind(kind, name);
    } else if (TokenKind == kw::PARAMETER) {
        kind = K::dboParam;
        NextAndExpect(tk::Ident);
        name = TokenText;
        NextAndExpect(kw::PROCEDURE);
        NextAndExpect(tk::Ident);
        parent = TokenText;
        // The part comes before its owner in this statement: PARAMETER P PROCEDURE Q looks up P
        // within Q. FIELD F TABLE T below follows the same order.
        if (Objs)
            obj = Objs->FindProcedureParam(parent, name);
    } else if (IsWord("FIELD")) {
        kind = K::dboField;
        NextAndExpect(tk::Ident);
        name = TokenText;
        NextToken();
        if (TokenKind == kw::TABLE || TokenKind == kw::VIEW) {
            const bool table = TokenKind == kw::TABLE;
            NextAndExpect(tk::Ident);
            parent = TokenText;
            if (Objs)
                obj =
                    table ? Objs->FindTableField(parent, name) : Objs->FindViewField(parent, name);
        } else {
            Error("Unknown DESCRIBE statement.");
        }
    } else if (TokenKind == tk::Ident) {
        Error("Unknown DESCRIBE statement.");
    }
    // The branches that succeed leave the last name as the current token, so a single step forward
    // has to reach the text.
    NextAndExpect(tk::String);
    const std::string description = StringValue;
    // A missing object is an error only when the parser reads structure and the kind was
    // recognised; an unrecognised kind does not get this second message.
    if (obj)
        obj->SetDescription(description);
    else if (kind != K::dboUnknown && ReadsStructure())
        Error("DESCRIBE of an object the script does not create: " + NameText(name));
    NextToken();
    ReportStatement(TStatType::stDescription, name, kind, TDbOperation::odbDescription, parent);
    // The callback runs after the statement has been reported, and it receives the text even when
    // no object was found.
    if (CurrentStatement && OnStatementDescription)
        OnStatementDescription(CurrentStatement, description);
}

// Every kind branch finds the object and leaves its last name as the current token; the shared end
// then reads IS and the text. The terminator is left to the caller.
void TIbParser::ParseCommentOn() {
    using K = TDbObject;
    ExpectWord("COMMENT");
    NextAndExpect(kw::ON);
    NextToken();
    TDbObj* obj = nullptr;
    auto named = [this](K kind) {
        NextAndExpect(tk::Ident);
        return FindObjectOfKind(kind, TokenText);
    };
    // relation.part: the part is read into `part`.
    auto qualified = [this](std::string& owner, std::string& part) {
        NextAndExpect(tk::Ident);
        owner = TokenText;
        NextAndExpect(tk::Dot);
        NextAndExpect(tk::Ident);
        part = TokenText;
    };
    // These stay empty for objects with a simple name. The error at the end relies on that to
    // choose between "name" and "owner.part".
    std::string owner;
    std::string part;
    // Cleared where no object can be expected, which keeps the error about a missing object from
    // being raised for DATABASE or after an unknown kind.
    bool known = true;
    if (IsKeywordOrWord(kw::ROLE, "ROLE")) {
        obj = named(K::dboRole);
    } else if (IsWord("SEQUENCE") || IsKeywordOrWord(kw::GENERATOR, "GENERATOR")) {
        obj = named(K::dboGenerator);
    } else if (IsKeywordOrWord(kw::COLUMN, "COLUMN")) {
        qualified(owner, part);
        if (Objs) {
            obj = Objs->FindTableField(owner, part);
            if (!obj)
                obj = Objs->FindViewField(owner, part);
            // A view without a column list has its columns all the same.
            auto* view = dynamic_cast<TViwData*>(Objs->FindView(owner));
            // ColumnsImplied marks columns that came from comments and not from a column list.
            // Without it, COMMENT ON COLUMN V.A would make Columns non-empty and a following one
            // on V.B would be refused. A view that does have a column list gets no new column, so
            // an unknown name there ends in the error below.
            if (!obj && view && (view->Columns.empty() || view->ColumnsImplied)) {
                view->ColumnsImplied = true;
                obj = view->AddColumn(part);
            }
        }
    } else if (IsKeywordOrWord(kw::DOMAIN, "DOMAIN")) {
        obj = named(K::dboDomain);
    } else if (IsKeywordOrWord(kw::EXCEPTION, "EXCEPTION")) {
        obj = named(K::dboException);
    } else if (TokenKind == kw::EXTERNAL) {
        NextAndExpect(kw::FUNCTION);
        obj = named(K::dboFunction);
    } else if (TokenKind == kw::PROCEDURE || TokenKind == kw::FUNCTION) {
        // A stored function is kept with the procedures; an external one
        // may be named the same way. PROCEDURE PARAMETER and FUNCTION
        // PARAMETER name a parameter.
        const bool function = TokenKind == kw::FUNCTION;
        NextToken();
        if (TokenKind == kw::PARAMETER) {
            qualified(owner, part);
            if (Objs)
                obj = Objs->FindProcedureParam(owner, part);
        } else {
            Expect(tk::Ident);
            // Both words search the procedures first; only FUNCTION goes on to the external
            // functions when that finds nothing.
            obj = FindObjectOfKind(K::dboProcedure, TokenText);
            if (!obj && function)
                obj = FindObjectOfKind(K::dboFunction, TokenText);
        }
    } else if (TokenKind == kw::INDEX) {
        obj = named(K::dboIndex);
    } else if (TokenKind == kw::PARAMETER) {
        qualified(owner, part);
        if (Objs)
            obj = Objs->FindProcedureParam(owner, part);
    } else if (TokenKind == kw::TABLE) {
        obj = named(K::dboTable);
    } else if (TokenKind == kw::TRIGGER) {
        obj = named(K::dboTrigger);
    } else if (TokenKind == kw::VIEW) {
        obj = named(K::dboView);
    } else if (IsWord("PACKAGE")) {
        obj = named(K::dboPackage);
    } else if (IsWord("COLLATION")) {
        obj = named(K::dboCollation);
    } else if (IsKeywordOrWord(kw::DATABASE, "DATABASE")) {
        // The database itself has no object in the structure.
        known = false;
    } else {
        Error("Unknown Comment-statement");
        known = false;
    }
    // Taken before the parser moves on to IS, because the error below still needs the name.
    const std::string commented = TokenText;
    NextAndExpect(kw::IS);
    NextToken();
    std::string description;
    // IS NULL is accepted and leaves the description empty, so it clears the comment the object
    // had.
    if (TokenKind == tk::String)
        description = StringValue;
    else if (TokenKind != kw::NULL_)
        Error("Invalid comment text");
    NextToken();
    if (obj)
        obj->SetDescription(description);
    else if (known && ReadsStructure())
        Error("COMMENT ON an object the script does not create: " +
              (owner.empty() ? NameText(commented) : NameText(owner) + "." + NameText(part)));
}

}  // namespace dbc
