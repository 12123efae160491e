/*
 * Gives the extractor tests one list of the bool capability members of TIBDBExtract, so that they
 * can go through the flags in a loop.
 */
#pragma once

// Every capability flag of the live extractor, in declared order.
#include <vector>

#include "schema/extract/IBDBExtract.h"

namespace extracttest {

// The entries are pointers to members, not values, so the list works with any extractor as
// ext.*flag. It is built once, on the first call. A new flag must be added here too, or loops skip
// it.
inline const std::vector<bool dbc::TIBDBExtract::*>& AllCapabilityFlags() {
    using X = dbc::TIBDBExtract;
    static const std::vector<bool X::*> flags = {
        &X::HasRolesTable,           &X::HasFieldPrecision,     &X::HasArgPrecision,
        &X::HasGeneratorDescription, &X::HasRoleDescription,    &X::HasRoleSystemFlag,
        &X::HasRelationType,         &X::HasUpdateRule,         &X::HasDeleteRule,
        &X::HasParamMechanism,       &X::HasParamDefaultSource, &X::HasParamCollation,
        &X::HasParamNullFlag,        &X::HasIdentityGenerator,  &X::HasIdentityType,
        &X::HasParamRelationName,    &X::HasGeneratorIncrement, &X::HasFunctionSource,
        &X::HasArgumentName,         &X::HasArgDescription,     &X::HasPackagesTable,
        &X::HasPackageName};
    return flags;
}

}  // namespace extracttest
