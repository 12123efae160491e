#pragma once

// External functions of the server's own UDF library and a table, a domain
// and an index that call one of them, for the texts' and passes' tests.
#include <memory>
#include <string>

#include "schema/objects/CtrData.h"
#include "schema/objects/DmnData.h"
#include "schema/objects/IdxData.h"
#include "schema/objects/PrcData.h"
#include "schema/objects/TblData.h"
#include "schema/objects/TrgData.h"
#include "schema/objects/UdfData.h"
#include "schema/objects/ViwData.h"
#include "tests/schema/objects/IBObjs.h"

namespace udftests {

using kindtests::AddTo;

inline dbc::TFldData* Arg(dbc::TUdfData& udf, std::uint8_t type, int length = 0) {
    dbc::TFldData* arg = udf.AddParam();
    arg->DataType = type;
    arg->CharLength = length;
    arg->Length = length;
    return arg;
}

inline dbc::TUdfData* AddUdf(dbc::TObjs& objs, const std::string& name, const std::string& entry) {
    dbc::TUdfData* udf = AddTo<dbc::TUdfData>(objs, name);
    udf->EntryPoint = entry;
    udf->ModuleName = "ib_udf";
    return udf;
}

// F_DIV(INTEGER, INTEGER); the target's older declaration returns INTEGER.
inline dbc::TUdfData* AddDiv(dbc::TObjs& objs, bool master) {
    dbc::TUdfData* udf = AddUdf(objs, "F_DIV", "IB_UDF_div");
    Arg(*udf, dbc::dtInteger);
    Arg(*udf, dbc::dtInteger);
    udf->ReturnValue->DataType = master ? dbc::dtDoublePrecision : dbc::dtInteger;
    udf->ReturnValue->ByValue = true;
    udf->SetDescription("integer division");
    return udf;
}

inline void AddCheck(dbc::TObjs& objs, const std::string& name, const std::string& source) {
    auto ctr = std::make_unique<dbc::TCtrData>(&objs);
    ctr->ObjName = name;
    ctr->SetConstraintType(3);
    ctr->SetTableName("ITEMS");
    ctr->Source = source;
    std::unique_ptr<dbc::TDbObj> obj = std::move(ctr);
    objs.AddObject(obj, true);
}

// A table whose CHECK constraint, expression index and trigger call F_DIV,
// a domain whose check calls it, a check that only quotes its name, and a
// procedure and a view that call it.
inline void AddDivUsers(dbc::TObjs& objs) {
    dbc::TDmnData* half = AddTo<dbc::TDmnData>(objs, "D_HALF");
    half->DomainType->DataType = dbc::dtInteger;
    half->DomainType->CheckSource = " (F_DIV(VALUE, 2) >= 0)";

    dbc::TTblData* items = AddTo<dbc::TTblData>(objs, "ITEMS");
    items->AddField("ID")->DataType = dbc::dtInteger;
    items->AddField("QTY")->DataType = dbc::dtInteger;
    dbc::TFldData* note = items->AddField("NOTE");
    note->DataType = dbc::dtVarChar;
    note->CharLength = note->Length = 20;
    dbc::TFldData* halfField = items->AddField("HALF");
    halfField->DataType = dbc::dtDomain;
    halfField->DomainName = "D_HALF";

    AddCheck(objs, "CK_ITEMS_QTY", " (f_div(QTY, 2) >= 0)");
    AddCheck(objs, "CK_ITEMS_NOTE", " (NOTE <> 'F_DIV' /* F_DIV */)");

    dbc::TIdxData* index = AddTo<dbc::TIdxData>(objs, "IX_ITEMS_HALF");
    index->TableName = "ITEMS";
    index->Source = " (F_DIV(QTY, 2))";

    auto trigger = std::make_unique<dbc::TTrgData>(&objs);
    dbc::TTrgData* raw = trigger.get();
    raw->ObjName = "ITEMS_BI";
    raw->SetTableName("ITEMS");
    raw->TriggerType = 1;
    raw->Source = "AS\r\nBEGIN\r\n  NEW.HALF = F_DIV(NEW.QTY, 2);\r\nEND";
    std::unique_ptr<dbc::TDbObj> obj = std::move(trigger);
    objs.AddObject(obj, true);
    objs.LinkDependency(raw, objs.FindUdf("F_DIV"), {}, 0, 0);

    dbc::TPrcData* routine = AddTo<dbc::TPrcData>(objs, "P_HALF");
    routine->AddInputParam("X")->DataType = dbc::dtInteger;
    routine->AddOutputParam("H")->DataType = dbc::dtDoublePrecision;
    routine->Source = "BEGIN\r\n  H = F_DIV(X, 2);\r\n  SUSPEND;\r\nEND";
    objs.LinkDependency(routine, objs.FindUdf("F_DIV"), {}, 0, 0);

    // The body parser links the view column that calls the function.
    dbc::TViwData* view = AddTo<dbc::TViwData>(objs, "V_HALF");
    view->AddColumn("ID");
    dbc::TFldData* column = view->AddColumn("H");
    view->Source = "SELECT ID, F_DIV(QTY, 2) FROM ITEMS";
    objs.LinkDependency(view, objs.FindTable("ITEMS"), {}, 0, 0);
    objs.LinkDependency(column, objs.FindUdf("F_DIV"), {}, 0, 0);
}

}  // namespace udftests
