#pragma once

#include <string>
#include <vector>

namespace signing {

// An Ed25519 secret key in libsodium's 64-byte form (seed followed by the
// public key). Wiped when it goes away.
class SecretKey {
  public:
    explicit SecretKey(std::vector<unsigned char> bytes);
    ~SecretKey();
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    SecretKey(SecretKey&&) = default;
    SecretKey& operator=(SecretKey&&) = default;

    const unsigned char* data() const { return bytes_.data(); }
    // base64 of the 32-byte public key, the value of the UpdatePublicKey setting
    std::string PublicKeyText() const;

  private:
    std::vector<unsigned char> bytes_;
};

// Makes a new key pair, writes the secret key as base64 into a new file
// readable by its owner only (an existing file is never replaced) and returns
// the public key's base64 text.
std::string WriteNewKeyPair(const std::string& privateKeyPath);

// Reads a private key file: base64 of the 64-byte secret key or of the
// 32-byte seed. Raises std::runtime_error naming the file when it is neither.
SecretKey LoadSecretKey(const std::string& privateKeyPath);

// The base64 text of the detached signature of the file under its name on
// the server (net::SignatureDigest of the name and the bytes).
std::string SignatureText(const std::string& filePath, const std::string& name,
                          const SecretKey& key);

// Writes `filePath` + ".sig" holding SignatureText and a line break.
void WriteSignatureFile(const std::string& filePath, const std::string& name, const SecretKey& key);

// The name on the server of `filePath` when `root` is served at the file
// server's base address: its path below `root` with '/'. Raises
// std::runtime_error when the file does not lie below `root`.
std::string NameBelow(const std::string& root, const std::string& filePath);

// The command line: `qv-sign keygen KEYFILE` or
// `qv-sign --key KEYFILE --root SERVER_FOLDER FILE...`.
int Main(int argc, char** argv);

}  // namespace signing
