#include "formats/word/WrdFileVersion.h"

#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"

#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

struct ClosedFile
{
    void operator()(FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};

uint16_t word16(const unsigned char* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

// The main stream's identifier and version number of a compound file, the
// first four bytes of its "WordDocument" stream.
std::string compoundWordVersion(FILE* f)
{
    try
    {
        SsrwOORootStorage root;
        root.openInStream(f, STG_READ);
        if (root.findChild("WordDocument") != 1)
        {
            root.close(true);
            return std::string();
        }
        std::unique_ptr<SsrwOOStgStream> s(root.openStream("WordDocument"));
        if (!s || s->getBytesAvailableToRead() < 4)
        {
            s.reset();
            root.close(true);
            return std::string();
        }
        const uint16_t ident = s->readLEword();
        const uint16_t nFib = s->readLEword();
        s.reset();
        root.close(true);
        // Word 97 and later write 0xA5EC and a version of 193 or more; Word
        // 6.0 wrote 101 to 103, Word 95 104 and 105.
        if (ident != 0xA5DC && !(ident == 0xA5EC && nFib < 0xC0))
            return std::string();
        return nFib <= 103 ? "Word 6.0" : "Word 95";
    }
    catch (...)
    {
        return std::string();
    }
}

} // namespace

std::string wrdEarlierWordVersion(FILE* file)
{
    if (!file || std::fseek(file, 0, SEEK_SET) != 0)
        return std::string();
    unsigned char head[8] = {0};
    if (std::fread(head, 1, sizeof head, file) != sizeof head)
        return std::string();
    static const unsigned char kCompound[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    bool compound = true;
    for (int i = 0; i < 8; ++i)
        compound = compound && head[i] == kCompound[i];
    if (compound)
    {
        std::rewind(file);
        return compoundWordVersion(file);
    }
    // The plain files of the earlier versions start with their identifier.
    switch (word16(head))
    {
    case 0xA59B: return "Word 1.0";
    case 0xA5DB: return "Word 2.0";
    case 0xBE31:
    case 0xBE32: return head[2] == 0 && head[3] == 0 ? "Word for DOS" : std::string();
    case 0x37FE: return "Word for the Macintosh";
    default: return std::string();
    }
}

std::string wrdEarlierWordVersion(const std::string& path)
{
    std::unique_ptr<FILE, ClosedFile> f(std::fopen(path.c_str(), "rb"));
    return f ? wrdEarlierWordVersion(f.get()) : std::string();
}
