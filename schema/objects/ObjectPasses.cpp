#include "schema/objects/CompareContext.h"
#include "schema/objects/GntData.h"
#include "schema/objects/PkgData.h"
#include "schema/objects/RolData.h"
#include "schema/objects/TrgData.h"

namespace dbc {

void RegisterObjectPasses(TPassRegistry& registry) {
    // One line per object kind: Register<Kind>Passes(registry);
    RegisterTriggerPasses(registry);
    RegisterRolePasses(registry);
    RegisterGrantPasses(registry);
    RegisterPackagePasses(registry);
}

}  // namespace dbc
