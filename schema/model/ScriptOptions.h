#pragma once

#include <string>

#include "schema/model/Persistent.h"

namespace dbc {

// Switches of the whole-structure script.
class TScriptOptions : public TAssignable<TScriptOptions> {
  public:
    std::string ClassName() const override { return "TScriptOptions"; }

    bool GenerateScript = true;
    bool Connect = true;     // header: CREATE DATABASE / USE / CONNECT line
    bool SQLDialect = true;  // header: SET SQL DIALECT
    bool DBCharSet = true;   // header: SET NAMES
    bool LocalSQL = false;
    std::string FloatFormat;
    std::string DateFormat;
    std::string TimeFormat;
    std::string DateTimeFormat;

    static void Copy(const TScriptOptions& from, TScriptOptions& to) {
        to.GenerateScript = from.GenerateScript;
        to.Connect = from.Connect;
        to.SQLDialect = from.SQLDialect;
        to.DBCharSet = from.DBCharSet;
        to.LocalSQL = from.LocalSQL;
        to.FloatFormat = from.FloatFormat;
        to.DateFormat = from.DateFormat;
        to.TimeFormat = from.TimeFormat;
        to.DateTimeFormat = from.DateTimeFormat;
    }
};

}  // namespace dbc
