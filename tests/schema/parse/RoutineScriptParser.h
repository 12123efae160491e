/*
 * Reads just the parts of a CREATE statement that body parsing depends on and skips the rest. The
 * overrides for the kinds create an object, take its name and, where needed, its column or
 * parameter names, and pass the body to ReadBody. Most then go to Finish, which moves to the
 * terminator, reports the statement, hands the object over and steps past the terminator. A new
 * object is therefore handed over only after its own body was read, while the objects of earlier
 * statements are already there for it to use.
 */
#pragma once

// A script reader for the body parser's tests and benchmark: the body parser
// with just enough of the CREATE statements to build the objects that bodies
// use (tables with their columns, domains, generators, exceptions, views,
// routines with their output parameters, triggers, packages) and to hand
// each body to ReadBody, as the statement parsers of the kinds do.
#include <memory>
#include <string>
#include <vector>

#include "schema/model/Objs.h"
#include "schema/objects/DmnData.h"
#include "schema/objects/ExcData.h"
#include "schema/objects/FldData.h"
#include "schema/objects/GnrData.h"
#include "schema/objects/PkgData.h"
#include "schema/objects/TblData.h"
#include "schema/objects/TrgData.h"
#include "schema/parse/IbBodySymbols.h"
#include "schema/parse/IbExParser.h"

namespace bodytest {

using namespace dbc;

// A view or a routine with its columns or output parameters.
class TBenchRelation : public TDbObj {
  public:
    TBenchRelation(TObjs* objs, TDbObject kind, std::string name) : TDbObj(objs) {
        ObjType = kind;
        ObjName = std::move(name);
    }
    TKindList KindList() const override {
        return ObjType == TDbObject::dboView ? TKindList::Views : TKindList::Procedures;
    }
    // A fresh vector of plain pointers on each call; the parts stay owned by parts_ and must not
    // be deleted by the caller.
    std::vector<TDbObj*> Parts() const override {
        std::vector<TDbObj*> out;
        for (const auto& p : parts_)
            out.push_back(p.get());
        return out;
    }
    void AddPart(const std::string& name) {
        parts_.push_back(std::make_unique<TFldData>(Objs));
        parts_.back()->ObjName = name;
        // Points back at this object, so a relation must keep its address while its parts live;
        // here it stays on the heap under a unique_ptr. A part gets a name but no type.
        parts_.back()->Owner = this;
    }

  private:
    std::vector<std::unique_ptr<TFldData>> parts_;
};

class TRoutineScriptParser : public TIbExParser {
  public:
    // Goes up once after each ReadBody call, whether for a view, a routine, a trigger or a
    // package.
    int Bodies = 0;

  protected:
    using O = TDbOperation;

    // Leaves the parser on the name itself, so a caller that wants to see what follows calls
    // NextToken first. Without an identifier the name is empty.
    std::string NextObjectName() {
        NextToken();
        return TokenKind == tk::Ident ? NameOfToken() : std::string();
    }
    // On "(": the first name of each item of the list.
    std::vector<std::string> ItemNames() {
        std::vector<std::string> names;
        int depth = 0;
        bool first = true;
        // For (A INTEGER, B NUMERIC(5,2)) the result is A and B: the comma between 5 and 2 is at
        // depth 2 and starts no item. An item that begins with anything but an identifier gives no
        // name. The loop ends past the closing parenthesis, or at a stop if the list is never
        // closed.
        while (!AtStop()) {
            if (TokenKind == tk::LParen) {
                ++depth;
                first = depth == 1;
            } else if (TokenKind == tk::RParen) {
                if (--depth == 0) {
                    NextToken();
                    break;
                }
            } else if (TokenKind == tk::Comma && depth == 1) {
                first = true;
            } else if (first && depth == 1) {
                if (TokenKind == tk::Ident)
                    names.push_back(NameOfToken());
                first = false;
            }
            NextToken();
        }
        return names;
    }
    // Up to the AS that begins the body, outside parentheses.
    void SkipToAs() {
        int depth = 0;
        // An AS inside parentheses, as in CAST(1 AS INTEGER), is passed over because the depth is
        // then 1. The parser is left on the AS, or at a stop if there is none.
        while (!AtStop() && !(depth == 0 && TokenKind == bk::AS)) {
            depth += TokenKind == tk::LParen ? 1 : TokenKind == tk::RParen ? -1 : 0;
            NextToken();
        }
    }
    void Finish(std::unique_ptr<TDbObj> obj, TDbObject kind) {
        if (TokenKind != tk::Terminator)
            SkipUntil({tk::Terminator});
        // Comes before AddParsedObject, which gets the unique_ptr itself and may empty it; the
        // name has to be read while the object is still held here.
        ReportStatement(TStatType::stStatement, obj->ObjName, kind, O::odbCreate);
        AddParsedObject(obj, true);
        // At the end of the source there may be no terminator to step over.
        if (TokenKind == tk::Terminator)
            NextToken();
    }

    void ParseCreateTable(bool) override {
        auto table = std::make_unique<TTblData>(Objs);
        table->ObjName = NextObjectName();
        NextToken();
        for (const std::string& name : ItemNames())
            table->AddField(name);
        Finish(std::move(table), TDbObject::dboTable);
    }
    void ParseDomain() override {
        auto domain = std::make_unique<TDmnData>(Objs);
        domain->ObjName = NextObjectName();
        Finish(std::move(domain), TDbObject::dboDomain);
    }
    void ParseGenerator() override {
        auto generator = std::make_unique<TGnrData>(Objs);
        generator->ObjName = NextObjectName();
        // Does not go through Finish: no statement is reported, and the parser stays on the
        // terminator.
        if (TokenKind != tk::Terminator)
            SkipUntil({tk::Terminator});
        std::unique_ptr<TDbObj> obj = std::move(generator);
        AddParsedObject(obj, true);
    }
    void ParseException() override {
        auto exception = std::make_unique<TExcData>(Objs);
        // Reads the current token, not the next one as the other kinds do, so this method must be
        // entered on the name.
        exception->ObjName = NameOfToken();
        Finish(std::move(exception), TDbObject::dboException);
    }
    void ParseView() override {
        auto view = std::make_unique<TBenchRelation>(Objs, TDbObject::dboView, NextObjectName());
        NextToken();
        // A view without a column list gets no parts; names are not derived from its SELECT.
        if (TokenKind == tk::LParen)
            for (const std::string& name : ItemNames())
                view->AddPart(name);
        SkipToAs();
        ReadBody(view.get(), -1);
        ++Bodies;
        Finish(std::move(view), TDbObject::dboView);
    }
    void ParseProcedure(bool, bool) override {
        auto routine = std::make_unique<TBenchRelation>(Objs, TDbObject::dboProcedure, NextObjectName());
        NextToken();
        if (TokenKind == tk::LParen)
            ItemNames();
        if (TokenKind == bk::RETURNS) {
            NextToken();
            // RETURNS with a bare type, as a function has it, adds no parts; SkipToAs then passes
            // over the type.
            if (TokenKind == tk::LParen)
                for (const std::string& name : ItemNames())
                    routine->AddPart(name);
        }
        SkipToAs();
        ReadBody(routine.get(), -1);
        ++Bodies;
        Finish(std::move(routine), TDbObject::dboProcedure);
    }
    void ParseTrigger(bool) override {
        auto trigger = std::make_unique<TTrgData>(Objs);
        trigger->ObjName = NextObjectName();
        while (!AtStop() && TokenKind != bk::AS) {
            if (TokenKind == bk::FOR || TokenKind == bk::ON) {
                NextToken();
                if (TokenKind == tk::Ident)
                    trigger->SetTableName(NameOfToken());
                // Goes round without another NextToken, because the token after FOR or ON was
                // already fetched and may itself be the AS that ends the loop.
                continue;
            }
            NextToken();
        }
        if (TokenKind == bk::AS) {  // ALTER TRIGGER ... ACTIVE has none
            // Passes the start of the AS, where views and routines pass -1.
            ReadBody(trigger.get(), TokenStart);
            ++Bodies;
        }
        Finish(std::move(trigger), TDbObject::dboTrigger);
    }
    void ParsePackage() override {
        NextToken();
        const bool body = IsWord("BODY");
        if (body)
            NextToken();
        const std::string name = NameOfToken();
        std::unique_ptr<TDbObj> created;
        // Header and body share one object, so a package already in the container is reused. The
        // cast gives null when nothing was found, and also when the object found is of another
        // type.
        auto* package = Objs ? dynamic_cast<TPkgData*>(Objs->FindPackage(name)) : nullptr;
        if (!package) {
            auto fresh = std::make_unique<TPkgData>(Objs);
            fresh->ObjName = name;
            package = fresh.get();
            // Takes over the new package while the plain pointer stays usable; created remains
            // empty when an existing package was found.
            created = std::move(fresh);
        }
        package->ParsingBody = body;
        NextToken();
        ReadBody(package, TokenStart);
        ++Bodies;
        if (TokenKind != tk::Terminator)
            SkipUntil({tk::Terminator});
        // Reported here and not through Finish because the statement type is stPackage and a
        // reused package must not be added a second time.
        ReportStatement(TStatType::stPackage, name, TDbObject::dboPackage, O::odbCreate);
        if (created)
            AddParsedObject(created, true);
        if (TokenKind == tk::Terminator)
            NextToken();
    }
};

}  // namespace bodytest
