// Writes the seed corpus of the record-file fuzzer: our writer's output for both files and the
// hand-made graphs of the decoder tests (good and malformed). Rerun after changing the samples:
//   cmake --build --preset fuzz --target nrbf_seeds && build/asan/fuzz/nrbf_seeds fuzz/corpus/nrbf
#include "game/progress/NrbfWriter.h"
#include "support/nrbf_samples.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
int written = 0;

void seed(const std::filesystem::path& dir, const std::string& name, const std::string& bytes) {
    std::string file;
    for (char c : name) file += (std::isalnum(static_cast<unsigned char>(c)) ? c : '-');
    std::ofstream(dir / (file + ".bin"), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ++written;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: nrbf_seeds DIR\n");
        return 2;
    }
    using namespace skytest::nrbf_samples;
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    seed(dir, "writer-shared-empty", nrbf::writeInt32ArrayRecord(kShared, {}));
    seed(dir, "writer-shared-24", nrbf::writeInt32ArrayRecord(kShared, std::vector<std::int32_t>(24, 1)));
    seed(dir, "writer-levels-10", nrbf::writeInt32ArrayRecord(kLevels, std::vector<std::int32_t>{3, 2, 1, 0, 3, 3, 2, 1, 0, 0}));
    for (const auto& g : foreignGraphs()) seed(dir, std::string("foreign-") + g.name, g.bytes);
    for (const auto& b : badGraphs()) seed(dir, std::string("bad-") + b.name, b.bytes);
    std::printf("%d seeds in %s\n", written, dir.c_str());
    return 0;
}
