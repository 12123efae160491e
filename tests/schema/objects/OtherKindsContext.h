#pragma once

// A small comparer for the passes of the other servers' kinds (defaults,
// rules, operators, operator classes): two containers of one server type
// matched by key as the comparer matches them, one executor, the passes
// taken from the registry by name, and the script the statements make.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "schema/execute/SQLExec.h"
#include "schema/execute/Statement.h"
#include "schema/model/Objs.h"
#include "schema/objects/CompareContext.h"

namespace otherkinds {

using namespace dbc;

class OtherKindsComparer : public TCompareContext {
  public:
    explicit OtherKindsComparer(TDatabaseType type) : type_(type) {
        for (TObjs* objs : {&Master, &Target}) {
            objs->SetDatabaseType(type);
            objs->SQLExec = &Exec;
        }
        Master.SetRole(1);
        Target.SetRole(2);
        Master.CounterpartObjs = &Target;
        Target.CounterpartObjs = &Master;
        Exec.DatabaseType = type;
        RegisterObjectPasses(Passes);
    }

    TObjs Master;
    TObjs Target;
    TSQLExec Exec;
    TPassRegistry Passes;
    TIBComparerOptions IB;
    TMSSQLServerOptions MSSQL;
    TMySQLServerOptions MySQL;
    std::vector<TConversionNote> Notes;
    std::vector<std::string> Errors;
    std::vector<std::string> Log;

    // Adds an object to one side, set up before it is listed (its key may
    // depend on its fields); the container owns it from then on.
    template <class Kind, class Setup>
    Kind* Add(TObjs& objs, const std::string& name, const std::string& schema, Setup setup) {
        auto obj = std::make_unique<Kind>(&objs);
        Kind* ref = obj.get();
        ref->SetObjName(name);
        ref->SetSchemaName(schema);
        setup(*ref);
        std::unique_ptr<TDbObj> base = std::move(obj);
        const bool listed = objs.AddObject(base, true);
        EXPECT_TRUE(listed) << name;
        return listed ? ref : nullptr;
    }
    template <class Kind>
    Kind& Add(TObjs& objs, const std::string& name, const std::string& schema = {}) {
        Kind* obj = Add<Kind>(objs, name, schema, [](Kind&) {});
        if (!obj)
            throw std::runtime_error("not listed: " + name);
        return *obj;
    }

    // Links objects of equal keys and marks what exists, as the comparer
    // does before its passes.
    void Prepare() {
        for (std::size_t k = 0; k < TCustomObjs::KindListCount; ++k) {
            const auto kind = static_cast<TCustomObjs::TKindList>(k);
            for (TDbObj* obj : Master.List(kind).Items())
                if (TDbObj* other = Target.List(kind).Find(obj->KeyName())) {
                    obj->Counterpart = other;
                    other->Counterpart = obj;
                }
        }
        Master.PrepareTexts();
        Target.PrepareTexts();
        for (std::size_t k = 0; k < TCustomObjs::KindListCount; ++k) {
            const auto kind = static_cast<TCustomObjs::TKindList>(k);
            for (TDbObj* obj : Master.List(kind).Items())
                obj->SetExists(obj->Counterpart != nullptr);
            for (TDbObj* obj : Target.List(kind).Items())
                obj->SetExists(true);
        }
    }

    // Runs registered passes in the order given.
    void Run(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const TComparePass* pass = Passes.Find(name);
            ASSERT_NE(pass, nullptr) << name;
            (*pass)(*this, 0);
        }
    }

    // Each statement's lines joined by CR LF, then its terminator (a comment
    // has none and ends its line).
    std::string Script() const {
        std::string text;
        for (int i = 0; i < Exec.Count(); ++i) {
            const TStatement& st = *Exec.Statements(i);
            for (std::size_t l = 0; l < st.SQL.size(); ++l)
                text += (l ? "\r\n" : "") + st.SQL[l];
            text += st.Terminator.empty() ? std::string("\r\n") : st.Terminator;
        }
        return text;
    }

    TObjs* MasterObjs() override { return &Master; }
    TObjs* TargetObjs() override { return &Target; }
    TStatementSink* SQLExec() override { return &Exec; }
    TCmpObjSetType CompareObjects() const override { return AllCmpObjTypes(); }
    TDatabaseType DatabaseType() const override { return type_; }
    std::string QuoteName(const std::string& name) const override { return Exec.QuoteName(name); }
    void DoLog(const std::string& text) override { Log.push_back(text); }
    void DoError(const std::string& text) override { Errors.push_back(text); }
    TIBComparerOptions& IBServerOptions() override { return IB; }
    TMSSQLServerOptions& MSSQLServerOptions() override { return MSSQL; }
    TMySQLServerOptions& MySQLServerOptions() override { return MySQL; }
    std::vector<TConversionNote>& ConversionNotes() override { return Notes; }

  private:
    TDatabaseType type_;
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
