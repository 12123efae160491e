/*
 * Checks Ed25519 signatures over the digest of a name and a file's bytes, using libsodium. The
 * checks build on one another: VerifyFileBesideSignature reads the signature text,
 * VerifyFileSignature computes the digest, and VerifyDigestSignature decodes key and signature and
 * verifies. Faults are reported in a fixed order: the key, the signature text, the file, then a
 * mismatch.
 */
#include "platform/net/DownloadSignature.h"

#include <sodium.h>

#include <fstream>
#include <sstream>

#include "platform/net/MappedFile.h"
#include "platform/net/NetError.h"

namespace net {

namespace {

void EnsureSodium() {
    // sodium_init returns 1 when it has already run, so calling it again does no harm and only a
    // negative value is a failure.
    if (sodium_init() < 0)
        throw NetError("libsodium could not be initialised");
}

}  // namespace

std::optional<std::vector<unsigned char>> DecodeBase64(std::string_view text) {
    EnsureSodium();
    // Four characters give three bytes, and 3 more cover an incomplete last group: the 88
    // characters of a signature get 69 bytes of room and use 64.
    std::vector<unsigned char> out(text.size() / 4 * 3 + 3);
    std::size_t len = 0;
    const char* end = nullptr;
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), " \t\r\n", &len, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    // Given an end pointer, libsodium stops at the first foreign character and still reports
    // success, so trailing text has to be caught here.
    if (end != text.data() + text.size())
        return std::nullopt;
    out.resize(len);
    return out;
}

std::string EncodeBase64(const unsigned char* data, std::size_t size) {
    EnsureSodium();
    // The length includes the NUL: 32 bytes need 45, of which 44 are text.
    std::string out(sodium_base64_encoded_len(size, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), data, size, sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1);  // the terminating NUL
    return out;
}

SignatureVerdict CheckPublicKey(std::string_view publicKeyText) {
    if (publicKeyText.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return SignatureVerdict::NoKey;
    const auto key = DecodeBase64(publicKeyText);
    return key && key->size() == kPublicKeyBytes ? SignatureVerdict::Valid
                                                 : SignatureVerdict::BadKey;
}

SignatureVerdict VerifyDigestSignature(const Digest& digest, std::string_view signatureText,
                                       std::string_view publicKeyText) {
    if (const SignatureVerdict keyVerdict = CheckPublicKey(publicKeyText);
        keyVerdict != SignatureVerdict::Valid)
        return keyVerdict;
    // CheckPublicKey has accepted this text, so key holds 32 bytes. The verify call takes no
    // length for key or signature, which is why both sizes must be checked before it.
    const auto key = DecodeBase64(publicKeyText);
    const auto signature = DecodeBase64(signatureText);
    if (!signature || signature->size() != kSignatureBytes)
        return SignatureVerdict::BadSignatureText;
    if (crypto_sign_verify_detached(signature->data(), digest.data(), digest.size(), key->data()) !=
        0)
        return SignatureVerdict::Mismatch;
    return SignatureVerdict::Valid;
}

std::optional<Digest> FileDigest(const std::string& filePath, std::string_view name) {
    const MappedFile file(filePath);
    if (!file.ok())
        return std::nullopt;
    SignatureDigest digest(name);
    digest.Update(file.data(), file.size());
    return digest.Final();
}

SignatureVerdict VerifyFileSignature(const std::string& filePath, std::string_view name,
                                     std::string_view signatureText,
                                     std::string_view publicKeyText) {
    const auto digest = FileDigest(filePath, name);
    if (!digest) {
        // Without the file's digest this call still judges the key and the signature text, and
        // their faults are returned. The two verdicts that depend on the digest become
        // FileUnreadable.
        const SignatureVerdict v = VerifyDigestSignature(Digest{}, signatureText, publicKeyText);
        return v == SignatureVerdict::Mismatch || v == SignatureVerdict::Valid
                   ? SignatureVerdict::FileUnreadable
                   : v;
    }
    return VerifyDigestSignature(*digest, signatureText, publicKeyText);
}

SignatureVerdict VerifyFileBesideSignature(const std::string& filePath, std::string_view name,
                                           std::string_view publicKeyText) {
    std::ostringstream text;  // stays empty when there is no signature file
    if (std::ifstream in(filePath + kSignatureSuffix, std::ios::binary); in)
        text << in.rdbuf();
    return VerifyFileSignature(filePath, name, text.str(), publicKeyText);
}

const char* SignatureVerdictText(SignatureVerdict verdict) {
    switch (verdict) {
        case SignatureVerdict::Valid:
            return "signature valid";
        case SignatureVerdict::NoKey:
            return "no update public key configured";
        case SignatureVerdict::BadKey:
            return "the update public key is not base64 of 32 bytes";
        case SignatureVerdict::BadSignatureText:
            return "missing or malformed signature";
        case SignatureVerdict::FileUnreadable:
            return "file cannot be read";
        case SignatureVerdict::Mismatch:
            return "signature does not match the file";
    }
    // Reached only by a value outside the enumeration; without a default case, compilers can warn
    // when a verdict is not handled.
    return "unknown";
}

}  // namespace net
