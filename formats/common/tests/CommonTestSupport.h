#pragma once
// Small compound files built in the tests, and concrete reader and writer
// bases over them.
#include "formats/common/OcBinaryWriter.h"
#include "formats/common/OcStorageReader.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "foundation/base/tests/TestTools.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

inline const unsigned short* u16(const char16_t* s)
{
    return reinterpret_cast<const unsigned short*>(s);
}

struct TempFile
{
    FILE* f = std::tmpfile();
    ~TempFile()
    {
        if (f)
            std::fclose(f);
    }
    std::vector<unsigned char> bytes() const
    {
        std::vector<unsigned char> out;
        std::fflush(f);
        std::fseek(f, 0, SEEK_END);
        out.resize(static_cast<size_t>(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        if (!out.empty() && std::fread(out.data(), 1, out.size(), f) != out.size())
            out.clear();
        return out;
    }
};

// A writer base over a new compound file.
class TestWriter : public OcBinaryWriter
{
public:
    void start(FILE* file) override
    {
        m_root.reset(new SsrwOORootStorage());
        m_root->createInStream(file);
    }
    void finish() override
    {
        if (m_root)
            m_root->close(false);
        m_root.reset();
    }
    SsrwOORootStorage* getRootStorage() override { return m_root.get(); }

private:
    std::unique_ptr<SsrwOORootStorage> m_root;
};

// A reader base over the bytes of a file, kept alive with it.
struct TestReader
{
    explicit TestReader(std::vector<unsigned char> fileBytes) : bytes(std::move(fileBytes))
    {
        reader.openInBuf(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    std::vector<unsigned char> bytes;
    OcStorageReader reader;
};

using zvtest::readFile;
bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes);
// A fresh directory under the build folder for one test.
std::string scratchDir(const std::string& name);
// Runs a command line through the shell; its standard output, and the exit
// status in *status.
std::string runCommand(const std::string& command, int* status);
