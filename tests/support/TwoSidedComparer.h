#pragma once

// The ground of the small comparers the kinds' pass tests use: two
// containers of one server type with their own executor, matched by key as
// the comparer matches them before its passes.
#include <string>
#include <vector>

#include "schema/execute/SQLExec.h"
#include "schema/model/Objs.h"
#include "schema/objects/CompareContext.h"

namespace testsupport {

class TwoSidedComparer : public dbc::TCompareContext {
  public:
    explicit TwoSidedComparer(dbc::TDatabaseType type) : type_(type) {
        for (dbc::TObjs* objs : {&Master, &Target}) {
            objs->SetDatabaseType(type);
            objs->SQLExec = &Exec;
        }
        Master.SetRole(1);
        Target.SetRole(2);
        Master.CounterpartObjs = &Target;
        Target.CounterpartObjs = &Master;
        Exec.DatabaseType = type;
    }

    dbc::TObjs Master;
    dbc::TObjs Target;
    dbc::TSQLExec Exec;
    dbc::TIBComparerOptions IB;
    dbc::TMSSQLServerOptions MSSQL;
    dbc::TMySQLServerOptions MySQL;
    std::vector<dbc::TConversionNote> Notes;
    dbc::TCmpObjSetType Compare = dbc::AllCmpObjTypes();
    std::vector<std::string> Errors;
    std::vector<std::string> Log;

    // Links objects of equal keys, prepares the texts and marks what exists,
    // as the comparer does before its passes.
    void Prepare() {
        using dbc::TCustomObjs;
        for (std::size_t k = 0; k < TCustomObjs::KindListCount; ++k) {
            const auto kind = static_cast<TCustomObjs::TKindList>(k);
            for (dbc::TDbObj* obj : Master.List(kind).Items())
                if (dbc::TDbObj* other = Target.List(kind).Find(obj->KeyName())) {
                    obj->Counterpart = other;
                    other->Counterpart = obj;
                }
        }
        Master.PrepareTexts();
        Target.PrepareTexts();
        for (std::size_t k = 0; k < TCustomObjs::KindListCount; ++k) {
            const auto kind = static_cast<TCustomObjs::TKindList>(k);
            for (dbc::TDbObj* obj : Master.List(kind).Items())
                obj->SetExists(obj->Counterpart != nullptr);
            for (dbc::TDbObj* obj : Target.List(kind).Items())
                obj->SetExists(true);
        }
    }

    dbc::TObjs* MasterObjs() override { return &Master; }
    dbc::TObjs* TargetObjs() override { return &Target; }
    dbc::TStatementSink* SQLExec() override { return &Exec; }
    dbc::TCmpObjSetType CompareObjects() const override { return Compare; }
    dbc::TDatabaseType DatabaseType() const override { return type_; }
    std::string QuoteName(const std::string& name) const override { return Exec.QuoteName(name); }
    void DoLog(const std::string& text) override { Log.push_back(text); }
    void DoError(const std::string& text) override { Errors.push_back(text); }
    dbc::TIBComparerOptions& IBServerOptions() override { return IB; }
    dbc::TMSSQLServerOptions& MSSQLServerOptions() override { return MSSQL; }
    dbc::TMySQLServerOptions& MySQLServerOptions() override { return MySQL; }
    std::vector<dbc::TConversionNote>& ConversionNotes() override { return Notes; }

  private:
    dbc::TDatabaseType type_;
};

}  // namespace testsupport
