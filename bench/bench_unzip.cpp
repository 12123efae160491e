// Unpacking a 200 MB split archive: the component's time as a ratio to
// `7zz x` on the same archive in the same run, and its peak memory (maxrss of
// a child process that only unpacks) for two archive sizes.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/BenchTiming.h"
#include "platform/zip/ZipArchiver.h"
#include "tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// Half text that compresses, half bytes that do not, in files of 10 MB.
void MakeTree(const std::string& root, std::size_t megabytes) {
    std::string text;
    for (int i = 0; text.size() < (10u << 20); ++i)
        text += "INSERT INTO ITEM VALUES (" + std::to_string(i) + ", 'PRODUTO " +
                std::to_string(i * 7919 % 100003) + "', " + std::to_string(i % 977) + ".50);\r\n";
    text.resize(10u << 20);
    for (std::size_t i = 0; i < megabytes / 10; ++i)
        testsupport::WriteFile(
            root + "/d" + std::to_string(i % 4) + "/f" + std::to_string(i),
            i % 2 ? testsupport::NoiseBytes(10u << 20, static_cast<unsigned>(i)) : text);
}

void Unpack(const std::string& archive, const std::string& target) {
    fs::remove_all(target);
    zip::ZipArchiver a;
    a.FileName = archive;
    a.OpenArchive();
    a.BaseDir = target;
    a.ExtractFiles("*.*");
    a.CloseArchive();
}

// Peak resident memory in KB of a child that only unpacks.
long UnpackPeakKb(const std::string& archive, const std::string& target) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        try {
            Unpack(archive, target);
            ::_exit(0);
        } catch (...) {
            ::_exit(1);
        }
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("unpacking failed in the child");
    return usage.ru_maxrss;
}

std::string MakeArchive(const testsupport::ScratchFolder& dir, const std::string& name,
                        std::size_t megabytes) {
    MakeTree(dir / (name + "-src"), megabytes);
    bench::Shell("cd '" + dir.path().string() + "' && zip -q -r -s 20m " + name + ".zip " + name +
                 "-src");
    return dir / (name + ".zip");
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t megabytes = argc > 1 ? std::stoul(argv[1]) : 200;
    const int runs = 3;
    testsupport::ScratchFolder dir("bench-unzip");
    const std::string big = MakeArchive(dir, "big", megabytes);
    const std::string small = MakeArchive(dir, "small", megabytes / 4);

    const double sevenZip = bench::Best(runs, [&] {
        fs::remove_all(dir / "oracle");
        bench::Shell("7zz x -y -o'" + dir / "oracle" + "' '" + big + "' >/dev/null");
    });
    const double ours = bench::Best(runs, [&] { Unpack(big, dir / "ours"); });
    const long peakBig = UnpackPeakKb(big, dir / "ours");
    const long peakSmall = UnpackPeakKb(small, dir / "ours-small");

    std::printf("archive: %zu MB of files in 20 MB pieces, best of %d runs\n", megabytes, runs);
    std::printf("7zz x:       %.3f s\n", sevenZip);
    std::printf("ZipArchiver: %.3f s  ratio %.2f (target <= 1.2)\n", ours, ours / sevenZip);
    std::printf("peak memory: %ld KB for %zu MB, %ld KB for %zu MB\n", peakBig, megabytes,
                peakSmall, megabytes / 4);
    return 0;
}
