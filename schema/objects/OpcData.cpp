/*
 * Writes the CREATE and DROP statements of PostgreSQL operator classes. Operator and
 * support-function entries each render themselves through Text, and CreateSQL joins them with the
 * storage type into one list. The shared matched-kind passes compare that text, so a change in the
 * order of entries also leads to a drop and a new create.
 */
#include "schema/objects/OpcData.h"

#include "schema/model/Objs.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CompareContext.h"
#include "schema/objects/OtherKindPasses.h"

namespace dbc {

namespace {

std::string OrNone(const std::string& type) {
    return type.empty() ? std::string("NONE") : type;
}

}  // namespace

std::string TOpcOprData::Text() const {
    std::string text = "OPERATOR " + std::to_string(StrategyNumber) + " " + OperatorName;
    // One known type is enough to write the pair: "int4" on the left alone gives "(int4, NONE)".
    // With neither, the parentheses are left out.
    if (!LeftType.empty() || !RightType.empty())
        text += " (" + OrNone(LeftType) + ", " + OrNone(RightType) + ")";
    return text;
}

std::string TOpcFncData::Text() const {
    std::string args;
    for (const std::string& type : ArgTypes)
        args += (args.empty() ? "" : ", ") + type;
    // Without an owning class there is no quoting rule at hand, and the name is written as it is.
    const std::string name = OperatorClass ? OperatorClass->QuoteName(FunctionName) : FunctionName;
    return "FUNCTION " + std::to_string(SupportNumber) + " " + name + "(" + args + ")";
}

TOpcData::TOpcData(TObjs* objs) : TDbObj(objs) {
    ObjType = TDbObject::dboOperatorClass;
}

TOpcFncData& TOpcData::AddFunctionEntry() {
    FunctionEntries.push_back(std::make_unique<TOpcFncData>());
    // Text needs this back pointer to quote the function name; an entry pushed into the vector
    // directly would lack it.
    FunctionEntries.back()->OperatorClass = this;
    return *FunctionEntries.back();
}

std::string TOpcData::KeyName() const {
    // PostgreSQL allows the same class name once per index method, so the method is part of the
    // key, as in "my_ops(btree)".
    return ObjName + "(" + IndexMethod + ")";
}

// Without a schema the name stands alone rather than behind a bare ".".
std::string TOpcData::SchemaAndName() const {
    return QuotedQualifiedName(*this, GetSchemaName(), ObjName);
}

std::string TOpcData::CreateSQL() const {
    std::string text = "CREATE OPERATOR CLASS " + SchemaAndName();
    if (IsDefault)
        text += " DEFAULT";
    text += " FOR TYPE " + QuoteName(ForType) + " USING " + IndexMethod + " AS" + CRLF;
    std::vector<std::string> entries;
    for (const auto& entry : OperatorEntries)
        entries.push_back(entry->Text());
    for (const auto& entry : FunctionEntries)
        entries.push_back(entry->Text());
    if (!StorageType.empty())
        entries.push_back("STORAGE " + StorageType);
    // Gathering the entries first lets the comma depend on position alone: three entries get two
    // commas, whichever kinds they are.
    for (std::size_t i = 0; i < entries.size(); ++i)
        text += entries[i] + (i + 1 < entries.size() ? std::string(",") + CRLF : std::string());
    return text;
}

std::string TOpcData::DropStatement() const {
    return "DROP OPERATOR CLASS " + SchemaAndName() + " USING " + IndexMethod;
}

void RegisterOperatorClassPasses(TPassRegistry& registry) {
    RegisterMatchedKindPasses(registry, "OperatorClasses", TDbObj::TKindList::OperatorClasses);
}

}  // namespace dbc
