#include "schema/objects/CompareContext.h"

namespace dbc {

void RegisterObjectPasses(TPassRegistry& registry) {
    // One line per object kind: Register<Kind>Passes(registry);
    (void)registry;
}

}  // namespace dbc
