/*
 * Turns a file name setting into a list of script files and has a parser read them into the linked
 * structure. SetDBStructure must come before ExtractDatabase, because it creates the parser.
 * ExtractDatabase empties the structure, lets ParseFiles go through the list, and reports success
 * only if no error was recorded. The parser hands its objects back through AddExtractedObject,
 * where the base class filters them.
 */
#include "schema/extract/CustomScriptExtract.h"

#include <fnmatch.h>

#include <filesystem>

#include "schema/model/DBStructure.h"
#include "schema/model/Objs.h"
#include "schema/parse/CustomSQLParser.h"

namespace dbc {

namespace fs = std::filesystem;

TCustomScriptExtract::TCustomScriptExtract() {
    StepCount = 20;
    CurrentStep = 0;
}

TCustomScriptExtract::~TCustomScriptExtract() {
    // The parser was built with a pointer to this extractor, so it goes while the extractor's
    // members still exist.
    parser_.reset();
}

void TCustomScriptExtract::SetScriptFileName(const std::string& value) {
    scriptFileName_ = value;
    // The list is built now, not at the run: files that appear later are not seen until the name
    // is set again.
    scriptFiles_.clear();
    // A leading quote and a space anywhere mark a list: "a.sql" "b c.sql" gives a.sql and b c.sql.
    // A single quoted name with a space takes this path too.
    if (value.starts_with('"') && value.find(' ') != std::string::npos) {
        // A list of quoted names; what stands outside quotes is ignored, and
        // a name still open at the end is dropped.
        std::size_t i = 0;
        while ((i = value.find('"', i)) != std::string::npos) {
            const std::size_t close = value.find('"', i + 1);
            if (close == std::string::npos)
                break;
            const std::string name = value.substr(i + 1, close - i - 1);
            if (!name.empty())
                ExpandMask(name);
            // Continues behind the closing quote, which would otherwise be taken for the opening
            // one of the next name.
            i = close + 1;
        }
        return;
    }
    if (value.empty())
        return;
    std::string mask = value;
    // A quoted name without spaces loses its quotes here. The size test keeps a lone quote from
    // counting as both ends.
    if (mask.size() >= 2 && mask.front() == '"' && mask.back() == '"')
        mask = mask.substr(1, mask.size() - 2);
    ExpandMask(mask);
}

// Every directory entry that matches the mask's name part, folders too, in
// the order the file system gives them.
void TCustomScriptExtract::ExpandMask(const std::string& mask) {
    if (mask.find_first_of("*?") == std::string::npos) {
        std::error_code ec;
        // A name that does not exist is left out silently; if nothing remains, ExtractDatabase
        // reports the empty list.
        if (fs::exists(mask, ec))
            scriptFiles_.push_back(mask);
        return;
    }
    const std::size_t slash = mask.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : mask.substr(0, slash + 1);
    const std::string pattern = slash == std::string::npos ? mask : mask.substr(slash + 1);
    std::error_code ec;
    // An unreadable folder or an error on the way ends the loop without an exception and keeps
    // what was found so far.
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // FNM_PERIOD keeps wildcards from matching a leading dot, so "*.sql" does not pick up
        // ".old.sql".
        if (::fnmatch(pattern.c_str(), name.c_str(), FNM_PERIOD) == 0)
            scriptFiles_.push_back(folder + name);
    }
}

std::unique_ptr<TCustomParser> TCustomScriptExtract::CreateParser() {
    if (!DBStructure())
        return nullptr;
    return std::make_unique<TCustomParser>(this);
}

void TCustomScriptExtract::SetOnErrorMessage(TErrorMessageEvent value) {
    TCustomExtract::SetOnErrorMessage(value);
    if (parser_)
        parser_->OnErrorMessage = OnErrorMessage();
}

void TCustomScriptExtract::SetDBStructure(TCustomDBStructure* value) {
    // Takes the old parser's messages with it, and Messages falls back to the base list until a
    // new parser exists.
    parser_.reset();
    TCustomExtract::SetDBStructure(value);
    if (!value)
        return;
    parser_ = CreateParser();
    if (!parser_)
        return;
    parser_->OnErrorMessage = OnErrorMessage();
    // These handlers are copied at this moment, so they should be set before the structure is
    // assigned. The error handler is also passed on later, by SetOnErrorMessage.
    parser_->OnLogNextLine = OnLogNextLine();
    parser_->OnDebugMessage = OnDebugMessage;
    parser_->OnProgressUpdate = OnProgressUpdate();
}

// The parser's list; the extractor's own while there is no parser.
TMsgManager& TCustomScriptExtract::Messages() {
    // The base methods reach their list through this override, so DoError, StopRequested and
    // LastRunFailed all work on the parser's messages.
    return parser_ ? parser_->Messages : TCustomExtract::Messages();
}

TObjs* TCustomScriptExtract::ExtractorObjs() {
    return DBStructure() ? DBStructure()->Objs() : nullptr;
}

void TCustomScriptExtract::AddExtractedObject(std::unique_ptr<TDbObj> Obj) {
    // An object that was not listed is freed here at the latest; the parser does not learn the
    // outcome.
    TCustomExtract::AddExtractedObject(Obj);
}

bool TCustomScriptExtract::ExtractDatabase() {
    TCustomExtract::ExtractDatabase();
    if (!DBStructure() || !parser_) {
        DoError("DBStructure not assigned. (" + ClassName() + ") " + Name);
        return false;
    }
    // The old content goes before the files are checked, so a failed run does not leave the
    // previous result behind.
    DBStructure()->Clear();
    ScriptBuffer.clear();
    parser_->Messages.Clear();
    DBStructure()->SetDatabaseType(DatabaseType);
    // Called once the structure is empty and has its database type, so a descendant can build on
    // both.
    PrepareParser();
    if (scriptFiles_.empty()) {
        DoError("ScriptFileName(s) is empty. (" + ClassName() + ") " + Name);
        return false;
    }
    // A file that cannot be opened or read to its end is a failed
    // extraction, never an exception out of it.
    bool result = false;
    try {
        result = ParseFiles();
    } catch (const std::exception& e) {
        DoError(e.what());
        result = false;
    }
    // Also catches errors recorded after the last check in ParseFiles, during its closing steps.
    return result && !LastRunFailed();
}

// A bad file does not end the loop: the remaining ones are still parsed, so one run collects their
// errors too, but the result stays false.
bool TCustomScriptExtract::ParseFiles() {
    bool result = true;
    for (const std::string& name : scriptFiles_) {
        bool loaded = false;
        if (OnLoadScript) {
            OnLoadScript(this, name, ScriptBuffer, loaded);
        } else {
            std::error_code ec;
            // Tested again because the file may have gone since the list was built.
            if (!fs::exists(name, ec)) {
                DoError("File not found: " + name);
                result = false;
                continue;
            }
            loaded = true;
        }
        if (loaded) {
            parser_->ScriptName = name;
            parser_->ParseFile(name, DBStructure()->Objs());
        } else {
            DoError("Script not load: " + name);
        }
        result = result && !parser_->Messages.HasErrors();
        if (StopRequested())
            return false;
    }
    if (!result)
        return false;
    TObjs* objs = DBStructure()->Objs();
    // Only an SQL parser can parse the domain sources; for another kind the cast gives null and
    // the step is skipped.
    if (auto* sql = dynamic_cast<TCustomSQLParser*>(parser_.get()))
        for (TDbObj* domain : objs->Domains().Items())
            sql->ParseObjectSource(domain);
    // Merged grants are listed under the keys of what they became.
    objs->RekeyGrants();
    // Runs after the last file, so an object can be linked to one that a later script defines.
    parser_->LinkDependencies();
    return true;
}

}  // namespace dbc
