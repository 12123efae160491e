#pragma once

// A Firebird server of the test's own, on a free port of 127.0.0.1, run as
// the system user firebird from a folder of its own (built as
// scripts/servers builds the shared one), with the test servers' SYSDBA
// password. A test may kill it (SIGKILL, as when the computer loses power)
// and start it again; the shared server on 3050 is never touched. Keep the
// root's path short: with a long one the server's maintenance shutdown was
// seen to fail ("attempt to store 265 bytes in a clumplet with maximum size
// 255 bytes").

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSettings.h"

namespace testsupport {

class PrivateFirebirdServer {
  public:
    explicit PrivateFirebirdServer(const std::string& root) : root_(root), port_(FreePort()) {
        namespace fs = std::filesystem;
        const fs::path lib = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
        fs::create_directories(root_ + "/lock");
        for (const char* name :
             {"UDF", "lib", "plugins", "firebird.msg", "plugins.conf", "fbtrace.conf"})
            fs::create_symlink(lib / name, root_ + "/" + name);
        // A linked intl folder leaves the server without its character sets.
        fs::copy(lib / "intl", root_ + "/intl", fs::copy_options::recursive);
        WriteFile(root_ + "/firebird.conf",
                  "RemoteServicePort = " + std::to_string(port_) +
                      "\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = " + root_ +
                      "/security3.fdb\n");
        const std::string security = root_ + "/security3.fdb";
        Isql({"-q"}, "create database '" + security + "';\n");
        Isql({"-q", "-user", "SYSDBA", "-i", "/usr/share/firebird/3.0/security.sql", security}, "");
        Isql({"-q", "-user", "SYSDBA", security},
             "create or alter user SYSDBA password '" + AdminPassword() + "';\ncommit;\n");
        Run("/bin/chown", {"-R", "firebird:firebird", root_});
        Start();
    }
    ~PrivateFirebirdServer() {
        if (server_.state() == QProcess::NotRunning)
            return;
        QThread::msleep(500);  // a TERM right after a disconnect was seen to hang
        server_.terminate();
        if (!server_.waitForFinished(5000))
            Kill();
    }
    PrivateFirebirdServer(const PrivateFirebirdServer&) = delete;
    PrivateFirebirdServer& operator=(const PrivateFirebirdServer&) = delete;

    // The server part of a database address: "127.0.0.1/port".
    std::string Host() const { return "127.0.0.1/" + std::to_string(port_); }
    std::string Address(const std::string& path) const { return Host() + ":" + path; }

    void Start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FIREBIRD", QString::fromStdString(root_));
        env.insert("FIREBIRD_LOCK", QString::fromStdString(root_ + "/lock"));
        server_.setProcessEnvironment(env);
        server_.setStandardOutputFile(QString::fromStdString(root_ + "/server.log"),
                                      QIODevice::Append);
        server_.setStandardErrorFile(QString::fromStdString(root_ + "/server.log"),
                                     QIODevice::Append);
        server_.start("/usr/bin/setpriv", {"--reuid=firebird", "--regid=firebird", "--init-groups",
                                           "/usr/sbin/firebird"});
        if (!server_.waitForStarted())
            throw std::runtime_error("cannot start the private Firebird server");
        for (int i = 0; i < 200; ++i) {
            if (Accepts())
                return;
            QThread::msleep(50);
        }
        throw std::runtime_error("the private Firebird server does not answer");
    }

    // Ends the server at once, as a power cut would.
    void Kill() {
        server_.kill();
        server_.waitForFinished(5000);
    }

  private:
    static int FreePort() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(s, reinterpret_cast<sockaddr*>(&a), len) != 0 ||
            ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
            ::close(s);
            throw std::runtime_error("no free port");
        }
        ::close(s);
        return ntohs(a.sin_port);
    }

    bool Accepts() const {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port_));
        const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(s);
        return ok;
    }

    // isql-fb on the server's folder, embedded (before the server runs).
    void Isql(std::initializer_list<std::string> list, const std::string& input) const {
        QStringList args;
        for (const std::string& a : list)
            args << QString::fromStdString(a);
        QProcess isql;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FIREBIRD", QString::fromStdString(root_));
        env.insert("FIREBIRD_LOCK", QString::fromStdString(root_ + "/lock"));
        env.remove("ISC_USER");
        env.remove("ISC_PASSWORD");
        isql.setProcessEnvironment(env);
        isql.start("isql-fb", args);
        isql.write(input.data(), static_cast<qint64>(input.size()));
        isql.closeWriteChannel();
        if (!isql.waitForFinished(60000) || isql.exitCode() != 0)
            throw std::runtime_error("isql-fb failed: " +
                                     isql.readAllStandardError().toStdString());
    }

    static void Run(const QString& program, std::initializer_list<std::string> list) {
        QStringList args;
        for (const std::string& a : list)
            args << QString::fromStdString(a);
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            throw std::runtime_error("failed: " + program.toStdString());
    }

    std::string root_;
    int port_;
    QProcess server_;
};

}  // namespace testsupport
