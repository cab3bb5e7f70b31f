// Replays fuzz inputs through one fuzz target's entry point:
//   fuzz_replay TARGET PATH...
// each PATH is a file or a folder of files (a missing folder is skipped).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Declared ahead of ReplayTargets.h, the include that brings in kReplayTargets.
struct ReplayTarget
{
    const char* name;
    int (*run)(const uint8_t* data, size_t size);
    int (*init)(int* argc, char*** argv);  // null when the target has none
};

}  // namespace

#include "ReplayTargets.h"

namespace fs = std::filesystem;

static void replay(const ReplayTarget& target, const fs::path& p, int& count)
{
    std::ifstream in(p, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A file that
    // cannot be opened gives zero bytes, which are still run and counted.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++count;
}

int main(int argc, char** argv)
{
    const ReplayTarget* target = nullptr;
    if (argc >= 2)
        for (const ReplayTarget& t : kReplayTargets)
            if (std::strcmp(t.name, argv[1]) == 0)
                target = &t;
    // A missing argument and an unknown name both end here, with exit status 2.
    if (!target)
    {
        std::fprintf(stderr, "usage: fuzz_replay TARGET PATH...; targets:");
        for (const ReplayTarget& t : kReplayTargets)
            std::fprintf(stderr, " %s", t.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    // Runs before the first input and may change argc and argv, which the loop below then reads.
    if (target->init)
        target->init(&argc, &argv);
    int count = 0;
    for (int i = 2; i < argc; ++i)
    {
        fs::path p(argv[i]);
        std::error_code ec;
        if (fs::is_directory(p, ec))
        {
            // Only the file's own name is tested for a leading dot: ".keep" is skipped, ".cache/a"
            // is replayed.
            for (const fs::directory_entry& e : fs::recursive_directory_iterator(p))
                if (e.is_regular_file() && e.path().filename().string()[0] != '.')
                    replay(*target, e.path(), count);
        }
        else if (fs::is_regular_file(p, ec))
            replay(*target, p, count);
    }
    // Reached only when no input stopped the process; zero inputs also count as success.
    std::printf("replayed %d inputs of %s\n", count, target->name);
    return 0;
}
