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

void TIbParser::ParseCreateTable(bool /*GlobalTemporary*/) {
    const std::string name = NextName();
    SkipStatement(TStatType::stStatement, name, K::dboTable, O::odbCreate);
}

void TIbParser::ParseAlterTable() {
    const std::string name = NextName();
    SkipStatement(TStatType::stStatement, name, K::dboTable, O::odbAlter);
}

void TIbParser::ParseDomain() {
    const std::string name = NextName();
    SkipStatement(TStatType::stStatement, name, K::dboDomain, O::odbCreate);
}

void TIbParser::ParseAlterDomain() {
    const std::string name = NextName();
    SkipStatement(TStatType::stStatement, name, K::dboDomain, O::odbAlter);
}

// Ends on the terminator, which the statement loop expects.
void TIbParser::ParseGenerator() {
    const std::string name = NextName();
    if (TokenKind != tk::Terminator)
        SkipUntil({tk::Terminator});
    ReportStatement(TStatType::stStatement, name, K::dboGenerator, O::odbCreate);
}

void TIbParser::ParseAlterSequence() {
    const std::string name = NextName();
    SkipStatement(TStatType::stStatement, name, K::dboGenerator, O::odbAlter);
}

// Ends on the terminator, which the statement loop expects.
void TIbParser::ParseRole() {
    const std::string name = NextName();
    if (TokenKind != tk::Terminator)
        SkipUntil({tk::Terminator});
    ReportStatement(TStatType::stStatement, name, K::dboRole, O::odbCreate);
}

// On the exception's name.
void TIbParser::ParseException() {
    const std::string name = TokenKind == tk::Ident ? TokenText : std::string();
    SkipStatement(TStatType::stStatement, name, K::dboException, O::odbCreate);
}

void TIbParser::ParseAlterException() {
    const std::string name = NextName();
    SkipStatement(TStatType::stStatement, name, K::dboException, O::odbCreate);
}

// On INDEX, UNIQUE, ASC or DESC: the name follows INDEX.
void TIbParser::ParseCreateIndex() {
    while (TokenKind != kw::INDEX && TokenKind != tk::Terminator && TokenKind != tk::EndOfSource)
        NextToken();
    const std::string name = NextName();
    SkipStatement(TStatType::stStatement, name, K::dboIndex, O::odbCreate);
}

void TIbParser::ParseAlterIndex() {
    const std::string name = NextName();
    SkipStatement(TStatType::stStatement, name, K::dboIndex, O::odbAlter);
}

void TIbParser::ParseView() {
    const std::string name = NextName();
    SkipStatement(TStatType::stStatement, name, K::dboView, O::odbCreate);
}

void TIbParser::ParseProcedure(bool /*Alter*/, bool /*IsFunction*/) {
    const std::string name = NextName();
    const O operation = Objs && Objs->FindProcedure(name) ? O::odbAlter : O::odbCreate;
    SkipStatement(TStatType::stStatement, name, K::dboProcedure, operation);
}

void TIbParser::ParsePackage() {
    NextToken();
    if (IsWord("BODY"))
        NextToken();
    const std::string name = TokenKind == tk::Ident ? TokenText : std::string();
    const O operation = Objs && Objs->FindPackage(name) ? O::odbAlter : O::odbCreate;
    SkipStatement(TStatType::stStatement, name, K::dboPackage, operation);
}

void TIbParser::ParseExecuteBlock() {
    SkipStatement(TStatType::stExecuteBlock, {}, K::dboUnknown, O::odbUnknown);
}

void TIbParser::ParseTrigger(bool Alter) {
    const std::string name = NextName();
    const O operation = Alter && Objs && Objs->FindTrigger(name) ? O::odbAlter : O::odbCreate;
    SkipStatement(TStatType::stStatement, name, K::dboTrigger, operation);
}

// On FUNCTION.
void TIbParser::ParseExternalFunction() {
    const std::string name = NextName();
    SkipStatement(TStatType::stStatement, name, K::dboFunction, O::odbCreate);
}

void TIbParser::SetGeneratorValue(const std::string& /*Name*/, std::int64_t /*Value*/) {}

void TIbParser::AddParsedGrant(TParsedGrant& /*Grant*/) {}

}  // namespace dbc
