#pragma once

// The real comparer driven pass by pass for the other servers' kinds
// (defaults, rules, operators, operator classes): two structures of one
// server type, the passes taken from its registry by name, and the script
// the statements make.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/ListedObject.h"
#include "tests/support/StatementTexts.h"
#include "tests/support/TwoSidedComparer.h"

namespace otherkinds {

using namespace dbc;

class OtherKindsComparer : public testsupport::TwoSidedComparer {
  public:
    explicit OtherKindsComparer(TDatabaseType type) : TwoSidedComparer(type) {}

    TPassRegistry& Passes = comparer.PassRegistry();

    // Adds an object to one side, set up before it is listed (its key may
    // depend on its fields); the container owns it from then on.
    template <class Kind, class Setup>
    Kind* Add(TObjs& objs, const std::string& name, const std::string& schema, Setup setup) {
        return testsupport::AddListed<Kind>(objs, [&](Kind& obj) {
            obj.SetObjName(name);
            obj.SetSchemaName(schema);
            setup(obj);
        });
    }
    template <class Kind>
    Kind& Add(TObjs& objs, const std::string& name, const std::string& schema = {}) {
        Kind* obj = Add<Kind>(objs, name, schema, [](Kind&) {});
        if (!obj)
            throw std::runtime_error("not listed: " + name);
        return *obj;
    }

    // Runs registered passes in the order given.
    void Run(std::initializer_list<const char*> names) {
        for (const char* name : names)
            ASSERT_TRUE(RunPass(name)) << name;
    }

    // The script that the passes named, run in the order given on the
    // prepared sides, write.
    template <class... Names>
    std::string ScriptOf(Names... names) {
        Prepare();
        Run({names...});
        return Script();
    }

    std::string Script() const { return testsupport::ScriptText(Exec); }
};

// The golden script of tests/schema/objects/golden, compared whole. A
// mismatch leaves the text made beside the build as <name>.actual.
inline void ExpectGolden(const std::string& actual, const std::string& name) {
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/tests/schema/objects/golden/" + name,
                     std::ios::binary);
    ASSERT_TRUE(in) << "no golden file " << name;
    std::ostringstream expected;
    expected << in.rdbuf();
    if (expected.str() != actual) {
        std::ofstream(std::string(QV_BINARY_DIR) + "/" + name + ".actual", std::ios::binary)
            << actual;
        ADD_FAILURE() << "script differs from golden " << name << ":\n" << actual;
    }
}

}  // namespace otherkinds
