/*
 * Hashes a name, a separator and then streamed bytes with OpenSSL, and derives such a name from a
 * URL. The constructor already feeds the name and separator, so later Update calls add only file
 * bytes, in file order, before Final ends the hash. A failing OpenSSL call surfaces as NetError.
 */
#include "platform/net/SignatureDigest.h"

#include <openssl/evp.h>

#include "platform/net/NetError.h"

namespace net {

// OpenSSL's BLAKE2b runs about twice as fast here as libsodium's; the digest
// is the same standard BLAKE2b-512.
struct SignatureDigest::Context {
    struct Free {
        void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> md{EVP_MD_CTX_new()};
};

SignatureDigest::SignatureDigest(std::string_view name) : ctx_(std::make_unique<Context>()) {
    if (!ctx_->md || EVP_DigestInit_ex(ctx_->md.get(), EVP_blake2b512(), nullptr) != 1)
        throw NetError("the BLAKE2b-512 digest could not be started");
    Update(name.data(), name.size());
    Update("", 1);
}

// Defaulted here because unique_ptr's deleter needs the complete Context, which only this file
// defines.
SignatureDigest::~SignatureDigest() = default;
SignatureDigest::SignatureDigest(SignatureDigest&&) noexcept = default;
SignatureDigest& SignatureDigest::operator=(SignatureDigest&&) noexcept = default;

void SignatureDigest::Update(const void* data, std::size_t size) {
    if (size > 0 && EVP_DigestUpdate(ctx_->md.get(), data, size) != 1)
        throw NetError("the BLAKE2b-512 digest failed");
}

Digest SignatureDigest::Final() {
    Digest d{};
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx_->md.get(), d.data(), &len) != 1 || len != d.size())
        throw NetError("the BLAKE2b-512 digest failed");
    return d;
}

std::optional<std::string> SignedName(std::string_view url, std::string_view baseAddress) {
    std::string_view path;
    if (!baseAddress.empty()) {
        if (url.substr(0, baseAddress.size()) != baseAddress)
            return std::nullopt;
        path = url.substr(baseAddress.size());
        // "http://host/files" must not claim "http://host/filesX/...".
        if (!path.empty() && baseAddress.back() != '/' && path.front() != '/')
            return std::nullopt;
    } else {
        const auto scheme = url.find("://");
        const auto slash = url.find('/', scheme == std::string_view::npos ? 0 : scheme + 3);
        path = slash == std::string_view::npos ? std::string_view{} : url.substr(slash);
    }
    // Without '?' or '#' the search gives npos and substr keeps the whole path. "/a/b.zip?v=2"
    // ends up as "a/b.zip".
    path = path.substr(0, path.find_first_of("?#"));
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    if (path.empty())
        return std::nullopt;
    return std::string(path);
}

}  // namespace net
