// Replays fuzz inputs through a target's LLVMFuzzerTestOneInput: each argument
// is a file or a folder of files (a missing folder is skipped).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

static void replay(const fs::path& p, int& count)
{
    std::ifstream in(p, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++count;
}

int main(int argc, char** argv)
{
    int count = 0;
    for (int i = 1; i < argc; ++i)
    {
        fs::path p(argv[i]);
        std::error_code ec;
        if (fs::is_directory(p, ec))
        {
            for (const fs::directory_entry& e : fs::recursive_directory_iterator(p))
                if (e.is_regular_file() && e.path().filename().string()[0] != '.')
                    replay(e.path(), count);
        }
        else if (fs::is_regular_file(p, ec))
            replay(p, count);
    }
    std::printf("replayed %d inputs\n", count);
    return 0;
}
