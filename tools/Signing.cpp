/*
 * Makes and loads Ed25519 keys with libsodium and writes detached signatures beside files, for
 * callers in C++ and for a command line. What gets signed is a digest of the file together with
 * its name on the server, so a signed file cannot simply be offered under another name. A
 * SecretKey owns the key bytes and wipes them, while the functions here wipe the text and decoded
 * buffers they handle by themselves. Failures travel as exceptions, which Main turns into a
 * message and exit code 1.
 */
#include "tools/Signing.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "platform/net/DownloadSignature.h"

namespace signing {

namespace {

// sodium_init returns 1 when the library is already initialised, so only a negative result is an
// error and repeated calls are fine.
void EnsureSodium() {
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

// write() may accept only part of the data, so the loop goes on from where it stopped: if 40 of 89
// bytes are taken, the next call offers the remaining 49.
void WriteAll(int fd, const std::string& text, const std::string& path) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0)
            throw std::runtime_error("cannot write " + path);
        done += static_cast<std::size_t>(n);
    }
}

int Usage() {
    std::cerr << "usage: qv-sign keygen PRIVATE_KEY_FILE\n"
                 "       qv-sign --key PRIVATE_KEY_FILE --root SERVER_FOLDER FILE...\n"
                 "keygen writes a new private key (mode 0600) and prints the public key\n"
                 "for the UpdatePublicKey setting; --key writes FILE.sig for each FILE,\n"
                 "signing its name on the server (its path below SERVER_FOLDER, the folder\n"
                 "served at the file server's base address) and its bytes.\n";
    // Wrong usage gives 2, which scripts can tell from the 1 of a failed operation.
    return 2;
}

}  // namespace

std::string NameBelow(const std::string& root, const std::string& filePath) {
    namespace fs = std::filesystem;
    // Both paths are resolved first, so links and ".." are judged by where they really lead. With
    // root /srv/www, the file /srv/www/files/a.zip gives "files/a.zip", while a link below the
    // root to a file elsewhere is refused.
    const fs::path relative =
        fs::weakly_canonical(filePath).lexically_relative(fs::weakly_canonical(root));
    const std::string name = relative.generic_string();
    // The root itself comes out as "." and a path outside it begins with "..". The test is on the
    // text, so a first folder whose name starts with two dots is refused too.
    if (relative.empty() || relative.is_absolute() || name == "." || name.rfind("..", 0) == 0)
        throw std::runtime_error(filePath + " does not lie below " + root);
    return name;
}

SecretKey::SecretKey(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {
    if (bytes_.size() != crypto_sign_SECRETKEYBYTES)
        throw std::invalid_argument("secret key must be 64 bytes");
}

// A moved-from key holds no bytes and has nothing to wipe. sodium_memzero is used because a
// compiler may drop an ordinary memset on memory about to be freed.
SecretKey::~SecretKey() {
    if (!bytes_.empty())
        sodium_memzero(bytes_.data(), bytes_.size());
}

std::string SecretKey::PublicKeyText() const {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    crypto_sign_ed25519_sk_to_pk(pk, bytes_.data());
    return net::EncodeBase64(pk, sizeof pk);
}

std::string WriteNewKeyPair(const std::string& privateKeyPath) {
    EnsureSodium();
    std::vector<unsigned char> sk(crypto_sign_SECRETKEYBYTES);
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    crypto_sign_keypair(pk, sk.data());
    // From here the key object wipes the secret on every way out. The base64 copy in `text` has no
    // such owner, so each path below has to wipe it.
    const SecretKey key(std::move(sk));
    std::string text = net::EncodeBase64(key.data(), crypto_sign_SECRETKEYBYTES) + "\n";
    // O_EXCL makes the call fail if the path exists, even as a link, and the mode applies from
    // creation, so the key is never briefly readable by others.
    const int fd =
        ::open(privateKeyPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        sodium_memzero(text.data(), text.size());
        throw std::runtime_error("cannot create " + privateKeyPath +
                                 " (an existing key file is never replaced)");
    }
    try {
        WriteAll(fd, text, privateKeyPath);
    } catch (...) {
        ::close(fd);
        sodium_memzero(text.data(), text.size());
        throw;
    }
    sodium_memzero(text.data(), text.size());
    // Some file systems report a failed write only at close, so its result decides whether the key
    // counts as stored.
    if (::close(fd) != 0)
        throw std::runtime_error("cannot write " + privateKeyPath);
    return key.PublicKeyText();
}

SecretKey LoadSecretKey(const std::string& privateKeyPath) {
    EnsureSodium();
    std::ifstream in(privateKeyPath, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + privateKeyPath);
    std::ostringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    // The text still has the line break that WriteNewKeyPair adds, so the decoder must go on
    // accepting it.
    auto bytes = net::DecodeBase64(content);
    sodium_memzero(content.data(), content.size());
    // A 32-byte seed is expanded into the 64-byte form that SecretKey demands; a key already in
    // that form is moved in below.
    if (bytes && bytes->size() == crypto_sign_SEEDBYTES) {
        std::vector<unsigned char> sk(crypto_sign_SECRETKEYBYTES);
        unsigned char pk[crypto_sign_PUBLICKEYBYTES];
        crypto_sign_seed_keypair(pk, sk.data(), bytes->data());
        sodium_memzero(bytes->data(), bytes->size());
        return SecretKey(std::move(sk));
    }
    if (bytes && bytes->size() == crypto_sign_SECRETKEYBYTES)
        return SecretKey(std::move(*bytes));
    // Bytes of a wrong length may still be part of a key, so they are wiped before the error is
    // raised.
    if (bytes)
        sodium_memzero(bytes->data(), bytes->size());
    throw std::runtime_error(privateKeyPath +
                             " holds no base64 Ed25519 secret key (64 bytes) or seed (32 bytes)");
}

// libsodium is not initialised here; WriteNewKeyPair and LoadSecretKey do that. The length
// argument is null because a detached signature always has crypto_sign_BYTES bytes.
std::string SignatureText(const std::string& filePath, const std::string& name,
                          const SecretKey& key) {
    const auto digest = net::FileDigest(filePath, name);
    if (!digest)
        throw std::runtime_error("cannot read " + filePath);
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, digest->data(), digest->size(), key.data());
    return net::EncodeBase64(sig, sizeof sig);
}

void WriteSignatureFile(const std::string& filePath, const std::string& name,
                        const SecretKey& key) {
    // The signature is computed before the output is opened, so an unreadable input leaves an
    // existing .sig as it was. Otherwise the old signature is replaced.
    const std::string text = SignatureText(filePath, name, key) + "\n";
    const std::string path = filePath + net::kSignatureSuffix;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffered text, so the stream is tested afterwards to catch a write that
    // fails only then.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

int Main(int argc, char** argv) {
    try {
        if (argc == 3 && std::string(argv[1]) == "keygen") {
            std::cout << WriteNewKeyPair(argv[2]) << "\n";
            return 0;
        }
        // Six arguments are the program name, two options with their values and one file; files
        // start at index 5. They are signed in order, and the first failure stops the run with the
        // earlier signatures already written.
        if (argc >= 6 && std::string(argv[1]) == "--key" && std::string(argv[3]) == "--root") {
            const SecretKey key = LoadSecretKey(argv[2]);
            for (int i = 5; i < argc; ++i)
                WriteSignatureFile(argv[i], NameBelow(argv[4], argv[i]), key);
            return 0;
        }
        return Usage();
    } catch (const std::exception& e) {
        std::cerr << "qv-sign: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace signing
