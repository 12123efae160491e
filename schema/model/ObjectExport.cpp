// Per-object export of the whole-structure script: each object's texts into
// files of their own below ExportFolder.
#include "schema/model/ObjectExport.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/text/AsciiCase.h"
#include "schema/model/ErrorHook.h"
#include "schema/model/Objs.h"

namespace dbc {

namespace {

// Gives the first word of the exported file name. A kind without a word yields an empty string, so
// its files start with "_"; the constraint kinds share one word.
const char* ExportKindWord(TDbObject kind) {
    switch (kind) {
        case TDbObject::dboProcedure:
            return "procedure";
        case TDbObject::dboView:
            return "view";
        case TDbObject::dboTrigger:
            return "trigger";
        case TDbObject::dboTable:
            return "table";
        case TDbObject::dboIndex:
            return "index";
        case TDbObject::dboEvent:
            return "event";
        case TDbObject::dboDomain:
            return "domain";
        case TDbObject::dboRole:
            return "role";
        case TDbObject::dboGrant:
            return "grant";
        case TDbObject::dboFunction:
            return "udf";
        case TDbObject::dboException:
            return "exception";
        case TDbObject::dboGenerator:
            return "generator";
        default:
            return IsConstraintKind(kind) ? "constraint" : "";
    }
}

// Without a hook the message is dropped.
void ReportToErrorHook(const std::string& message) {
    if (ErrorHook)
        ErrorHook(message);
}

}  // namespace

std::string ShortFileNamePart(const std::string& part, const std::string& name) {
    if (part.size() <= kMaxFileNamePart)
        return part;
    // FNV-1a of the whole name: names that share the kept head stay apart.
    std::uint32_t hash = 2166136261u;
    // Taking each byte as unsigned gives the same hash whether or not plain char is signed. The
    // multiplication wraps modulo 2^32, which is defined for this type.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(hash));
    // 191 bytes of the part, the "_" and eight hex digits make exactly 200, the longest part
    // allowed.
    return part.substr(0, kMaxFileNamePart - 9) + "_" + hex;
}

// Works byte by byte, so a letter stored in two UTF-8 bytes becomes "__".
std::string SafeFileNamePart(const std::string& name) {
    std::string out;
    for (char c : name) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '-';
        out += keep ? c : '_';
    }
    return out.empty() ? "_" : out;
}

void WriteTextFile(const std::string& fileName, const std::string& text) {
    // Binary mode keeps the line ends as they are in the text; otherwise Windows would turn each
    // LF into CR LF.
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) {
        ReportToErrorHook("Cannot create file \"" + fileName + "\". " + std::strerror(errno));
        return;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a failure that shows up only then is still seen by the test
    // below.
    out.close();
    if (!out)
        ReportToErrorHook("Cannot write file \"" + fileName + "\".");
}

// Writes up to two files for an object: its full text as the body and, for procedures and
// triggers, the text with an empty body as the header. Does nothing without an export folder.
void TObjs::ExportObjectFiles(TDbObj* obj) {
    if (ExportFolder.empty() || !obj)
        return;
    const std::string body = obj->CreateSQL();
    const std::string word = ExportKindWord(obj->ObjType);
    std::string head;
    if (obj->ObjType == TDbObject::dboProcedure)
        head = obj->EmptyCreateSQL();
    else if (obj->ObjType == TDbObject::dboTrigger)
        head = obj->EmptyBodyCreateSQL();
    const std::string name = obj->ObjName.empty() ? obj->KeyName() : obj->ObjName;
    // The hash is taken from the original name, so long names that differ only in replaced bytes
    // still get different parts.
    const std::string safe = ShortFileNamePart(SafeFileNamePart(name), name);
    // Names that reduce to the same text, letter case aside (a file system
    // may ignore it), get numbers: NAME, NAME_2, NAME_3...
    std::string stem = word + "_" + safe;
    for (int n = 2;; ++n) {
        // An object exported again finds its own entry and reuses its file names. Views "My View"
        // and "my_view" collide once lowered, so the second becomes view_my_view_2.
        auto [it, inserted] = exportedNames_.emplace(text::LowerAscii(stem), obj);
        if (inserted || it->second == obj)
            break;
        stem = word + "_" + safe + "_" + std::to_string(n);
    }
    // The stem is reserved even when both texts are empty and no file is written.
    if (!head.empty())
        WriteTextFile(ExportFolder + "/" + stem + "_" + "header.sql", head);
    if (!body.empty())
        WriteTextFile(ExportFolder + "/" + stem + "_" + "body.sql", body);
}

}  // namespace dbc
