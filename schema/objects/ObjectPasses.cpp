#include "schema/objects/CompareContext.h"
#include "schema/objects/DefData.h"
#include "schema/objects/OpcData.h"
#include "schema/objects/OprData.h"
#include "schema/objects/RulData.h"

namespace dbc {

void RegisterObjectPasses(TPassRegistry& registry) {
    // One line per object kind: Register<Kind>Passes(registry);
    RegisterDefaultPasses(registry);
    RegisterRulePasses(registry);
    RegisterOperatorPasses(registry);
    RegisterOperatorClassPasses(registry);
}

}  // namespace dbc
