#pragma once

#include <memory>

namespace dbc {

class TDbObj;
class TObjs;

// What a parser reaches of the extractor that created it: the container it
// fills and the accepting add. The extractors implement it.
class TParserExtractor {
  public:
    virtual ~TParserExtractor() = default;
    // The container of the extractor's structure; nullptr without one.
    virtual TObjs* ExtractorObjs() = 0;
    // Adds the object when the extractor's name filter accepts it; else the
    // object is freed. Either way the caller no longer owns it.
    virtual void AddExtractedObject(std::unique_ptr<TDbObj> Obj) = 0;
};

}  // namespace dbc
