#include "schema/objects/OtherKindPasses.h"

#include "schema/model/ObjList.h"

namespace dbc {

std::string BracketName(const TDbObj& obj, const std::string& name) {
    if (name.find('\0') != std::string::npos)
        return obj.QuoteName(name);
    std::string text = "[";
    for (char c : name) {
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
        obj->Counterpart->DropFromTarget();
        obj->CreateInTarget();
    }
}

void DropMatchedKind(TObjList& target) {
    for (TDbObj* obj : target.Items())
        if (!obj->Counterpart && obj->Exists())
            obj->DropFromTarget();
}

}  // namespace dbc
