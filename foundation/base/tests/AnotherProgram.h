#pragma once
// What another program does to a file a test holds open: writes into the
// file itself (a shell's redirection: the same file, truncated), or saves a
// new file over its path (written beside it and renamed over it, as careful
// editors save). Both true when done.
#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

namespace zvtest
{

inline bool writeIntoFile(const std::string& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f)
        return false;
    const bool written = ::ftruncate(fileno(f), 0) == 0 && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

inline bool renameOver(const std::string& path, const std::string& bytes)
{
    const std::string beside = path + ".another-program";
    std::ofstream(beside, std::ios::binary) << bytes;
    return std::rename(beside.c_str(), path.c_str()) == 0;
}

} // namespace zvtest
