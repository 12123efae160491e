#pragma once

#include <memory>
#include <string>
#include <vector>

#include "schema/model/Objs.h"
#include "schema/model/StructureExtractor.h"

namespace dbc {

// One database structure in memory: owns its container.
class TCustomDBStructure : public TObject {
  public:
    TCustomDBStructure() = default;
    ~TCustomDBStructure() override;
    TCustomDBStructure(const TCustomDBStructure&) = delete;
    TCustomDBStructure& operator=(const TCustomDBStructure&) = delete;
    std::string ClassName() const override { return "TCustomDBStructure"; }

    TObjs* Objs() const { return objs_.get(); }
    TStructureExtractor* Extractor = nullptr;  // not owned
    // Every extractor that writes into this structure is told when it goes,
    // so none keeps a dangling pointer, whichever is destroyed first.
    void LinkExtractor(TStructureExtractor* extractor);
    void UnlinkExtractor(TStructureExtractor* extractor);
    bool IsLinked(const TStructureExtractor* extractor) const;
    std::string NamePrefix;

    // Empties the container and clears NamePrefix.
    virtual void Clear();
    void SetDatabaseType(TDatabaseType value);
    TDatabaseType GetDatabaseType() const;

  protected:
    std::unique_ptr<TObjs> objs_;

  private:
    std::vector<TStructureExtractor*> linked_;
};

class TDBStructure : public TCustomDBStructure {
  public:
    TDBStructure();
    std::string ClassName() const override { return "TDBStructure"; }
};

}  // namespace dbc
