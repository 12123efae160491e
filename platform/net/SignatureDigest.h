#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// The message a download signature signs, hashed as it arrives: BLAKE2b-512
// over the file's name on the server, a NUL (no name holds one, so name and
// bytes cannot be shifted into each other) and the file's bytes. Signing the
// name too means a validly signed file served under another name fails.
using Digest = std::array<unsigned char, 64>;

class SignatureDigest {
  public:
    explicit SignatureDigest(std::string_view name);
    ~SignatureDigest();
    SignatureDigest(SignatureDigest&&) noexcept;
    SignatureDigest& operator=(SignatureDigest&&) noexcept;

    void Update(const void* data, std::size_t size);
    // Ends the hash; Update is not called again afterwards.
    Digest Final();

  private:
    struct Context;
    std::unique_ptr<Context> ctx_;
};

// The name a signature binds: the path of `url` below `baseAddress` (the file
// server's address), without leading '/' and without query or fragment; with
// an empty base address the path of the URL. Nothing when `url` does not lie
// below `baseAddress`.
std::optional<std::string> SignedName(std::string_view url, std::string_view baseAddress);

}  // namespace net
