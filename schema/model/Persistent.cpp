/*
 * Ends the assignment chain: the source is asked to write itself into the target, and by default
 * the target raises the error.
 */
#include "schema/model/Persistent.h"

namespace dbc {

void TPersistent::Assign(const TPersistent& Source) {
    Source.AssignTo(*this);
}

void TPersistent::AssignTo(TPersistent& Dest) const {
    Dest.AssignError(this);
}

void TPersistent::AssignError(const TPersistent* Source) const {
    std::string sourceName = Source ? Source->ClassName() : "nil";
    throw EConvertError("Cannot assign a " + sourceName + " to a " + ClassName());
}

}  // namespace dbc
