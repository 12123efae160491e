#pragma once

// The master of the benchmarks of the database step: the generated script
// edited the same way on every run, so that it changes about 5 % of the
// objects of the database loaded from the generated script.

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/FivePercentMaster.h"

namespace bench {

struct MasterEdits {
    int columns = 0, procedures = 0, triggers = 0, tables = 0, views = 0;
};

// Writes the master made from the generated script and tells what it edits.
inline MasterEdits WriteMaster(const std::string& generated, const std::string& master) {
    std::ifstream in(generated, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const testsupport::FivePercentMaster m = testsupport::MakeFivePercentMaster(text.str());
    std::ofstream(master, std::ios::binary) << m.text;
    return {m.columns, m.procedures, m.triggers, m.tables, m.views};
}

}  // namespace bench
