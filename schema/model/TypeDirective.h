#pragma once

#include <string>

namespace dbc {

// Directives of an Oracle object type, owned by every domain.
struct TTypeDirective {
    bool NotInstantiable = false;
    bool NotFinal = false;
    bool Final = false;
    bool Instantiable = false;
    bool Overriding = false;
};

// "OVERRIDING ", "NOT INSTANTIABLE ", "NOT FINAL", "INSTANTIABLE ", "FINAL "
// for the flags that are set, in this order.
std::string TypeDirectiveText(const TTypeDirective& directive);

}  // namespace dbc
