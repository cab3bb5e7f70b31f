#include "formats/storage/ProtectionUtil.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/zvstring.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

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

namespace {
// The file at path opened for reading when it is a regular file; null for
// anything else. Opened without waiting: a named pipe would wait for a
// writer, for ever when none comes.
FILE* OpenRegularFile(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    FILE* f = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::fdopen(fd, "rb") : nullptr;
    if (!f)
        ::close(fd);
    return f;
}
} // namespace

bool IsShortFile(const char* path, unsigned char* head, int n)
{
    if (!path)
        return false;
    FILE* f = OpenRegularFile(path);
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
    FILE* f = OpenRegularFile(path);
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

namespace {
bool StartsAsCompoundFile(FILE* file)
{
    static const unsigned char kCompound[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    unsigned char head[8] = {};
    std::fseek(file, 0, SEEK_SET);
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fseek(file, 0, SEEK_SET);
    return got == sizeof head && std::memcmp(head, kCompound, sizeof head) == 0;
}
} // namespace

int OpenPackageForReading(FILE** file, const ORX::zvstring& password)
{
    // Only a compound file can hold an encrypted package.
    if (!StartsAsCompoundFile(*file))
        return 0;
    const int r = ProtectionUtil::CheckIf2007EncryptedL(file, password, ProtectionUtil::kEncFileUnknown);
    if (r < 0)
        // A wrong password given is wrong, not missing.
        return !password.empty() && r == -1 ? -2 : r;
    // A compound file still there is an encryption this reader cannot open.
    if (r == 0 && StartsAsCompoundFile(*file))
        return -46;
    return 0;
}

} // namespace BASE
