#pragma once

#include <memory>
#include <string>
#include <vector>

#include "schema/extract/CustomExtract.h"
#include "schema/model/Events.h"
#include "schema/parse/CustomParser.h"
#include "schema/parse/ParserExtractor.h"

namespace dbc {

// Fills a structure from one or more DDL script files by handing each file
// to a parser of its own. Its messages are the parser's.
class TCustomScriptExtract : public TCustomExtract, public TParserExtractor {
  public:
    TCustomScriptExtract();
    ~TCustomScriptExtract() override;
    std::string ClassName() const override { return "TCustomScriptExtract"; }

    // Fields, in declared order.
    std::vector<std::string> ScriptBuffer;  // emptied at each run, handed to OnLoadScript
    TLoadScriptEvent OnLoadScript;

    const std::string& ScriptFileName() const { return scriptFileName_; }
    // One path, a path mask, or several double-quoted paths or masks.
    void SetScriptFileName(const std::string& value);
    // The files found for ScriptFileName, in the order found.
    const std::vector<std::string>& ScriptFiles() const { return scriptFiles_; }
    // Lives from one DBStructure assignment to the next; none without one.
    TCustomParser* Parser() const { return parser_.get(); }

    virtual std::unique_ptr<TCustomParser> CreateParser();
    virtual void PrepareParser() {}

    void SetOnErrorMessage(TErrorMessageEvent value) override;
    void SetDBStructure(TCustomDBStructure* value) override;
    TMsgManager& Messages() override;
    bool ExtractDatabase() override;

    // What the parser reaches of its extractor.
    TObjs* ExtractorObjs() override;
    void AddExtractedObject(std::unique_ptr<TDbObj> Obj) override;

  private:
    void ExpandMask(const std::string& mask);
    bool ParseFiles();

    std::string scriptFileName_;
    std::vector<std::string> scriptFiles_;
    std::unique_ptr<TCustomParser> parser_;
};

}  // namespace dbc
