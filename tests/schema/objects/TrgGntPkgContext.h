#pragma once

// A small comparer for the trigger, role, grant and package passes: two
// containers matched by key as the comparer matches them, one executor, and
// the script text those statements make for isql.
#include <string>
#include <vector>

#include "schema/execute/SQLExec.h"
#include "schema/execute/Statement.h"
#include "schema/model/Objs.h"
#include "schema/objects/CompareContext.h"

namespace trggntpkg {

using namespace dbc;

// A view as far as the trigger passes look at it (the view kind comes later).
class ViewStub : public TDbObj {
  public:
    ViewStub(TObjs* objs, const std::string& name) : TDbObj(objs) {
        ObjType = TDbObject::dboView;
        ObjName = name;
    }
    TKindList KindList() const override { return TKindList::Views; }
    std::string CreateSQL() const override { return "CREATE VIEW " + ObjName; }
};

// A table, procedure or other object that the grant passes only look up.
class ObjectStub : public TDbObj {
  public:
    ObjectStub(TObjs* objs, TDbObject kind, TKindList list, const std::string& name)
        : TDbObj(objs), list_(list) {
        ObjType = kind;
        ObjName = name;
    }
    TKindList KindList() const override { return list_; }

  private:
    TKindList list_;
};

class TestComparer : public TCompareContext {
  public:
    explicit TestComparer(
        TIBSQLServerVersionType version = TIBSQLServerVersionType::st_Firebird_30) {
        for (TObjs* objs : {&Master, &Target}) {
            objs->SetDatabaseType(TDatabaseType::dbInterBase);
            objs->IBServerOptions.SQLServerVersion = version;
            objs->SQLExec = &Exec;
        }
        Master.SetRole(1);
        Target.SetRole(2);
        Master.CounterpartObjs = &Target;
        Target.CounterpartObjs = &Master;
        IB.SQLServerVersion = version;
        Exec.DatabaseType = TDatabaseType::dbInterBase;
        Exec.OnErrorMessage = [this](TObject*, const std::string& text) { Errors.push_back(text); };
    }

    TObjs Master;
    TObjs Target;
    TSQLExec Exec;
    TIBComparerOptions IB;
    TMSSQLServerOptions MSSQL;
    TMySQLServerOptions MySQL;
    std::vector<TConversionNote> Notes;
    TCmpObjSetType Compare = AllCmpObjTypes();
    std::vector<std::string> Errors;
    std::vector<std::string> Log;

    // Links objects of equal keys, prepares the texts and marks what exists,
    // as the comparer does before its passes.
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

    TObjs* MasterObjs() override { return &Master; }
    TObjs* TargetObjs() override { return &Target; }
    TStatementSink* SQLExec() override { return &Exec; }
    TCmpObjSetType CompareObjects() const override { return Compare; }
    TDatabaseType DatabaseType() const override { return TDatabaseType::dbInterBase; }
    std::string QuoteName(const std::string& name) const override { return Exec.QuoteName(name); }
    void DoLog(const std::string& text) override { Log.push_back(text); }
    void DoError(const std::string& text) override { Errors.push_back(text); }
    TIBComparerOptions& IBServerOptions() override { return IB; }
    TMSSQLServerOptions& MSSQLServerOptions() override { return MSSQL; }
    TMySQLServerOptions& MySQLServerOptions() override { return MySQL; }
    std::vector<TConversionNote>& ConversionNotes() override { return Notes; }

    // Every statement that is no comment, its lines joined by CR LF.
    std::vector<std::string> Statements() const {
        std::vector<std::string> out;
        for (int i = 0; i < Exec.Count(); ++i) {
            const TStatement* st = Exec.Statements(i);
            if (st->StatType != TStatType::stComment)
                out.push_back(Text(*st));
        }
        return out;
    }
    // Every statement, comments included, as (operation, text).
    std::vector<std::pair<TDbOperation, std::string>> All() const {
        std::vector<std::pair<TDbOperation, std::string>> out;
        for (int i = 0; i < Exec.Count(); ++i)
            out.emplace_back(Exec.Statements(i)->Operation, Text(*Exec.Statements(i)));
        return out;
    }

    // The script for isql: each statement with its terminator, trigger,
    // procedure and package statements inside SET TERM.
    std::string IsqlScript() const {
        std::string script;
        for (int i = 0; i < Exec.Count(); ++i) {
            const TStatement& st = *Exec.Statements(i);
            const std::string text = Text(st);
            switch (st.StatType) {
                case TStatType::stComment:
                    script += text + "\r\n";
                    break;
                case TStatType::stTrigger:
                case TStatType::stProcedure:
                case TStatType::stPackage:
                    script += "SET TERM ^ ;\r\n" + text + "\r\n^\r\nSET TERM ; ^\r\n";
                    break;
                default:
                    script += text + st.Terminator;
                    break;
            }
        }
        return script + "COMMIT;\r\n";
    }

  private:
    static std::string Text(const TStatement& st) {
        std::string text;
        for (std::size_t i = 0; i < st.SQL.size(); ++i)
            text += (i ? "\r\n" : "") + st.SQL[i];
        return text;
    }
};

}  // namespace trggntpkg
