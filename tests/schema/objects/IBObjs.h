#pragma once

#include <memory>

#include "schema/model/Objs.h"
#include "tests/support/ListedObject.h"

namespace kindtests {

// A Firebird 3 container of a dialect 3 WIN1252 database.
inline std::unique_ptr<dbc::TObjs> MakeIBObjs(
    dbc::TIBSQLServerVersionType version = dbc::TIBSQLServerVersionType::st_Firebird_30) {
    auto objs = std::make_unique<dbc::TObjs>();
    objs->SetDatabaseType(dbc::TDatabaseType::dbInterBase);
    objs->IBServerOptions.SQLServerVersion = version;
    objs->IBServerOptions.SQLDialect = 3;
    objs->IBServerOptions.SetDBCharSet("WIN1252");
    return objs;
}

// Adds an object of kind T named `name` to the container and returns it.
template <class T>
T* AddTo(dbc::TObjs& objs, const std::string& name) {
    return testsupport::AddListed<T>(objs, [&](T& obj) { obj.ObjName = name; });
}

}  // namespace kindtests
