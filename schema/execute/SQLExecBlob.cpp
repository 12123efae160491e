// DML parameters: values of a blob file named by SET BLOBFILE, or of the
// OnGetParamValue handler.
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "schema/execute/SQLExec.h"

namespace dbc {

namespace {

// Reads count hex digits of either case from position from, highest first. At any other character
// it answers false and value keeps the digits read so far. The caller must make sure that from +
// count lies within text, since the index is not checked here.
bool ReadHex(const std::string& text, std::size_t from, std::size_t count, std::uint64_t& value) {
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        const char c = text[i];
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return false;
        // "1F" gives 1, then 1 * 16 + 15 = 31. The eight digits BlobParamRange asks for stay below
        // 2^32, so value cannot overflow.
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    return true;
}

}  // namespace

// Accepts H, eight hex digits of offset, an underscore and eight hex digits of length:
// H0000000A_00000010 means 16 bytes from offset 10. The size is tested first, so that the fixed
// positions read after it exist.
bool BlobParamRange(const std::string& name, std::uint64_t& offset, std::uint64_t& length) {
    if (name.size() != 18 || (name[0] != 'H' && name[0] != 'h') || name[9] != '_')
        return false;
    return ReadHex(name, 1, 8, offset) && ReadHex(name, 10, 8, length);
}

// BindParams reads the file only while BlobFile and BlobBuffer are both set. Both are dropped
// before the new name is checked, so a failed SET BLOBFILE leaves the parameters to GetParamValue,
// not to the earlier file.
bool TSQLExec::OpenBlobFile() {
    namespace fs = std::filesystem;
    if (!CurrentStatement)
        return false;
    bool result = true;
    // A later SET BLOBFILE replaces the file of an earlier one.
    BlobBuffer.reset();
    BlobFile.reset();
    BlobFileName = CurrentStatement->ObjName;
    if (!fs::path(BlobFileName).has_parent_path()) {
        if (!ScriptFileName.empty()) {
            BlobFileName = (fs::path(ScriptFileName).parent_path() / BlobFileName).string();
        } else {
            DoError("ScriptFileName not specified (for BlobFile).");
            result = false;
        }
    }
    std::error_code ec;
    if (!fs::is_regular_file(BlobFileName, ec)) {
        DoError("BlobFile not found: " + BlobFileName);
        return false;
    }
    auto file = std::make_unique<std::ifstream>(BlobFileName, std::ios::binary);
    if (!*file) {
        DoError("Cannot open BlobFile: " + BlobFileName);
        return false;
    }
    BlobFile = std::move(file);
    if (result)
        BlobBuffer = std::make_unique<std::string>();
    return result;
}

bool TSQLExec::BindParams() {
    TDBCParams* params = Query ? Query->Params() : nullptr;
    if (!params)
        return true;
    bool result = true;
    for (int i = 0; i < params->Count(); ++i) {
        TDBCParam* param = params->Items(i);
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
        if (!BlobFile || !BlobBuffer || !BlobParamRange(param->Name, offset, length)) {
            GetParamValue(param);
            continue;
        }
        // Caught per parameter: the loop goes on and reports further bad ones too, while the false
        // result keeps ExecDML from running the statement.
        try {
            BlobBuffer->clear();
            if (length != 0) {
                // The range is checked against the file first, so that a
                // name cannot ask for more memory than the file holds.
                BlobFile->clear();
                BlobFile->seekg(0, std::ios::end);
                const auto size = static_cast<std::uint64_t>(BlobFile->tellg());
                // Testing the offset first keeps size - offset from wrapping below zero. With 100
                // bytes in the file, offset 90 and length 16 are refused, because 16 > 10.
                if (offset > size || length > size - offset)
                    throw std::runtime_error("BlobFile " + BlobFileName + " holds no " +
                                             std::to_string(length) + " bytes at offset " +
                                             std::to_string(offset) + ".");
                BlobFile->seekg(static_cast<std::streamoff>(offset));
                BlobBuffer->resize(static_cast<std::size_t>(length));
                BlobFile->read(BlobBuffer->data(), static_cast<std::streamsize>(length));
                if (static_cast<std::uint64_t>(BlobFile->gcount()) != length)
                    throw std::runtime_error("BlobFile " + BlobFileName + ": read error.");
            }
            param->SetAsBlob(*BlobBuffer);
            BlobBuffer->clear();
        } catch (const std::exception& e) {
            DoError(e.what());
            result = false;
        }
    }
    return result;
}

}  // namespace dbc
