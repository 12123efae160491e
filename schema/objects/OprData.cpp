/*
 * Writes the CREATE and DROP statements of PostgreSQL operators and leaves the comparing to the
 * shared matched-kind passes. Those compare the whole CREATE text, so a change in any clause means
 * a drop and a new create.
 */
#include "schema/objects/OprData.h"

#include "schema/model/Objs.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CompareContext.h"
#include "schema/objects/OtherKindPasses.h"

namespace dbc {

TOprData::TOprData(TObjs* objs) : TDbObj(objs) {
    ObjType = TDbObject::dboOperator;
}

std::string TOprData::ArgumentText() const {
    return "(" + (LeftArg.empty() ? std::string("NONE") : LeftArg) + ", " +
           (RightArg.empty() ? std::string("NONE") : RightArg) + ")";
}

std::string TOprData::KeyName() const {
    // The argument types keep overloads apart: "public.+ (int4, int4)" and "public.+ (NONE, int4)"
    // are different keys.
    return GetSchemaName() + "." + ObjName + " " + ArgumentText();
}

std::string TOprData::SchemaAndName() const {
    return GetSchemaName().empty() ? ObjName : QuoteName(GetSchemaName()) + "." + ObjName;
}

std::string TOprData::CreateSQL() const {
    // PROCEDURE is written first and unconditionally, so each later clause can start with its own
    // comma and an empty one leaves no trace.
    std::string text = "CREATE OPERATOR " + SchemaAndName() + "(" + CRLF +
                       "PROCEDURE = " + QuoteName(OperatorProcedure);
    auto add = [&text](const char* clause, const std::string& value) {
        if (!value.empty())
            text += std::string(",") + CRLF + clause + value;
    };
    add("LEFTARG = ", LeftArg);
    add("RIGHTARG = ", RightArg);
    add("COMMUTATOR = ", Commutator);
    add("NEGATOR = ", Negator);
    add("RESTRICT = ", RestrictProc);
    add("JOIN = ", JoinProc);
    if (Hashes)
        text += std::string(",") + CRLF + "HASHES";
    if (Merges)
        text += std::string(",") + CRLF + "MERGES";
    add("SORT1 = ", Sort1);
    add("SORT2 = ", Sort2);
    add("LTCMP = ", LtCmp);
    add("GTCMP = ", GtCmp);
    return text + ")";
}

std::string TOprData::DropStatement() const {
    // PostgreSQL identifies an operator by its operand types as well, and wants NONE for the
    // missing side.
    return "DROP OPERATOR " + SchemaAndName() + ArgumentText();
}

void RegisterOperatorPasses(TPassRegistry& registry) {
    RegisterMatchedKindPasses(registry, "Operators", TDbObj::TKindList::Operators);
}

}  // namespace dbc
