#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// Authenticity of downloaded files: every file on the file server has a
// detached Ed25519 signature beside it (the same address followed by
// ".sig"), holding the base64 text of the 64-byte signature of the file's
// bytes. The public key (setting UpdatePublicKey) is base64 of 32 bytes.

inline constexpr const char* kSignatureSuffix = ".sig";
inline constexpr std::size_t kSignatureBytes = 64;
inline constexpr std::size_t kPublicKeyBytes = 32;

// Standard base64 with padding; blanks and line breaks are ignored when
// decoding. Returns nothing when the text is not base64.
std::optional<std::vector<unsigned char>> DecodeBase64(std::string_view text);
std::string EncodeBase64(const unsigned char* data, std::size_t size);

enum class SignatureVerdict {
    Valid,
    NoKey,             // no public key configured
    BadKey,            // the key is not base64 of 32 bytes
    BadSignatureText,  // the signature is not base64 of 64 bytes
    FileUnreadable,
    Mismatch,  // the signature does not belong to these bytes and this key
};

// Checks the file's bytes against the base64 signature text and the base64
// public key. The file is mapped, not copied, so large files cost no heap.
SignatureVerdict VerifyFileSignature(const std::string& filePath, std::string_view signatureText,
                                     std::string_view publicKeyText);

// Reads `filePath` + ".sig" and checks the file against it; a missing
// signature file gives BadSignatureText. For a program already on disk,
// before it is started.
SignatureVerdict VerifyFileBesideSignature(const std::string& filePath,
                                           std::string_view publicKeyText);

// A short English reason for logs and error texts.
const char* SignatureVerdictText(SignatureVerdict verdict);

}  // namespace net
