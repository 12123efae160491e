#pragma once

#include <string>

namespace dbc {

// Options of an index or constraint; owned by each of them.
struct TIndexOptions {
    std::string IndexMethod;  // written after " USING " in an index definition
};

}  // namespace dbc
