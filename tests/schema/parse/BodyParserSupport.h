/*
 * Builds a fixed schema in memory and ties a body parser to it, so that a test can parse one body
 * and look at the result. A test adds an object carrying its body, passes the returned pointer to
 * the parser, then reads the recorded links through Uses and the messages through Errors. The
 * parser looks names up in the same container the helpers fill, so an object must be added before
 * a body that names it is parsed. Messages pile up in the parser across calls until a test clears
 * them.
 */
#pragma once

// A small sales schema whose objects bodies use, and the body parser over
// it: tables ORDERS, CUSTOMERS, ITEMS, view V_OPEN, selectable procedure
// P_CALC, generator G_ORDERS, exception E_NOT_FOUND, index IX_ORD_CUST,
// domain D_MONEY, external function F_ROUND and package PKG_UTIL.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "schema/model/DBStructure.h"
#include "schema/model/DependObj.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/PkgData.h"
#include "schema/objects/TrgData.h"
#include "schema/parse/IbExParser.h"
#include "tests/schema/model/TestKinds.h"

namespace bodytest {

using namespace dbc;
using K = TDbObject;
using L = TDbObj::TKindList;

// Makes these two members callable from the tests; nothing is overridden.
class Parser : public TIbExParser {
  public:
    using TIbExParser::ReadBody;
    using TIbExParser::SetTerminator;
};

class SalesSchema {
  public:
    explicit SalesSchema(
        TIBSQLServerVersionType version = TIBSQLServerVersionType::st_Firebird_30) {
        // Comes first because the helpers below create their objects with this pointer.
        objs = structure.Objs();
        parser.Objs = objs;
        parser.IBServerOptions.SQLServerVersion = version;
        parser.IBServerOptions.SQLDialect = 3;
        // Silences the callback only; the messages are still collected, and Errors() reads them
        // there.
        parser.OnErrorMessage = [](TObject*, const std::string&) {};
        Table("ORDERS", {"ID", "CUSTOMER_ID", "TOTAL", "STATUS"});
        Table("CUSTOMERS", {"ID", "NAME", "CITY"});
        Table("ITEMS", {"ID", "ORDER_ID", "PRICE", "QTY"});
        auto view = std::make_unique<testkinds::View>(objs, "V_OPEN");
        view->AddField("ID");
        view->AddField("TOTAL");
        Add(std::move(view));
        auto calc = std::make_unique<testkinds::Procedure>(objs, "P_CALC");
        calc->AddField("RESULT");
        Add(std::move(calc));
        Simple(K::dboGenerator, L::Generators, "G_ORDERS");
        Simple(K::dboException, L::Exceptions, "E_NOT_FOUND");
        Simple(K::dboIndex, L::Indices, "IX_ORD_CUST");
        Simple(K::dboDomain, L::Domains, "D_MONEY");
        Simple(K::dboFunction, L::UDFs, "F_ROUND");
        auto package = std::make_unique<TPkgData>(objs);
        package->ObjName = "PKG_UTIL";
        package->ObjType = K::dboPackage;
        Add(std::move(package));
    }

    // Passes ownership to the container and answers a plain pointer for further use. The pointer
    // is taken first because obj may be empty after AddObject.
    TDbObj* Add(std::unique_ptr<TDbObj> obj) {
        TDbObj* raw = obj.get();
        objs->AddObject(obj, true);
        return raw;
    }
    void Table(const std::string& name, const std::vector<std::string>& fields) {
        auto table = std::make_unique<testkinds::Table>(objs, name);
        for (const auto& f : fields)
            table->AddField(f);
        Add(std::move(table));
    }
    void Simple(TDbObject kind, L list, const std::string& name) {
        Add(std::make_unique<testkinds::Simple>(objs, kind, list, name, ""));
    }
    // A procedure of the container with that body.
    TDbObj* Procedure(const std::string& name, const std::string& body) {
        return Add(std::make_unique<testkinds::Procedure>(objs, name, body));
    }
    // The table name is what NEW and OLD columns are resolved against.
    TDbObj* Trigger(const std::string& name, const std::string& table, const std::string& body) {
        auto trigger = std::make_unique<TTrgData>(objs);
        trigger->ObjName = name;
        trigger->SetTableName(table);
        trigger->Source = body;
        return Add(std::move(trigger));
    }

    // "relation" or "relation.part" of each object the body of Obj uses.
    static std::set<std::string> Uses(const TDbObj* Obj) {
        // A set hides a link recorded twice; a test that cares must check UseOf.size() as well.
        std::set<std::string> out;
        for (const auto& link : Obj->UseOf) {
            // A column has its relation as owner and gives "ORDERS.ID"; an object without an owner
            // gives just its name.
            const TDbObj* used = link->DependObj;
            out.insert(used->OwnerObj() ? used->OwnerObj()->ObjName + "." + used->ObjName
                                        : used->ObjName);
        }
        return out;
    }
    // Formats errors as "line:column text" and skips messages of other kinds. It does not clear
    // the list.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < parser.Messages.Count(); ++i) {
            const auto& m = parser.Messages.Items(i);
            if (m.Kind == TMsgManager::KindError)
                out.push_back(std::to_string(m.Line) + ":" + std::to_string(m.Column) + " " +
                              m.Text);
        }
        return out;
    }

    // Declared before the parser, so it is destroyed after it; objs and parser.Objs point to what
    // it hands out.
    TDBStructure structure;
    TObjs* objs = nullptr;
    Parser parser;
};

}  // namespace bodytest
