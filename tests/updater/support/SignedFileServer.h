#pragma once

// A real HTTP file server on 127.0.0.1 whose files are signed with a key made
// for the test: what the updater's downloads fetch. Files put with a
// signature get `name.sig` beside them; endpoints that fail are added on
// server() before Start().

#include <filesystem>
#include <string>

#include "tests/platform/net/TestHttpServer.h"
#include "tests/support/ScratchFolder.h"
#include "tools/Signing.h"

namespace testsupport {

class SignedFileServer {
  public:
    explicit SignedFileServer(const std::string& folder)
        : www_(MakeFolder(folder + "/www")),
          publicKey_(signing::WriteNewKeyPair(folder + "/key")),
          key_(signing::LoadSecretKey(folder + "/key")) {
        http_.server().set_mount_point("/files", www_);
    }

    // The base64 public key, the value of the UpdatePublicKey setting.
    const std::string& PublicKey() const { return publicKey_; }
    httplib::Server& server() { return http_.server(); }
    TestHttpServer& http() { return http_; }
    void Start() { http_.Start(); }

    // Serves `bytes` at /files/<name>, signed unless told otherwise.
    void Put(const std::string& name, const std::string& bytes, bool sign = true) {
        WriteFile(www_ + "/" + name, bytes);
        if (sign)
            signing::WriteSignatureFile(www_ + "/" + name, "files/" + name, key_);
    }
    std::string Path(const std::string& name) const { return www_ + "/" + name; }
    // The server's base address with a trailing '/'.
    std::string BaseUrl() const { return http_.Url("/"); }

  private:
    static std::string MakeFolder(const std::string& path) {
        std::filesystem::create_directories(path);
        return path;
    }

    TestHttpServer http_;
    std::string www_;
    std::string publicKey_;
    signing::SecretKey key_;
};

}  // namespace testsupport
