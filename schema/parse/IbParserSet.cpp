// CONNECT and CREATE DATABASE, the SET statements and INPUT.
#include <filesystem>

#include "schema/model/Objs.h"
#include "schema/parse/IbParser.h"
#include "schema/parse/IbSymbols.h"
#include "schema/parse/ParserChars.h"

namespace dbc {

namespace {

// True when path lies inside folder (both made absolute, with links and
// ".." resolved as far as they exist).
bool InsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder) {
    std::error_code ec;
    const auto p = std::filesystem::weakly_canonical(path, ec);
    if (ec)
        return false;
    const auto f = std::filesystem::weakly_canonical(folder, ec);
    if (ec)
        return false;
    auto pi = p.begin();
    for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
        if (fi->empty())
            continue;  // the trailing separator of a folder
        if (pi == p.end() || *pi != *fi)
            return false;
    }
    return pi != p.end();
}

}  // namespace

void TIbParser::ParseConnect(bool CreateDatabase) {
    Expect(tk::String);
    const std::string name = StringValue;
    ConnectionOptions.DatabaseName = name;
    DoLog("Database connect: " + name);
    for (;;) {
        NextToken();
        if (TokenKind == tk::EndOfSource)
            break;
        if (TokenKind == tk::Terminator) {
            ReportStatement(CreateDatabase ? TStatType::stCreateDb : TStatType::stConnect, name,
                            TDbObject::dboUnknown, TDbOperation::odbSet);
            break;
        }
        if (IsKeywordOrWord(kw::PAGE_SIZE, "PAGE_SIZE")) {
            NextToken();
            if (TokenKind == tk::Equal)
                NextToken();
            Expect(tk::Integer);
            IBServerOptions.DatabaseOptions().PageSize = static_cast<int>(IntValue);
        } else if (TokenKind == kw::DEFAULT) {
            NextAndExpect(kw::CHARACTER);
            NextAndExpect(kw::SET);
            NextAndExpect(tk::Ident);
            IBServerOptions.SetDBCharSet(TokenText);
        } else if (IsWord("COLLATION")) {
            NextToken();
        } else if (TokenKind == kw::USER) {
            NextAndExpect(tk::String);
            ConnectionOptions.UserName = StringValue;
        } else if (TokenKind == kw::PASSWORD || (IsFirebird30() && IsWord("PASSWORD"))) {
            NextAndExpect(tk::String);
            ConnectionOptions.Password = StringValue;
        } else if (IsKeywordOrWord(kw::ROLE, "ROLE")) {
            NextAndExpect(tk::String);
            ConnectionOptions.RoleName = StringValue;
        } else {
            Error("Unknown token in DB-declaration.");
            break;
        }
    }
    NextToken();
}

void TIbParser::ParseSet() {
    using K = TDbObject;
    using O = TDbOperation;
    NextToken();
    // GENERATOR, NAMES and STATISTICS are no keywords for Firebird 3: their
    // statements are read from the identifiers as well, so that neither a
    // generator value nor the character set goes missing.
    const bool fb30 = IsFirebird30();
    if (IsWord("AUTODDL")) {
        NextToken();
        if (TokenKind == kw::ON)
            AutoDDL = true;
        else if (IsWord("OFF"))
            AutoDDL = false;
        else
            Error("Missing: ON/OFF in \"SET AUTODDL...\"");
        NextToken();
        ReportStatement(TStatType::stSet, {}, K::dboUnknown, O::odbSet);
        ExpectAndNext(tk::Terminator);
    } else if (IsWord("SQL")) {
        NextToken();
        ExpectWord("DIALECT");
        NextToken();
        if (TokenKind == tk::Equal)
            NextToken();
        Expect(tk::Integer);
        if (TokenKind == tk::Integer) {
            if (IntValue >= 1 && IntValue <= 3)
                IBServerOptions.SQLDialect = static_cast<TIBSQLDialectType>(IntValue);
            else
                Error("Invalid SQL dialect: " + std::to_string(IntValue));
        }
        const std::string dialect = std::to_string(IBServerOptions.SQLDialect);
        NextToken();
        ReportStatement(TStatType::stSqlDialect, dialect, K::dboUnknown, O::odbSet);
        ExpectAndNext(tk::Terminator);
    } else if (IsWord("BLOBFILE")) {
        NextAndExpect(tk::String);
        const std::string file = StringValue;
        NextToken();
        ReportStatement(TStatType::stSetBlobFile, file, K::dboUnknown, O::odbSet);
        ExpectAndNext(tk::Terminator);
    } else if (IsWord("TERM")) {
        ParseSetTerm();
    } else if (TokenKind == kw::GENERATOR || (fb30 && IsWord("GENERATOR"))) {
        NextAndExpect(tk::Ident);
        const std::string name = TokenText;
        DoLog("Generator: " + name);
        NextAndExpect(kw::TO);
        NextToken();
        bool negative = false;
        if (TokenKind == tk::Minus || TokenKind == tk::Plus) {
            negative = TokenKind == tk::Minus;
            NextToken();
        }
        Expect(tk::Integer);
        if (TokenKind == tk::Integer)
            SetGeneratorValue(name, negative ? -IntValue : IntValue);
        // The statement is reported with its value: read up to the
        // terminator first.
        NextToken();
        ReportStatement(TStatType::stStatement, name, K::dboGenerator, O::odbAlter);
        ExpectAndNext(tk::Terminator);
    } else if (TokenKind == kw::NAMES || (fb30 && IsWord("NAMES"))) {
        NextAndExpect(tk::Ident);
        const std::string charSet = TokenText;
        // The set of the script's texts, never of the database: taken for
        // the database's, a CHARACTER SET naming it would be read as the
        // database's default and lost in a database of another set.
        NamesCharSet = charSet;
        NextToken();
        ReportStatement(TStatType::stSetNames, charSet, K::dboUnknown, O::odbSet);
        ExpectAndNext(tk::Terminator);
    } else if (TokenKind == kw::STATISTICS || (fb30 && IsWord("STATISTICS"))) {
        NextAndExpect(kw::INDEX);
        NextAndExpect(tk::Ident);
        const std::string index = TokenText;
        NextToken();
        ReportStatement(TStatType::stStatement, index, K::dboIndex, O::odbSet);
        ExpectAndNext(tk::Terminator);
    } else {
        SkipStatement(TStatType::stSet, {}, K::dboUnknown, O::odbSet);
    }
}

// SET TERM <new> <old>: the new terminator is the run of characters after
// TERM up to a blank, a line end, the first character of the old terminator
// or the end of the source. It takes effect after the old terminator that
// ends this statement.
void TIbParser::ParseSetTerm() {
    while (SkipWhitespace()) {
    }
    std::string terminator;
    const char oldFirst = TerminatorLength > 0 ? Terminator[0] : '\0';
    while (!AtEnd() && !IsBlank(CurrentChar) && CurrentChar != oldFirst) {
        terminator += CurrentChar;
        NextChar();
    }
    if (terminator.empty())
        Error("SET TERM without a new terminator; \"" + Terminator + "\" stays.");
    NextAndExpect(tk::Terminator);
    NextToken();
    if (!terminator.empty())
        SetTerminator(terminator);
}

void TIbParser::ParseInput() {
    ExpectWord("INPUT");
    NextAndExpect(tk::String);
    const std::string file = StringValue;
    // Errors about the file point at its name.
    const int line = TokenLine;
    const int column = TokenColumn;
    auto error = [&](const std::string& text) { ErrorAt(text + file, line, column); };
    NextToken();
    if (TokenKind == tk::Terminator)
        NextToken();
    if (file.empty())
        return;
    // A file that is not read is a part of the script that goes missing.
    if (ParentParser) {
        error("INPUT inside an INPUT file is not read: ");
        return;
    }
    if (!Extractor) {
        error("INPUT is not read by this parser: ");
        return;
    }
    if (ScriptName.empty()) {
        error("INPUT needs the folder of a script file: ");
        return;
    }
    // Only files inside the folder of the script: the reference script comes
    // from outside and must not read other files of the machine.
    namespace fs = std::filesystem;
    const fs::path folder = fs::absolute(fs::path(ScriptName)).parent_path();
    fs::path path(file);
    if (path.is_relative())
        path = folder / path;
    if (!InsideFolder(path, folder)) {
        error("INPUT file outside the folder of the script: ");
        return;
    }
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error("INPUT file not found: ");
        return;
    }
    if (!ChildParser) {
        ChildParser = NewChildParser();
        ChildParser->Extractor = Extractor;
        ChildParser->ParentParser = this;
    }
    TIbParser& child = *ChildParser;
    child.Objs = Objs;
    // Only the first error of the whole parse is shown.
    if (HasRecordedError())
        child.OnErrorMessage = [](TObject*, const std::string&) {};
    else
        child.OnErrorMessage = OnErrorMessage;
    child.OnLogNextLine = OnLogNextLine;
    child.OnDebugMessage = OnDebugMessage;
    child.ProgressEnabled = false;
    child.IBServerOptions.Assign(IBServerOptions);
    child.ScriptName = path.string();
    child.Messages.Clear();
    child.ParseFile(path.string(), Objs);
    child.ClearSource();
    // The file's errors are errors of this script.
    Messages.AddMessages(&child.Messages);
}

}  // namespace dbc
