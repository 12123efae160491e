/*
 * Collects the comparison passes of the object kinds into one registry by calling a registration
 * function per kind. The functions for indexes, operators, operator classes and publications only
 * add named callbacks, which do their work later, when they are called with a compare context. A
 * new kind needs both its include and its call here.
 */
#include "schema/objects/CnvData.h"
#include "schema/objects/CollationData.h"
#include "schema/objects/CompareContext.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/DefData.h"
#include "schema/objects/DmnData.h"
#include "schema/objects/EvtData.h"
#include "schema/objects/ExcData.h"
#include "schema/objects/GnrData.h"
#include "schema/objects/GntData.h"
#include "schema/objects/IdxData.h"
#include "schema/objects/OpcData.h"
#include "schema/objects/OprData.h"
#include "schema/objects/PblData.h"
#include "schema/objects/PkgData.h"
#include "schema/objects/PrcData.h"
#include "schema/objects/RolData.h"
#include "schema/objects/RulData.h"
#include "schema/objects/SchData.h"
#include "schema/objects/TblData.h"
#include "schema/objects/TrgData.h"
#include "schema/objects/UdfData.h"
#include "schema/objects/ViwData.h"

namespace dbc {

void RegisterObjectPasses(TPassRegistry& registry) {
    // One line per object kind: Register<Kind>Passes(registry);
    RegisterDomainPasses(registry);
    RegisterTablePasses(registry);
    RegisterGeneratorPasses(registry);
    RegisterExceptionPasses(registry);
    RegisterEventPasses(registry);
    RegisterIndexPasses(registry);
    RegisterConstraintPasses(registry);
    RegisterTriggerPasses(registry);
    RegisterRolePasses(registry);
    RegisterGrantPasses(registry);
    RegisterPackagePasses(registry);
    RegisterDefaultPasses(registry);
    RegisterRulePasses(registry);
    // Operators and operator classes have no pass code of their own; both go through
    // RegisterMatchedKindPasses, which derives the pass names from a plural.
    RegisterOperatorPasses(registry);
    RegisterOperatorClassPasses(registry);
    RegisterUdfPasses(registry);
    RegisterViewPasses(registry);
    RegisterProcedurePasses(registry);
    RegisterSchemaPasses(registry);
    // Publications share the generic drop and alter but use their own create.
    RegisterPublicationPasses(registry);
    RegisterConversionPasses(registry);
    RegisterCollationPasses(registry);
}

}  // namespace dbc
