#pragma once
// Helpers of the graphics tests: a private temporary folder and the pinned
// fontconfig setup.
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

namespace pgtest {

struct TempDir
{
    std::string path;
    TempDir()
    {
        const char* base = std::getenv("TMPDIR");
        std::string t = std::string(base && *base ? base : "/tmp") + "/zvpgXXXXXX";
        if (mkdtemp(&t[0]))
            path = t;
    }
    ~TempDir()
    {
        if (path.empty())
            return;
        if (DIR* d = opendir(path.c_str()))
        {
            while (dirent* e = readdir(d))
            {
                const std::string n = e->d_name;
                if (n != "." && n != "..")
                    unlink((path + "/" + n).c_str());
            }
            closedir(d);
        }
        rmdir(path.c_str());
    }
};

// Fonts come only from the folders of the committed configuration. Called
// before the first font is asked for.
inline void useTestFonts()
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
}

} // namespace pgtest
