#pragma once

#include <memory>
#include <string>
#include <vector>

#include "schema/model/ConnectionOptions.h"
#include "schema/parse/CustomParser.h"

namespace dbc {

// The SQL layer of the tokenizer: comments, the changeable statement
// terminator, "||", the select contexts of the body parser and the
// connection options that CONNECT and CREATE DATABASE fill.
class TCustomSQLParser : public TCustomParser {
  public:
    explicit TCustomSQLParser(TParserExtractor* extractor = nullptr);
    std::string ClassName() const override { return "TCustomSQLParser"; }

    TConnectionOptions ConnectionOptions;
    std::string LastCommentText;                                  // text of the last comment read
    std::vector<std::unique_ptr<TSelectContext>> SelectContexts;  // innermost last
    std::vector<std::string> LocalNames;  // names declared inside the body being read

    void ParseScript(const std::vector<std::string>& Lines, TObjs* aObjs) override;
    void LinkDependencies() override;

    // Reads tokens until the kind is one of Kinds or the source ends.
    void SkipUntil(std::initializer_list<std::uint8_t> Kinds);
    // The name as DDL writes it; the base leaves it as it is.
    virtual std::string NameText(const std::string& Name) const { return Name; }
    // Links a column reference of Obj through the select contexts; the body
    // parser replaces it.
    virtual void LinkColumn(TDbObj* Obj, const std::string& Qualifier, const std::string& Column);
    // Filled by the body parser.
    virtual void ParseObjectSource(TDbObj* /*Obj*/) {}
    virtual void ParseObjectBody(TDbObj* /*Obj*/) {}

  protected:
    void ScanToken() override;
    bool SkipWhitespace() override;
    // A comment at the current character: reads it into LastCommentText and
    // answers true.
    bool ReadComment();

  private:
    // The structural links of indices and keys.
    void LinkKeysAndIndices();
    // A table, else a view, else a procedure of that name.
    TDbObj* FindRelation(const std::string& Name);
    // The relation that an alias or relation name stands for in the
    // innermost select context that knows it; empty when none does.
    std::string ResolveQualifier(const std::string& Qualifier) const;
};

}  // namespace dbc
