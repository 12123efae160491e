/*
 * Creates schema objects with the few properties that the tests need and returns pointers to them,
 * so that a test can add parameters, columns or defaults. Objects are put into the given TObjs by
 * AddTo; links between them are recorded separately by Uses, after both ends exist.
 */
#pragma once

// Builders of routines, views and tables for the routine and view tests.
#include <memory>
#include <string>

#include "schema/model/Objs.h"
#include "schema/objects/PrcData.h"
#include "schema/objects/TblData.h"
#include "schema/objects/TrgData.h"
#include "schema/objects/ViwData.h"
#include "tests/schema/objects/IBObjs.h"

namespace routinetests {

using kindtests::AddTo;

// Returns its argument, so that a type can be set in the same expression that adds the column. The
// length is overwritten too, with 0 unless one is given.
inline dbc::TFldData* Typed(dbc::TFldData* column, std::uint8_t type, int length = 0) {
    column->DataType = type;
    column->CharLength = length;
    return column;
}

// Functions and procedures share one class and differ by IsFunction. Parameters are added by the
// caller afterwards.
inline dbc::TPrcData* Routine(dbc::TObjs& objs, const std::string& name, const std::string& body,
                              bool function = false) {
    dbc::TPrcData* routine = AddTo<dbc::TPrcData>(objs, name);
    routine->Source = body;
    routine->IsFunction = function;
    return routine;
}

inline dbc::TViwData* View(dbc::TObjs& objs, const std::string& name, const std::string& select) {
    dbc::TViwData* view = AddTo<dbc::TViwData>(objs, name);
    view->Source = select;
    return view;
}

// A table of integer columns.
inline dbc::TTblData* Table(dbc::TObjs& objs, const std::string& name,
                            std::initializer_list<const char*> columns) {
    dbc::TTblData* table = AddTo<dbc::TTblData>(objs, name);
    for (const char* column : columns)
        Typed(table->AddField(column), dbc::dtInteger);
    return table;
}

// The type is the server's numeric code for time and event, for example 1 for BEFORE INSERT.
inline dbc::TTrgData* Trigger(dbc::TObjs& objs, const std::string& name, const std::string& table,
                              std::int64_t type, const std::string& body) {
    dbc::TTrgData* trigger = AddTo<dbc::TTrgData>(objs, name);
    trigger->SetTableName(table);
    trigger->TriggerType = type;
    trigger->Source = body;
    return trigger;
}

// `user` uses `used`, as the body parser records it.
inline void Uses(dbc::TDbObj* user, dbc::TDbObj* used) {
    // The pair is stored in the container of the user, so `user` must already belong to one.
    user->Objs->AddDependencyPair(user, used, {}, 0, 0);
}

}  // namespace routinetests
