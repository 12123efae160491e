#pragma once

#include <string>

#include "schema/model/DbObj.h"

namespace dbc {

class TCompareContext;
class TPassRegistry;

// A Firebird 3 package (or an Oracle package): its header and its body.
class TPkgData : public TDbObj {
  public:
    explicit TPkgData(TObjs* objs) : TDbObj(objs) { ObjType = TDbObject::dboPackage; }
    std::string ClassName() const override { return "TPkgData"; }

    // Fields, in declared order. Source holds the body: the text after AS.
    bool ParsingBody = false;
    std::string Header;  // the text after AS of the header
    // The header statement is in the script already (CreatePackageHeaders).
    bool HeaderWritten = false;

    // The two CREATE statements of the package.
    std::string HeaderSQL() const;
    std::string BodySQL() const;

    std::string CreateSQL() const override;
    std::string DropStatement() const override;

    TKindList KindList() const override { return TKindList::Packages; }
    std::string PackageHeadSQL() const override { return HeaderSQL(); }
    std::string PackageBodySQL() const override { return BodySQL(); }
};

// The compare passes, in the order the comparer calls them.
//
// CreatePackageHeaders is for the comparer to run before the routine bodies
// are restored (a body that calls a packaged routine needs its header): it
// writes new and changed headers only, and the later passes then write what
// is left. Without it the later passes write headers and bodies.
void CreatePackageHeaders(TCompareContext& comparer);
void DropPackages(TCompareContext& comparer);
void AlterPackages(TCompareContext& comparer);
void CreatePackages(TCompareContext& comparer);
void RegisterPackagePasses(TPassRegistry& registry);

}  // namespace dbc
