#pragma once

#include "schema/extract/CustomScriptExtract.h"

namespace dbc {

// The InterBase/Firebird script extractor: its parser reads the server's DDL
// with the server version and dialect of the structure it fills.
class TIBScriptExtract : public TCustomScriptExtract {
  public:
    TIBScriptExtract();
    std::string ClassName() const override { return "TIBScriptExtract"; }

    std::unique_ptr<TCustomParser> CreateParser() override;
    void PrepareParser() override;
};

}  // namespace dbc
