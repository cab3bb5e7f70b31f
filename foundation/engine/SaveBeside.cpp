#include "foundation/engine/SaveBeside.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/FileHelpers.h"

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace ORX {

bool saveBeside(const std::string& dest, const std::function<bool(FILE*)>& write)
{
    std::string tmp;
    // A buffer larger than stdio's 4 KiB, so that a large file goes out in
    // a few hundred writes rather than thousands; it outlives the FILE.
    static const size_t kBufferBytes = 64 * 1024;
    std::unique_ptr<char[]> buffer(new char[kBufferBytes]);
    FILE* f = nullptr;
    try
    {
        f = ORX::CreateFileBeside(dest, tmp);
    }
    catch (const CsException&)
    {
        return false;
    }
    struct stat st;
    mode_t mode;
    if (::stat(dest.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        mode = st.st_mode & 07777;
    else
    {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = std::setvbuf(f, buffer.get(), _IOFBF, kBufferBytes) == 0;
    ok = ok && ::fchmod(fileno(f), mode) == 0;
    ok = ok && write(f);
    ok = std::fflush(f) == 0 && ok;
    ok = !std::ferror(f) && ok;
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(tmp.c_str(), dest.c_str()) != 0)
        ok = false;
    if (!ok)
        ::unlink(tmp.c_str());
    return ok;
}

} // namespace ORX
