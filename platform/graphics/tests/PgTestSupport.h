#pragma once
// Helpers of the graphics tests: a private temporary folder and the pinned
// fontconfig setup.
#include "foundation/base/tests/TempFolders.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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
    // The whole tree goes: a test may have made folders (a home with its
    // application folders) inside.
    ~TempDir() { zvtest::removeTempTree(path); }
};

// Fonts come only from the folders of the committed configuration. Called
// before the first font is asked for.
inline void useTestFonts()
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
}

} // namespace pgtest
