#include "schema/objects/CompareContext.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/DmnData.h"
#include "schema/objects/EvtData.h"
#include "schema/objects/ExcData.h"
#include "schema/objects/GnrData.h"
#include "schema/objects/IdxData.h"
#include "schema/objects/TblData.h"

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
}

}  // namespace dbc
