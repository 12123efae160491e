#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/SignatureDigest.h"

namespace net {

// Authenticity of downloaded files: every file on the file server has a
// detached signature beside it (the same address followed by ".sig"),
// holding the base64 text of the 64-byte Ed25519 signature of the file's
// SignatureDigest: BLAKE2b-512 of its name on the server (its path below
// the server's base address, e.g. "files/ultimaatualizacao/travendelsoft1.zip")
// and its bytes. Signatures of the bytes alone, made before names were
// bound, do not verify. The public key (setting UpdatePublicKey) is base64
// of 32 bytes.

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
    Mismatch,  // the signature does not belong to this name, these bytes and this key
};

// Valid when the text is base64 of a 32-byte key; else NoKey (blank) or
// BadKey.
SignatureVerdict CheckPublicKey(std::string_view publicKeyText);

// Checks a digest against the base64 signature text and the base64 key.
SignatureVerdict VerifyDigestSignature(const Digest& digest, std::string_view signatureText,
                                       std::string_view publicKeyText);

// The digest of a file on disk under its name on the server; nothing when
// the file cannot be read. The file is mapped, not copied.
std::optional<Digest> FileDigest(const std::string& filePath, std::string_view name);

// Checks the file's bytes, under its name on the server, against the base64
// signature text and the base64 public key.
SignatureVerdict VerifyFileSignature(const std::string& filePath, std::string_view name,
                                     std::string_view signatureText,
                                     std::string_view publicKeyText);

// Reads `filePath` + ".sig" and checks the file against it; a missing
// signature file gives BadSignatureText.
SignatureVerdict VerifyFileBesideSignature(const std::string& filePath, std::string_view name,
                                           std::string_view publicKeyText);

// A short English reason for logs and error texts.
const char* SignatureVerdictText(SignatureVerdict verdict);

}  // namespace net
