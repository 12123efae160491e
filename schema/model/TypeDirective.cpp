/*
 * Builds the directive words of an Oracle object type from its flags, testing each flag on its
 * own, so contradictory flags are both written.
 */
#include "schema/model/TypeDirective.h"

namespace dbc {

std::string TypeDirectiveText(const TTypeDirective& directive) {
    std::string text;
    if (directive.Overriding)
        text += "OVERRIDING ";
    if (directive.NotInstantiable)
        text += "NOT INSTANTIABLE ";
    if (directive.NotFinal)
        text += "NOT FINAL";
    if (directive.Instantiable)
        text += "INSTANTIABLE ";
    if (directive.Final)
        text += "FINAL ";
    return text;
}

}  // namespace dbc
