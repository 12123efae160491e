// The compare passes of external functions. A changed function is dropped and
// declared again: the server refuses the drop while anything uses it, so the
// users in the target are emptied or dropped first and come back through
// their own passes.
#include <algorithm>
#include <vector>

#include "schema/model/DependObj.h"
#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/DmnData.h"
#include "schema/objects/IdxData.h"
#include "schema/objects/KindInterfaces.h"
#include "schema/objects/PassSection.h"
#include "schema/objects/UdfData.h"

namespace dbc {

namespace {

// Writes the script that declares, alters and drops external functions. AlterUdfs does the hard
// part: TUserRelease takes away bodies, computed fields and views that call the function,
// TCheckRelease the checks and expression indices found by CheckUsersOf, then the drop and the new
// declaration are written and both restore what no other pass will. Both release objects serve one
// function and keep in Release what Restore needs, so Release has to run first. UdfsOf copies the
// pointers, which lets the passes change objects while they loop; `objs` must not be null.
std::vector<TUdfData*> UdfsOf(TObjs* objs) {
    std::vector<TUdfData*> out;
    for (TDbObj* obj : objs->UDFs().Items())
        if (auto* udf = dynamic_cast<TUdfData*>(obj))
            out.push_back(udf);
    return out;
}

void AddFunctionStatement(TCompareContext& comparer, const std::string& sql,
                          const std::string& name, TDbOperation operation) {
    comparer.SQLExec()->AddStatement(sql, TStatType::stStatement, name, TDbObject::dboFunction,
                                     operation);
}

// Folds a to z only, whatever the locale; other bytes pass unchanged.
char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Bytes from 0x80 up count as part of a name, so a UTF-8 letter does not split a word. The cast is
// needed because char may be signed, and such a byte would then be negative.
bool IdentifierChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

// True when an expression names the function: as a plain word (the server
// folds it to upper case) or as a quoted identifier. String literals and
// comments name nothing.
bool NamesFunction(const std::string& text, const std::string& name) {
    // One pass over the text, skipping or reading a whole token at a time. For the name F_ABS,
    // f_abs(x) matches; f_abs2(x) does not, because the whole word F_ABS2 is compared; nor does
    // 'F_ABS' in single quotes.
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            std::string word;
            std::size_t j = i + 1;
            for (; j < n; ++j) {
                if (text[j] == c) {
                    // A doubled quote stands for one quote inside the token: "A""B" is read as A"B
                    // and does not end after the A.
                    if (j + 1 < n && text[j + 1] == c) {
                        word += c;
                        ++j;
                        continue;
                    }
                    break;
                }
                word += text[j];
            }
            // A quoted identifier is compared as written, without folding, so "f_abs" does not
            // name F_ABS.
            if (c == '"' && word == name)
                return true;
            // `j` is on the closing quote. If the quote is never closed, `j` is `n` and `i`
            // becomes n + 1, which still ends the loop.
            i = j + 1;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
        } else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            const std::size_t end = text.find('\n', i);
            i = end == std::string::npos ? n : end + 1;
        } else if (IdentifierChar(c)) {
            std::size_t j = i;
            std::string word;
            // The whole run is taken before comparing, digits included, so a name inside a longer
            // one is no match.
            while (j < n && IdentifierChar(text[j]))
                word += UpperAscii(text[j++]);
            if (word == name)
                return true;
            i = j;
        } else {
            ++i;
        }
    }
    return false;
}

// The target's CHECK constraints, domain checks and expression indices that
// call a function: those linked to it, and those whose text names it (the
// body parser may not link every expression).
struct TCheckUsers {
    // The lists point at objects of the target and do not own them.
    std::vector<TCtrData*> Checks;
    std::vector<TDmnData*> Domains;
    std::vector<TIdxData*> Indices;

    template <class T>
    static void Add(std::vector<T*>& list, T* obj) {
        // The same object can be found both by its link and by its text. Without the duplicate
        // test it would be dropped and restored twice; one that is not in the target has nothing
        // to drop.
        if (obj && obj->Exists() && std::find(list.begin(), list.end(), obj) == list.end())
            list.push_back(obj);
    }
};

// Collects in two rounds, first over the function's links, then over the texts of the target's
// constraints, domains and indices. `target` must not be null.
TCheckUsers CheckUsersOf(TObjs* target, const TUdfData& udf) {
    TCheckUsers users;
    for (const auto& link : udf.UseIn) {
        TDbObj* user = link->DependObj;
        if (!user)
            continue;
        // A domain's check may be linked through the field that holds the domain's type. The
        // domain itself is what must be altered, so it takes the field's place.
        if (user->ObjType == TDbObject::dboField && user->OwnerObj() &&
            user->OwnerObj()->ObjType == TDbObject::dboDomain)
            user = user->OwnerObj();
        // Type 3 is the CHECK constraint; other constraints are passed over, and so is an index
        // without an expression source.
        if (auto* ctr = dynamic_cast<TCtrData*>(user); ctr && ctr->ConstraintType == 3)
            TCheckUsers::Add(users.Checks, ctr);
        else if (auto* domain = dynamic_cast<TDmnData*>(user))
            TCheckUsers::Add(users.Domains, domain);
        else if (auto* index = dynamic_cast<TIdxData*>(user); index && !index->Source.empty())
            TCheckUsers::Add(users.Indices, index);
    }
    const std::string& name = udf.ObjName;
    // The second round may meet objects the first one found; Add keeps them from being listed
    // again.
    for (TDbObj* obj : target->Constraints().Items())
        if (auto* ctr = dynamic_cast<TCtrData*>(obj);
            ctr && ctr->ConstraintType == 3 && NamesFunction(ctr->Source, name))
            TCheckUsers::Add(users.Checks, ctr);
    for (TDbObj* obj : target->Domains().Items())
        if (auto* domain = dynamic_cast<TDmnData*>(obj);
            domain && NamesFunction(domain->DomainType->CheckSource, name))
            TCheckUsers::Add(users.Domains, domain);
    for (TDbObj* obj : target->Indices().Items())
        if (auto* index = dynamic_cast<TIdxData*>(obj);
            index && !index->Source.empty() && NamesFunction(index->Source, name))
            TCheckUsers::Add(users.Indices, index);
    return users;
}

// Takes the checks and expression indices off the function. They come back
// from the master through CreateConstraints, AlterDomains and CreateIndexes
// (a target one the master lacks is dropped by those kinds' passes); those of
// a kind the comparison leaves alone are restored as they were once the
// function is declared again.
class TCheckRelease {
  public:
    TCheckRelease(TCompareContext& comparer, TCheckUsers users)
        : comparer_(comparer), users_(std::move(users)) {}

    void Release() {
        for (TCtrData* ctr : users_.Checks) {
            // A constraint can only be dropped by name, so a nameless one gets a warning and stays
            // in the target.
            if (ctr->Nameless())
                AddWarning(comparer_, "constraint " + ctr->CreateSQL() +
                                          " has no name to drop it by; it stays");
            else
                ctr->DropFromTarget();
        }
        for (TDmnData* domain : users_.Domains) {
            // No name is needed here: a domain has at most one check, and DROP CONSTRAINT removes
            // that one.
            comparer_.SQLExec()->AddStatement(
                "ALTER DOMAIN " + comparer_.QuoteName(domain->ObjName) + " DROP CONSTRAINT",
                TStatType::stStatement, domain->ObjName, TDbObject::dboDomain,
                TDbOperation::odbAlter);
            // Saved before it is cleared. `dropped_` runs parallel to `users_.Domains`, so entry i
            // belongs to domain i. With the text cleared, the target's domain reads as one without
            // a check, as the script leaves it.
            dropped_.push_back(domain->DomainType->CheckSource);
            domain->DomainType->CheckSource.clear();
        }
        for (TIdxData* index : users_.Indices)
            index->DropFromTarget();
    }

    // Puts back only what belongs to a kind outside the comparison. With coIndex in the set and
    // coCheck not in it, the checks are created here and the indices are left to their own pass.
    void Restore() {
        const TCmpObjSetType set = comparer_.CompareObjects();
        if (!set.Contains(TCmpObjType::coCheck))
            for (TCtrData* ctr : users_.Checks)
                ctr->CreateInTarget();
        for (std::size_t i = 0; i < users_.Domains.size(); ++i) {
            // The test gives the same answer for every domain, so breaking on the first turn skips
            // them all.
            if (set.Contains(TCmpObjType::coDomain))
                break;
            TDmnData* domain = users_.Domains[i];
            // Relies on Release having run: it filled `dropped_`, and this index would otherwise
            // be out of range.
            domain->DomainType->CheckSource = dropped_[i];
            comparer_.SQLExec()->AddStatement(
                "ALTER DOMAIN " + comparer_.QuoteName(domain->ObjName) + " ADD CHECK" + dropped_[i],
                TStatType::stStatement, domain->ObjName, TDbObject::dboDomain,
                TDbOperation::odbAlter);
        }
        if (!set.Contains(TCmpObjType::coIndex))
            for (TIdxData* index : users_.Indices)
                index->CreateInTarget();
    }

  private:
    TCompareContext& comparer_;
    TCheckUsers users_;
    std::vector<std::string> dropped_;
};

// The routines, triggers, computed fields and views that call the function:
// emptied or dropped before it goes; their own passes bring them back. Those
// of a kind the comparison leaves alone get back what the target had once
// the function is declared again. The server keeps bodies trimmed, so an
// empty body is recognised without its outer blanks.
class TUserRelease {
  public:
    // `udf` is the target's function, whose links are followed; `master` only supplies the text of
    // some script comments.
    TUserRelease(TCompareContext& comparer, const TUdfData& master, TUdfData& udf)
        : comparer_(comparer), master_(master), udf_(udf) {}

    void Release() {
        TObjs* target = comparer_.TargetObjs();
        TStatementSink* exec = comparer_.SQLExec();
        for (std::size_t i = 0; i < udf_.UseIn.size(); ++i) {
            TDependObj& link = *udf_.UseIn[i];
            TDbObj* user = link.DependObj;
            if (!user)
                continue;
            // The link's object decides the way. Routines, triggers and table columns are looked
            // up in the target by name first; a computed field or a view is dropped through the
            // linked object itself.
            switch (user->ObjType) {
                case TDbObject::dboProcedure:
                    if (TDbObj* routine = target->FindProcedure(link.LinkedName())) {
                        if (HasBody(routine)) {
                            exec->AddComment(
                                "/* Empty dependent procedure body before Function Alter "
                                "(Drop/Create) */");
                            Empty(routine);
                        }
                        // Switched off even when the body was empty already, since either way this
                        // user no longer calls the function.
                        link.Active = false;
                    }
                    break;
                case TDbObject::dboTrigger:
                    if (TDbObj* trigger = target->FindTrigger(link.LinkedName())) {
                        if (HasBody(trigger)) {
                            exec->AddComment(
                                "/* Empty dependent trigger body before Function Alter "
                                "(Drop/Create) */");
                            Empty(trigger);
                        }
                        link.Active = false;
                    }
                    break;
                case TDbObject::dboTable:
                    // Only a computed column can call the function, so a plain column of the table
                    // is left alone.
                    if (TDbObj* field = target->FindTableField(link.LinkedName(), link.FieldName);
                        field && field->IsComputedField()) {
                        exec->AddComment(
                            "/* Drop Computed field before Function Alter (Drop/Create) */");
                        DropField(field);
                    }
                    break;
                case TDbObject::dboField:
                    if (user->IsComputedField()) {
                        exec->AddComment(master_.CommentText("drop calc-field for UDF alter"));
                        // A field that is not computed may be a column of a view. Its owner's name
                        // is then looked up as a view, and the whole view goes, as a view column
                        // cannot be dropped alone.
                        DropField(user);
                    } else if (TDbObj* view = target->FindView(user->OwnerTableName())) {
                        exec->AddComment(master_.CommentText("drop view (field) for UDF alter"));
                        DropView(view);
                    }
                    break;
                case TDbObject::dboView:
                    exec->AddComment(master_.CommentText("drop view for UDF alter"));
                    DropView(user);
                    break;
                default:
                    break;
            }
        }
    }

    void Restore() {
        const TCmpObjSetType set = comparer_.CompareObjects();
        // Bodies last: a body may read a view, a view only the outputs of an
        // emptied routine.
        if (!set.Contains(TCmpObjType::coTable))
            for (TDbObj* field : fields_)
                field->CreateInTarget();
        if (!set.Contains(TCmpObjType::coView))
            for (TDbObj* view : views_) {
                // DropView marked the view to be made again. It has just been created here, so the
                // mark is taken off, or it would still ask for another creation.
                view->CreateInTarget();
                if (auto* mark = dynamic_cast<TRecreateMark*>(view))
                    mark->SetRecreate(false);
            }
        for (const TEmptied& emptied : emptied_) {
            TDbObj* obj = emptied.Obj;
            const bool routine = obj->ObjType == TDbObject::dboProcedure;
            // The list holds both routines and triggers, so the kind to look up in the set is
            // chosen for each entry.
            if (set.Contains(routine ? TCmpObjType::coProcedure : TCmpObjType::coTrigger))
                continue;
            // The saved source goes back into the object before its ALTER is built, so the object
            // again holds the body the target had.
            obj->Source = emptied.Source;
            comparer_.SQLExec()->AddStatement(
                obj->AlterStatement(), routine ? TStatType::stProcedure : TStatType::stTrigger,
                obj->ObjName, obj->ObjType, TDbOperation::odbAlter);
        }
    }

  private:
    struct TEmptied {
        TDbObj* Obj;
        std::string Source;
    };

    static bool HasBody(const TDbObj* obj) {
        // False for a body that is already empty. A routine met through a second link is then not
        // saved again with the empty body as its source, which Restore would write back.
        return obj->Exists() && TrimText(obj->Source) != TrimText(obj->EmptyBodyText());
    }
    void Empty(TDbObj* obj) {
        // The source is copied before EmptyBody is called; afterwards the object may no longer
        // hold it.
        emptied_.push_back({obj, obj->Source});
        obj->EmptyBody(true);
    }
    void DropField(TDbObj* field) {
        // Exists is asked before the drop, so only a field that was really in the target is
        // remembered for Restore.
        if (field->Exists())
            fields_.push_back(field);
        field->DropFromTarget();
    }
    void DropView(TDbObj* view) {
        // A view linked through two of its columns comes here twice; the second time it is gone
        // and is not listed again.
        if (view->Exists())
            views_.push_back(view);
        view->DropFromTarget();
        if (auto* mark = dynamic_cast<TRecreateMark*>(view))
            mark->SetRecreate(true);
    }

    TCompareContext& comparer_;
    const TUdfData& master_;
    TUdfData& udf_;
    std::vector<TEmptied> emptied_;
    std::vector<TDbObj*> fields_;
    std::vector<TDbObj*> views_;
};

}  // namespace

void DeclareUdfs(TCompareContext& comparer) {
    TPassSection section(comparer, "/* Declare UDF */");
    for (TUdfData* udf : UdfsOf(comparer.MasterObjs())) {
        // A function with a counterpart is left to AlterUdfs.
        if (udf->Counterpart)
            continue;
        section.Begin();
        // One a new domain's check needed is declared already, with its
        // description.
        const bool declared = udf->Exists();
        // Asked for even when the function is declared already; `declared` is read beforehand,
        // because afterwards the two cases could not be told apart.
        udf->CreateInTarget();
        if (!declared && Describes(comparer) && !udf->GetDescription().empty())
            comparer.SQLExec()->AddDescription(udf);
    }
    section.End();
}

void AlterUdfs(TCompareContext& comparer) {
    TPassSection section(comparer, "/* Alter UDF(Drop/Declare) */");
    TObjs* target = comparer.TargetObjs();
    bool wrote = false;
    for (TUdfData* m : UdfsOf(comparer.MasterObjs())) {
        // The pair is found by key name. No match means the target lacks the function, which is
        // the work of DeclareUdfs.
        auto* t = dynamic_cast<TUdfData*>(target->FindUdf(m->KeyName()));
        if (!t)
            continue;
        // The full DECLARE texts are compared, so a change of an argument, the return value,
        // FREE_IT, the entry point or the module counts.
        const bool changed = m->CreateSQL() != t->CreateSQL();
        if (changed) {
            section.Begin();
            wrote = true;
            TUserRelease users(comparer, *m, *t);
            users.Release();
            // The list is built after the other users are released, so a check or index that went
            // with a field or view is no longer in it.
            TCheckRelease checks(comparer, CheckUsersOf(target, *t));
            checks.Release();
            // The drop is written straight to the script; the users have been dealt with above and
            // need no further handling.
            AddFunctionStatement(comparer,
                                 "DROP EXTERNAL FUNCTION " + comparer.QuoteName(t->ObjName),
                                 t->ObjName, TDbOperation::odbDrop);
            AddFunctionStatement(comparer, m->CreateSQL(), m->ObjName, TDbOperation::odbCreate);
            // Both restores must follow the declaration, since what they bring back calls the
            // function again.
            checks.Restore();
            users.Restore();
        }
        // The drop took the description with it: a declared-again function
        // gets its description back even when it did not change.
        const bool describe =
            changed ? !m->GetDescription().empty() : m->GetDescription() != t->GetDescription();
        // A changed function with an empty description needs no statement. An unchanged one whose
        // description went from "A" to empty does, to clear the old text.
        if (Describes(comparer) && describe) {
            comparer.SQLExec()->AddDescription(m);
            wrote = true;
        }
    }
    // `wrote` is also set by a description alone, so the closing line break follows in that case
    // too.
    if (wrote)
        comparer.SQLExec()->AddComment(CRLF);
}

void DropUdfs(TCompareContext& comparer) {
    TPassSection section(comparer, "/* Drop UDF */");
    for (TUdfData* udf : UdfsOf(comparer.TargetObjs())) {
        // One that has already gone with another drop is passed over, so no second DROP is
        // written.
        if (udf->Counterpart || !udf->Exists())
            continue;
        section.Begin();
        // Goes through the object's own drop, not a bare statement as in AlterUdfs, because here
        // no users have been released beforehand.
        udf->DropFromTarget();
    }
    section.End();
}

void RegisterUdfPasses(TPassRegistry& registry) {
    registry.Add("DeclareUdfs", [](TCompareContext& c, int) { DeclareUdfs(c); });
    registry.Add("AlterUdfs", [](TCompareContext& c, int) { AlterUdfs(c); });
    registry.Add("DropUdfs", [](TCompareContext& c, int) { DropUdfs(c); });
}

}  // namespace dbc
