/*
 * Provides name quoting and the generic create, alter and drop passes for kinds that need no
 * special handling. The passes rely on Counterpart having been set beforehand, and on CreateSQL as
 * the only measure of difference.
 */
#include "schema/objects/OtherKindPasses.h"

#include "schema/model/ObjList.h"
#include "schema/model/Objs.h"

namespace dbc {

std::string BracketName(const TDbObj& obj, const std::string& name) {
    if (name.find('\0') != std::string::npos)
        return obj.QuoteName(name);
    std::string text = "[";
    for (char c : name) {
        // Doubling keeps the bracket from ending the name early: "a]b" becomes "[a]]b]".
        if (c == ']')
            text += ']';
        text += c;
    }
    return text + "]";
}

std::string QuotedQualifiedName(const TDbObj& obj, const std::string& schema,
                                const std::string& name) {
    if (schema.empty())
        return obj.QuoteName(name);
    return obj.QuoteName(schema) + "." + obj.QuoteName(name);
}

void CreateMatchedKind(TObjList& master) {
    for (TDbObj* obj : master.Items())
        if (!obj->Counterpart && !obj->Exists())
            obj->CreateInTarget();
}

void AlterMatchedKind(TObjList& master) {
    for (TDbObj* obj : master.Items()) {
        if (!obj->Counterpart || obj->CreateSQL() == obj->Counterpart->CreateSQL())
            continue;
        // The old object has to go first, since the new one may bear the same name.
        obj->Counterpart->DropFromTarget();
        obj->CreateInTarget();
    }
}

void DropMatchedKind(TObjList& target) {
    for (TDbObj* obj : target.Items())
        if (!obj->Counterpart && obj->Exists())
            obj->DropFromTarget();
}

void RegisterMatchedKindPasses(TPassRegistry& registry, const std::string& plural,
                               TDbObj::TKindList kind) {
    // The kind is captured by value because the callback outlives this call; the list itself is
    // fetched from the context on each run.
    registry.Add("Create" + plural, [kind](TCompareContext& c, int) {
        CreateMatchedKind(c.MasterObjs()->List(kind));
    });
    registry.Add("Alter" + plural,
                 [kind](TCompareContext& c, int) { AlterMatchedKind(c.MasterObjs()->List(kind)); });
    registry.Add("Drop" + plural,
                 [kind](TCompareContext& c, int) { DropMatchedKind(c.TargetObjs()->List(kind)); });
}

}  // namespace dbc
