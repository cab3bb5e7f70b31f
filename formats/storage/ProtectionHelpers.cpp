#include "formats/storage/ProtectionUtil.h"
#include "foundation/base/CsException.h"

#include <cstdio>

namespace BASE {

int XML_Char_cmp(const unsigned short* a, const unsigned short* b)
{
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    for (;; ++a, ++b) {
        const int d = int(*a) - int(*b);
        if (d != 0 || *a == 0)
            return d;
    }
}

int stricmp(const char* a, const char* b)
{
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    for (; *a && *b; ++a, ++b) {
        const signed char x = static_cast<signed char>(*a | 0x20);
        const signed char y = static_cast<signed char>(*b | 0x20);
        if (x != y)
            return int(x) - int(y);
    }
    // The terminator is compared as it is, so a prefix is always lower.
    return *a ? 1 : (*b ? -1 : 0);
}

bool IsNotZipFile(const unsigned char* head, int n)
{
    return !(head && n > 3 && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4);
}

bool IsShortFile(const char* path, unsigned char* head, int n)
{
    if (!path)
        return false;
    FILE* f = std::fopen(path, "r");
    if (!f)
        return false;
    size_t got = 0;
    if (head && n > 0)
        got = std::fread(head, 1, size_t(n), f);
    std::fclose(f);
    return n > 0 && got < size_t(n);
}

bool IsPackageFile(const char* path)
{
    unsigned char head[4] = {};
    if (!path || IsShortFile(path, head, 4))
        return false;
    // IsShortFile answers false for a file it cannot open: look again.
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    bool ours = !IsNotZipFile(head, 4);
    if (!ours)
    {
        try
        {
            ours = ProtectionUtil::CheckIf2007EncryptedL(f);
        }
        catch (const CsException&)
        {
            ours = false;
        }
    }
    std::fclose(f);
    return ours;
}

} // namespace BASE
