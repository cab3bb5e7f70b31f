#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// Reads an archive on a C stream that the caller opened (for reading) and
// closes after this object is gone. Errors raise ApplicationException.
class MiniZipReader
{
public:
    explicit MiniZipReader(FILE* file);   // initWithFile
    ~MiniZipReader();
    MiniZipReader(const MiniZipReader&) = delete;
    MiniZipReader& operator=(const MiniZipReader&) = delete;

    const std::vector<std::string>& getFileList() const { return m_names; }
    int getFileCount();
    std::optional<std::vector<uint8_t>> getBytes(const std::string& name);

private:
    void prepareZipForUse();

    void* m_uf = nullptr;
    std::vector<std::string> m_names;
};

// Reads every member of the archive in the bytes as MiniZipReader does: the
// one entry of outside data into these classes (tests and fuzzing). Answers
// the number of members read whole; raises ApplicationException on a bad
// archive or member.
int ReadAllMembersWithMiniZipReader(const uint8_t* bytes, size_t size);
