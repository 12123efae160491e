// The statements of object kinds that the library does not hold yet. Each
// reads its statement up to the terminator and reports it with the object's
// name, so that scripts holding them pass through the statement loop and
// the executor still receives every statement. The statement parsers of the
// kinds replace these one by one.
#include "schema/model/Objs.h"
#include "schema/parse/IbParser.h"
#include "schema/parse/IbSymbols.h"

namespace dbc {

namespace {

using K = TDbObject;
using O = TDbOperation;

}  // namespace

void TIbParser::ParseView() {
    const std::string name = NextName();
    SkipStatement(TStatType::stStatement, name, K::dboView, O::odbCreate);
}

void TIbParser::ParseProcedure(bool /*Alter*/, bool /*IsFunction*/) {
    const std::string name = NextName();
    const O operation = Objs && Objs->FindProcedure(name) ? O::odbAlter : O::odbCreate;
    SkipStatement(TStatType::stStatement, name, K::dboProcedure, operation);
}

void TIbParser::ParseExecuteBlock() {
    SkipStatement(TStatType::stExecuteBlock, {}, K::dboUnknown, O::odbUnknown);
}

// On FUNCTION.
void TIbParser::ParseExternalFunction() {
    const std::string name = NextName();
    SkipStatement(TStatType::stStatement, name, K::dboFunction, O::odbCreate);
}

}  // namespace dbc
