#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Writes an archive on a C stream that the caller opened (for reading and
// writing when appending) and closes after this object is gone. Opening
// raises ApplicationException; writing answers false.
class MiniZipWriter
{
public:
    // A new archive, or members added to the archive on the stream when
    // append is true.
    MiniZipWriter(FILE* file, bool append);   // initWithFile:append:
    ~MiniZipWriter();
    MiniZipWriter(const MiniZipWriter&) = delete;
    MiniZipWriter& operator=(const MiniZipWriter&) = delete;

    bool addFileToZip(const std::string& path, const std::string& newname);
    bool addFile(const std::string& name, const std::vector<uint8_t>& data);
    bool closeZipFile2();

private:
    void* m_zf = nullptr;
};
