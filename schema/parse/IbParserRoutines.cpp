// Views, procedures and PSQL functions at header level, EXECUTE BLOCK and
// external functions. Bodies and queries go to ReadBody.
#include "schema/model/Objs.h"
#include "schema/objects/PkgData.h"
#include "schema/objects/PrcData.h"
#include "schema/objects/UdfData.h"
#include "schema/objects/ViwData.h"
#include "schema/parse/IbParser.h"
#include "schema/parse/IbSymbols.h"

namespace dbc {

namespace {

using K = TDbObject;
using O = TDbOperation;

}  // namespace

void TIbParser::ParseView() {
    ExpectAndNext(kw::VIEW);
    // The name is copied while its token is current; the identifier check comes afterwards and
    // moves on in the same call.
    const std::string name = TokenText;
    auto view = std::make_unique<TViwData>(Objs);
    view->ObjName = name;
    ExpectAndNext(tk::Ident);
    if (TokenKind == tk::LParen) {
        std::vector<std::string> columns;
        ReadNameList(columns);
        for (const std::string& column : columns)
            view->AddColumn(column);
    }
    DoLog("View: " + name);
    ReadBody(view.get(), -1);
    ReportStatement(TStatType::stStatement, name, K::dboView, O::odbCreate);
    ExpectAndNext(tk::Terminator);
    TDbObj* existing = nullptr;
    // The view is read completely into an object of its own before the list is consulted, so a
    // listed view keeps its old columns and source until the new ones are there.
    if (!CheckDuplicate(K::dboView, name, existing))
        return;
    if (auto* listed = dynamic_cast<TViwData*>(existing)) {
        // RECREATE and CREATE OR ALTER: the later statement wins.
        listed->Columns = std::move(view->Columns);
        // The columns come from view, which is destroyed on return, so their owner must be set to
        // the object that now holds them.
        for (const auto& column : listed->Columns)
            column->Owner = listed;
        listed->Source = view->Source;
        return;
    }
    AcceptParsedObject(std::move(view));
}

// Appends to the lists of Procedure, so a routine that is read again must have them emptied first.
// IsFunction must be set before the call, as it decides how RETURNS is read.
void TIbParser::ReadParameters(TPrcData* Procedure) {
    auto readList = [&](std::vector<std::unique_ptr<TFldData>>& list) {
        Expect(tk::LParen);
        NextToken();
        // An empty pair of parentheses skips the loop and leaves an empty list.
        while (TokenKind == tk::Ident || TokenKind == tk::String) {
            std::unique_ptr<TFldData> param = ParseColumn(nullptr);
            param->ObjType = K::dboParam;
            param->TableName = Procedure->ObjName;
            param->Owner = Procedure;
            // Taken before the push, so the ordinals start at 0 in each list.
            param->Ordinal = static_cast<int>(list.size());
            list.push_back(std::move(param));
            if (TokenKind != tk::Comma)
                break;
            NextToken();
        }
        ExpectAndNext(tk::RParen);
    };
    if (TokenKind == tk::LParen)
        readList(Procedure->InputParams);
    if (TokenKind != kw::RETURNS)
        return;
    NextToken();
    // A function has one result without a name, kept as an entry of OutputParams; a procedure has
    // a list of named ones in parentheses.
    if (Procedure->IsFunction) {
        auto result = std::make_unique<TFldData>(Objs);
        result->ObjType = K::dboParam;
        result->TableName = Procedure->ObjName;
        result->Owner = Procedure;
        ParseDataType(result.get(), nullptr);
        if (result->DataType == dtUnknown)
            Error("Missing data type of the result of " + NameText(Procedure->ObjName));
        Procedure->OutputParams.push_back(std::move(result));
        // Assigned in both cases, so that a function declared again without the word loses the
        // flag.
        Procedure->Deterministic = IsWord("DETERMINISTIC");
        if (Procedure->Deterministic)
            NextToken();
    } else {
        readList(Procedure->OutputParams);
    }
}

// Reads a routine of the script, or a member when Package is set. Members are not checked against
// the script's routines, so a package may hold one with the same name as a standalone procedure.
void TIbParser::ParseProcedure(bool /*Alter*/, bool IsFunction, TPkgData* Package) {
    Expect(IsFunction ? kw::FUNCTION : kw::PROCEDURE);
    NextAndExpect(tk::Ident);
    const std::string name = TokenText;
    TPrcData* procedure = nullptr;
    std::unique_ptr<TPrcData> made;
    bool take = true;
    if (!Package) {
        TDbObj* existing = nullptr;
        take = CheckDuplicate(K::dboProcedure, name, existing);
        procedure = dynamic_cast<TPrcData*>(existing);
    }
    // A listed routine is reused, with its old source removed so that none of it survives if no
    // new body is read.
    if (procedure) {
        procedure->Source.clear();
    } else {
        made = std::make_unique<TPrcData>(Objs);
        made->ObjName = name;
        procedure = made.get();
    }
    const O operation = made ? O::odbCreate : O::odbAlter;
    procedure->IsFunction = IsFunction;
    DoLog((IsFunction ? "Function: " : "Procedure: ") + name);
    NextToken();
    // The old parameters are set aside until the new ones are read, because their descriptions are
    // carried over below.
    std::vector<std::unique_ptr<TFldData>> oldInputs = std::move(procedure->InputParams);
    std::vector<std::unique_ptr<TFldData>> oldOutputs = std::move(procedure->OutputParams);
    procedure->InputParams.clear();
    procedure->OutputParams.clear();
    ReadParameters(procedure);
    const bool declaredOnly = Package && !Package->ParsingBody;
    // A member in a package header is a bare declaration. Elsewhere a semicolon right after the
    // parameters also means that no body follows.
    if (!declaredOnly && TokenKind != tk::Semicolon) {
        if (TokenKind != kw::AS)
            Expect(kw::AS);
        ReadBody(procedure, -1);
    }
    // A parameter declared again keeps its description.
    auto keepDescriptions = [](const std::vector<std::unique_ptr<TFldData>>& before,
                               std::vector<std::unique_ptr<TFldData>>& after) {
        // Parameters are matched by name, so a description follows its parameter to a new
        // position. The unnamed result of a function is left out by the test for an empty name.
        for (const auto& old : before)
            for (auto& param : after)
                if (!old->ObjName.empty() && param->ObjName == old->ObjName)
                    param->SetDescription(old->GetDescription());
    };
    keepDescriptions(oldInputs, procedure->InputParams);
    keepDescriptions(oldOutputs, procedure->OutputParams);
    ReportStatement(TStatType::stStatement, name, K::dboProcedure, operation);
    if (made) {
        // Ownership of a member goes to packageMembers_ and not to the object list.
        if (Package)
            packageMembers_.push_back(std::move(made));
        else if (take)
            AcceptParsedObject(std::move(made));
    }
    // A member may end on a semicolon and a whole statement on the terminator; both are optional,
    // so the method serves either caller.
    if (TokenKind == tk::Semicolon)
        NextToken();
    if (TokenKind == tk::Terminator)
        NextToken();
}

// The block is parsed into a local object that is discarded on return: it defines nothing to keep,
// and the statement is passed on through the report alone.
void TIbParser::ParseExecuteBlock() {
    ExpectWord("BLOCK");
    NextToken();
    TPrcData block(Objs);
    ReadParameters(&block);
    ReadBody(&block, -1);
    ReportStatement(TStatType::stExecuteBlock, {}, K::dboUnknown, O::odbUnknown);
    if (TokenKind == tk::Terminator)
        NextToken();
}

// On FUNCTION. Under the Firebird 3.0 keyword set CSTRING, FREE_IT,
// ENTRY_POINT and MODULE_NAME are no keywords: their words are read too.
void TIbParser::ParseExternalFunction() {
    // CreateForm is shared by the statement parsers, so it is set here to keep an earlier ALTER or
    // RECREATE from governing this declaration.
    CreateForm = TCreateForm::Create;
    auto udf = std::make_unique<TUdfData>(Objs);
    NextAndExpect(tk::Ident);
    const std::string name = TokenText;
    udf->ObjName = name;
    NextToken();
    // The parameters stand without parentheses, so the start of a type is what tells another
    // parameter from RETURNS. A function without parameters goes straight to RETURNS.
    auto isTypeStart = [&] {
        switch (TokenKind) {
            case kw::BLOB:
            case kw::CHARACTER:
            case kw::CSTRING:
            case kw::DATE:
            case kw::DECIMAL:
            case kw::DOUBLE:
            case kw::FLOAT:
            case kw::INTEGER:
            case kw::NUMERIC:
            case kw::REAL:
            case kw::SMALLINT:
            case kw::TIME:
            case kw::TIMESTAMP:
            case kw::VARCHAR:
            case kw::NCHAR:
            case kw::BIGINT:
            case kw::BOOLEAN:
                return true;
            default:
                return IsWord("CSTRING") || IsWord("BOOLEAN");
        }
    };
    // CSTRING may arrive as a plain word; its token is relabelled as the keyword before
    // ParseDataType looks at it.
    auto readType = [&](TFldData* field) {
        if (IsWord("CSTRING"))
            TokenKind = kw::CSTRING;
        ParseDataType(field, nullptr);
    };
    while (isTypeStart()) {
        TFldData* param = udf->AddParam();
        param->TableName = name;
        readType(param);
        if (TokenKind != tk::Comma)
            break;
        NextToken();
    }
    ExpectAndNext(kw::RETURNS);
    udf->ReturnValue->TableName = name;
    // RETURNS PARAMETER 2 stores 2 in ReturnParamNo and reads no type, since the result is passed
    // through that parameter.
    if (IsKeywordOrWord(kw::PARAMETER, "PARAMETER")) {
        NextAndExpect(tk::Integer);
        udf->ReturnValue->ReturnParamNo = static_cast<int>(IntValue);
        NextToken();
    } else if (isTypeStart()) {
        readType(udf->ReturnValue.get());
    } else {
        Error("Missing data type of the result of " + NameText(name));
    }
    if (IsKeywordOrWord(kw::FREE_IT, "FREE_IT")) {
        udf->FreeIt = true;
        NextToken();
    }
    // Expect is reached when the text is not the plain word; it then accepts the keyword token or
    // reports what is missing.
    if (!IsWord("ENTRY_POINT"))
        Expect(kw::ENTRY_POINT);
    NextAndExpect(tk::String);
    udf->EntryPoint = StringValue;
    NextToken();
    if (!IsWord("MODULE_NAME"))
        Expect(kw::MODULE_NAME);
    NextAndExpect(tk::String);
    udf->ModuleName = StringValue;
    NextToken();
    DoLog("External function: " + name);
    ReportStatement(TStatType::stStatement, name, K::dboFunction, O::odbCreate);
    TDbObj* existing = nullptr;
    // A function already listed is not updated: the new object is dropped, though the statement
    // has been reported.
    if (CheckDuplicate(K::dboFunction, name, existing) && !existing)
        AcceptParsedObject(std::move(udf));
    ExpectAndNext(tk::Terminator);
}

}  // namespace dbc
