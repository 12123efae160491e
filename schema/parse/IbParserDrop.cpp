// What a script takes back: REVOKE and DROP, applied to the structure in
// script order, and the grant helpers they share with GRANT.
#include <algorithm>

#include "platform/text/AsciiCase.h"
#include "schema/model/Objs.h"
#include "schema/objects/GntData.h"
#include "schema/objects/PkgData.h"
#include "schema/parse/IbParser.h"
#include "schema/parse/IbSymbols.h"

namespace dbc {

namespace {

using K = TDbObject;

// A stored function is kept with the procedures; its grants name it a function.
bool SameKind(K a, K b) {
    auto routine = [](K k) { return k == K::dboProcedure || k == K::dboFunction; };
    return a == b || (routine(a) && routine(b));
}

bool Listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

bool TIbParser::IsDdlPrivilege() const {
    return TokenKind == kw::CREATE || TokenKind == kw::ALTER || TokenKind == kw::DROP;
}

// CREATE, ALTER ANY and DROP ANY, then the kind of object; leaves the reader
// on TO or FROM.
void TIbParser::ReadDdlPrivileges(TParsedGrant& Grant) {
    TGrantFields& g = Grant.Fields;
    for (;;) {
        if (TokenKind == kw::CREATE) {
            g.Privileges.set(privilege::Create);
        } else {
            const bool alter = TokenKind == kw::ALTER;
            NextToken();
            // ANY is a keyword of the body language only.
            if (text::UpperAscii(TokenText) != "ANY")
                Error("Must be: ANY");
            g.Privileges.set(alter ? privilege::AlterAny : privilege::DropAny);
        }
        NextToken();
        if (TokenKind != tk::Comma)
            break;
        NextToken();
        if (!IsDdlPrivilege())
            Error("Must be: CREATE, ALTER ANY or DROP ANY");
    }
    std::string word = text::UpperAscii(TokenText);
    if (TokenKind == kw::CHARACTER) {
        NextAndExpect(kw::SET);
        word = "CHARACTER SET";
    }
    g.ObjectName = DdlObjectName(word);
    g.ObjectKind = K::dboUnknown;
    if (g.ObjectName.empty())
        Error("Unknown kind of object of a DDL privilege: " + word);
    NextToken();
}

void TIbParser::SkipGrantor() {
    if (!IsWord("GRANTED"))
        return;
    NextToken();
    if (TokenKind == kw::BY || IsWord("BY") || TokenKind == kw::AS)
        NextToken();
    else
        Expect(kw::BY);
    if (TokenKind == kw::USER)
        NextToken();
    Expect(tk::Ident);
    NextToken();
}

std::string TIbParser::GrantText(const TParsedGrant& Grant) {
    TGntData grant(Objs);
    static_cast<TGrantFields&>(grant) = Grant.Fields;
    grant.GrantCategory = Grant.GrantCategory;
    // The column privileges shown with the others, for the message.
    for (const auto& [bit, columns] : Grant.ColumnPrivileges) {
        grant.Privileges.set(static_cast<std::size_t>(bit));
        for (const std::string& c : columns)
            if (!Listed(grant.Columns, c))
                grant.Columns.push_back(c);
    }
    return grant.CreateSQL();
}

// REVOKE [GRANT OPTION FOR | ADMIN OPTION FOR] privileges ON object FROM
// grantee [GRANTED BY ...].
void TIbParser::ParseRevoke() {
    Expect(kw::REVOKE);
    NextToken();
    bool optionOnly = false;
    if (TokenKind == kw::GRANT || IsKeywordOrWord(kw::ADMIN, "ADMIN")) {
        NextToken();
        if (!IsKeywordOrWord(kw::OPTION, "OPTION"))
            Expect(kw::OPTION);
        NextToken();
        if (TokenKind != kw::FOR)
            Expect(kw::FOR);
        NextToken();
        optionOnly = true;
    }
    TParsedGrant revoked;
    if (IsDdlPrivilege())
        ReadDdlPrivileges(revoked);
    else
        ReadGrantObject(revoked);
    ExpectAndNext(kw::FROM);
    const std::vector<TParsedGrant> grants = ReadGrantees(revoked);
    SkipGrantor();
    for (const TParsedGrant& each : grants)
        RevokeParsedGrant(each, optionOnly);
    ReportStatement(TStatType::stStatement, {}, K::dboGrant, TDbOperation::odbDrop);
    ExpectAndNext(tk::Terminator);
}

void TIbParser::RevokeParsedGrant(const TParsedGrant& Revoked, bool GrantOptionOnly) {
    if (!Objs)
        return;
    const TGrantFields& r = Revoked.Fields;
    if (Revoked.AllObjects && GrantOptionOnly)
        Error("REVOKE GRANT OPTION FOR ... ON ALL is not supported: " + r.Grantee);
    if (Revoked.AllObjects) {
        // Everything the grantee was given goes, roles and DDL privileges too.
        for (TDbObj* obj : Objs->Grants().Items())
            if (const TGrantFields* g = obj->GrantFields();
                g && g->Grantee == r.Grantee && SameKind(g->GranteeKind, r.GranteeKind))
                Objs->TakeGrant(obj);
        return;
    }
    bool found = false;
    // The grants that stay with fewer privileges or columns are listed under
    // their new keys at the end.
    std::vector<const TDbObj*> changed;
    // One revocation: privileges on the whole object (no columns), or one
    // privilege on the columns it names.
    auto revoke = [&](const std::bitset<48>& privileges, const std::vector<std::string>& columns) {
        for (TDbObj* obj : Objs->Grants().Items()) {
            TGrantFields* g = obj->GrantFields();
            if (!g || g->ObjectName != r.ObjectName || g->Grantee != r.Grantee)
                continue;
            if (r.ObjectKind == K::dboRole) {
                if (g->ObjectKind != K::dboRole)
                    continue;
            } else if ((g->Privileges & privileges).none()) {
                continue;
            }
            found = true;
            if (std::find(changed.begin(), changed.end(), obj) == changed.end())
                changed.push_back(obj);
            if (GrantOptionOnly && r.ObjectKind == K::dboRole) {
                g->GrantOption = 0;
                Objs->ForgetGrantIndex();
                continue;
            }
            if (GrantOptionOnly) {
                if (g->GrantOption != 0 && TakeGrantOption(obj, privileges, columns)) {
                    std::erase(changed, obj);
                    Objs->TakeGrant(obj);
                }
                continue;
            }
            if (!columns.empty() && !g->Columns.empty()) {
                // Columns of UPDATE or REFERENCES: the others keep the privilege.
                std::erase_if(g->Columns, [&](const std::string& c) { return Listed(columns, c); });
                if (!g->Columns.empty())
                    continue;
            }
            if (r.ObjectKind != K::dboRole)
                g->Privileges &= ~privileges;
            if (r.ObjectKind == K::dboRole || g->Privileges.none()) {
                std::erase(changed, obj);
                Objs->TakeGrant(obj);
            }
        }
    };
    if (r.ObjectKind == K::dboRole || r.Privileges.any())
        revoke(r.Privileges, r.Columns);
    for (const auto& [bit, columns] : Revoked.ColumnPrivileges) {
        std::bitset<48> privilege;
        privilege.set(static_cast<std::size_t>(bit));
        revoke(privilege, columns);
    }
    if (!found && StructureErrors)
        Error("REVOKE of a privilege the script does not grant: " + GrantText(Revoked));
    for (const TDbObj* grant : changed)
        Objs->Grants().Rekey(grant, grant->KeyName());
}

// Only the privileges (or the columns of one) that a REVOKE GRANT OPTION FOR
// names lose the option, as the server keeps one row per privilege: they
// move to a grant without it, merged like any other; the rest keeps it. True
// when nothing is left with the option.
bool TIbParser::TakeGrantOption(TDbObj* grant, const std::bitset<48>& privileges,
                                const std::vector<std::string>& columns) {
    TGrantFields& g = *grant->GrantFields();
    auto plain = std::make_unique<TGntData>(Objs);
    static_cast<TGrantFields&>(*plain) = g;
    if (const auto* gnt = dynamic_cast<const TGntData*>(grant))
        plain->GrantCategory = gnt->GrantCategory;
    plain->GrantOption = 0;
    bool emptied = false;
    if (!columns.empty() && !g.Columns.empty()) {
        std::erase_if(plain->Columns, [&](const std::string& c) { return !Listed(columns, c); });
        std::erase_if(g.Columns, [&](const std::string& c) { return Listed(columns, c); });
        emptied = g.Columns.empty();
        if (plain->Columns.empty())
            return false;
    } else {
        plain->Privileges = g.Privileges & privileges;
        g.Privileges &= ~privileges;
        emptied = g.Privileges.none();
    }
    std::unique_ptr<TDbObj> moved = std::move(plain);
    Objs->AddGrant(moved);  // a merged one stays with `moved` and is freed
    return emptied;
}

void TIbParser::ParseDrop() {
    ExpectAndNext(kw::DROP);
    // The Firebird 3 identifier forms of DOMAIN, EXCEPTION and GENERATOR
    // are read as the keywords.
    K kind = KindOfWord();
    if (kind == K::dboUnknown && IsWord("COLLATION")) {
        kind = K::dboCollation;
    } else if (TokenKind == kw::EXTERNAL) {
        NextAndExpect(kw::FUNCTION);
        kind = K::dboFunction;
    } else if (TokenKind == kw::FUNCTION) {
        kind = K::dboProcedure;  // a stored function is kept with the procedures
    } else if (kind == K::dboUnknown) {
        Error("Unknown DROP statement");
    }
    NextToken();
    const bool packageBody = kind == K::dboPackage && IsWord("BODY");
    if (packageBody)
        NextToken();
    Expect(tk::Ident);
    const std::string name = TokenText;
    NextToken();
    if (kind != K::dboUnknown && Objs) {
        TDbObj* obj = FindObjectOfKind(kind, name);
        if (kind == K::dboProcedure && !obj)
            obj = FindObjectOfKind(K::dboFunction, name);
        if (!obj && ReadsStructure())
            Error("DROP of an object the script does not create: " + NameText(name));
        else if (auto* package = dynamic_cast<TPkgData*>(obj); packageBody && package)
            package->Source.clear();  // the header stays
        else
            DropObject(obj);
    }
    ReportStatement(TStatType::stStatement, name, kind, TDbOperation::odbDrop);
    ExpectAndNext(tk::Terminator);
}

void TIbParser::DropObject(TDbObj* Obj) {
    if (!Objs || !Obj)
        return;
    const std::string name = Obj->ObjName;
    const K kind = Obj->ObjType;
    // A table or view takes its keys, indices and triggers along.
    if (kind == K::dboTable || kind == K::dboView)
        for (TObjList* list : {&Objs->Constraints(), &Objs->Indices(), &Objs->Triggers()})
            for (TDbObj* part : list->Items())
                if (part->OwnerTableName() == name)
                    list->Take(part);
    // The grants on it and to it go with it.
    for (TDbObj* grant : Objs->Grants().Items())
        if (const TGrantFields* g = grant->GrantFields();
            g && ((g->ObjectName == name && SameKind(g->ObjectKind, kind)) ||
                  (g->Grantee == name && SameKind(g->GranteeKind, kind))))
            Objs->TakeGrant(grant);
    if (kind == K::dboTable)
        scriptTables_.erase(text::UpperAscii(name));
    Objs->List(Obj->KindList()).Take(Obj);
}

}  // namespace dbc
