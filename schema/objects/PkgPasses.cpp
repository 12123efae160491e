// The package passes of the comparer.
#include "schema/model/Objs.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CompareContext.h"
#include "schema/objects/PkgData.h"

namespace dbc {

namespace {

// Collects raw pointers into a list of its own; the container keeps the packages. Without a
// container the list is empty, so a comparison with one side missing just loops over nothing.
// Because the list is a copy, DropPackages can drop packages while it walks it.
std::vector<TPkgData*> PackagesOf(TObjs* objs) {
    std::vector<TPkgData*> out;
    if (!objs)
        return out;
    for (TDbObj* obj : objs->Packages().Items())
        if (auto* package = dynamic_cast<TPkgData*>(obj))
            out.push_back(package);
    return out;
}

// Files a statement under the package's name and kind. The sink is used unchecked here, so a pass
// must have one.
void AddPackageStatement(TStatementSink* exec, const TPkgData* package, const std::string& sql,
                         TDbOperation operation) {
    exec->AddStatement(sql, TStatType::stPackage, package->ObjName, TDbObject::dboPackage,
                       operation);
}

// Only outer blanks are ignored: " x " equals "x", while a difference in case or spacing inside
// the text counts as a change.
bool SameText(const std::string& a, const std::string& b) {
    return TrimText(a) == TrimText(b);
}

// A new package's description, or a changed one: an ALTER keeps it.
void DescribePackage(TCompareContext& comparer, TPkgData* package, const TPkgData* old) {
    if (!comparer.CompareObjects().Contains(TCmpObjType::coDescription))
        return;
    // Against an old package any difference counts, so a description that became empty is passed
    // on too and clears the old one. A new package has nothing to clear, so an empty description
    // is left out.
    if (old ? old->GetDescription() != package->GetDescription()
            : !package->GetDescription().empty())
        comparer.SQLExec()->AddDescription(package);
}

}  // namespace

// New packages, then changed headers, without their bodies.
void CreatePackageHeaders(TCompareContext& comparer) {
    TStatementSink* exec = comparer.SQLExec();
    TObjs* target = comparer.TargetObjs();
    // Two rounds over the same packages: first those the target lacks, then those whose header
    // differs. New headers thus stand in the script before altered ones, which may refer to them.
    for (const bool changed : {false, true}) {
        bool any = false;
        for (TPkgData* package : PackagesOf(comparer.MasterObjs())) {
            // Without a target nothing is found, and each package counts as new.
            auto* old =
                dynamic_cast<TPkgData*>(target ? target->FindPackage(package->ObjName) : nullptr);
            // The middle test keeps each package to its own round: one found in the target gives
            // true != false in the first round and is skipped there. Equal headers are left alone;
            // a body that differs is then up to AlterPackages.
            if (package->HeaderWritten || (old != nullptr) != changed ||
                (old && SameText(old->Header, package->Header)))
                continue;
            // The heading is written with the first statement of a round, so a round without work
            // leaves nothing in the script.
            if (!any)
                exec->AddComment(changed ? "/* Alter package... */" : "/* Create package... */");
            any = true;
            AddPackageStatement(exec, package, package->HeaderSQL(),
                                changed ? TDbOperation::odbAlter : TDbOperation::odbCreate);
            package->HeaderWritten = true;
            // CreatePackages describes only packages whose header it writes itself, so a new one
            // must be described here. A changed one is left to AlterPackages, which compares
            // descriptions in any case.
            if (!changed)
                DescribePackage(comparer, package, nullptr);
        }
        if (any)
            exec->AddComment(CRLF);
    }
}

void DropPackages(TCompareContext& comparer) {
    TStatementSink* exec = comparer.SQLExec();
    TObjs* master = comparer.MasterObjs();
    bool any = false;
    for (TPkgData* package : PackagesOf(comparer.TargetObjs())) {
        // Without a master each target package that still exists is dropped. One that is gone
        // already gets no second DROP.
        if ((master && master->FindPackage(package->ObjName)) || !package->Exists())
            continue;
        if (!any)
            exec->AddComment("/* Drop package... */");
        any = true;
        package->DropFromTarget();
    }
    if (any)
        exec->AddComment(CRLF);
}

// A package in both structures whose header or body differs is rewritten.
// The server keeps both texts trimmed, so they compare trimmed. A new header
// discards the body on the server: the body is always written after it.
void AlterPackages(TCompareContext& comparer) {
    TStatementSink* exec = comparer.SQLExec();
    TObjs* target = comparer.TargetObjs();
    bool any = false;
    for (TPkgData* package : PackagesOf(comparer.MasterObjs())) {
        auto* old =
            dynamic_cast<TPkgData*>(target ? target->FindPackage(package->ObjName) : nullptr);
        // Packages the target lacks are left to CreatePackages.
        if (!old)
            continue;
        // Comes before the texts are compared, so that a package with nothing but a new
        // description still gets it.
        DescribePackage(comparer, package, old);
        const bool header = !SameText(old->Header, package->Header);
        const bool body = !SameText(old->Source, package->Source);
        const bool writeHeader = header && !package->HeaderWritten;
        // False only when the header differs and the master has no body: the new header has then
        // discarded the old body, and no DROP PACKAGE BODY is needed. If CreatePackageHeaders
        // wrote that header already, nothing is left to do and the package is skipped.
        const bool writeBody = !package->Source.empty() || !header;
        if ((!header && !body) || (!writeHeader && !writeBody))
            continue;
        if (!any)
            exec->AddComment("/* Alter package... */");
        any = true;
        if (writeHeader)
            AddPackageStatement(exec, package, package->HeaderSQL(), TDbOperation::odbAlter);
        // Tests for a body, not for a changed one: with a changed header and an equal body, the
        // body is written again as well. A body the master no longer has is dropped by its own
        // statement only while the header stays.
        if (!package->Source.empty())
            AddPackageStatement(exec, package, package->BodySQL(), TDbOperation::odbAlter);
        else if (!header)
            exec->AddStatement("DROP PACKAGE BODY " + package->QuoteName(package->ObjName),
                               TStatType::stStatement, package->ObjName, TDbObject::dboPackage,
                               TDbOperation::odbDrop);
    }
    if (any)
        exec->AddComment(CRLF);
}

// Must run after AlterPackages: it clears HeaderWritten at its end, and AlterPackages would then
// write the changed headers a second time.
void CreatePackages(TCompareContext& comparer) {
    TStatementSink* exec = comparer.SQLExec();
    TObjs* target = comparer.TargetObjs();
    bool any = false;
    for (TPkgData* package : PackagesOf(comparer.MasterObjs())) {
        // Skips a package the target has, and a new one that consists of a header alone when that
        // header is written already.
        if ((target && target->FindPackage(package->ObjName)) ||
            (package->HeaderWritten && package->Source.empty()))
            continue;
        if (!any)
            exec->AddComment("/* Create package... */");
        any = true;
        // After CreatePackageHeaders only the body is left to write; without that pass the header
        // goes first, since a body cannot be created before it.
        if (!package->HeaderWritten) {
            AddPackageStatement(exec, package, package->HeaderSQL(), TDbOperation::odbCreate);
            DescribePackage(comparer, package, nullptr);
        }
        if (!package->Source.empty())
            AddPackageStatement(exec, package, package->BodySQL(), TDbOperation::odbCreate);
    }
    if (any)
        exec->AddComment(CRLF);
    // The last package pass: the next comparison starts afresh.
    for (TPkgData* package : PackagesOf(comparer.MasterObjs()))
        package->HeaderWritten = false;
}

void RegisterPackagePasses(TPassRegistry& registry) {
    // Passes are registered under the names of their functions. The int a pass receives is not
    // used by the package passes.
    registry.Add("CreatePackageHeaders",
                 [](TCompareContext& comparer, int) { CreatePackageHeaders(comparer); });
    registry.Add("DropPackages", [](TCompareContext& comparer, int) { DropPackages(comparer); });
    registry.Add("AlterPackages", [](TCompareContext& comparer, int) { AlterPackages(comparer); });
    registry.Add("CreatePackages",
                 [](TCompareContext& comparer, int) { CreatePackages(comparer); });
}

}  // namespace dbc
