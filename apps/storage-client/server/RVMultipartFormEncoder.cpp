/*
 * Builds a multipart form body in a temporary file: an optional JSON part, one part per repository
 * file, then the closing boundary. The boundary is drawn once in the constructor and used for
 * every part. Encoding opens all inputs before it creates the output, then streams them through
 * one buffer, and on failure overwrites the JSON and removes the file. On success the file stays
 * on disk under the returned path, where contentLength measures it, until wipeAndRemoveBodyFile is
 * called for it.
 */
#include "apps/storage-client/server/RVMultipartFormEncoder.h"

#include "apps/storage-client/model/RVRepository.h"
#include "apps/storage-client/server/RVServerTypes.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/FileHelpers.h"
#include "platform/foundation/PlatformString.h"
#include "platform/foundation/Utf.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

const char* const kRVCRLF = "\r\n";
const char* const kContentTypeHttpHeaderFieldName = "Content-Type";
const char* const kContentDispositionHeaderFieldName = "Content-Disposition";
const char* const kContentLengthHttpHeaderFieldName = "Content-Length";

namespace {

constexpr size_t kCopyChunk = 16384;

// Goes on after short writes: if 60 of 100 bytes are taken, the next call starts at byte 60 with
// 40 left. On failure errno holds the reason, which the encoder reports.
bool encoderWriteAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            // A write of zero bytes sets no errno, so one is supplied to keep the caller from
            // reading a stale code.
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool encoderWriteText(int fd, const std::string& text)
{
    return encoderWriteAll(fd, text.data(), text.size());
}

std::string lastComponent(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file-system name as text: UTF-8, or byte by byte when it is not.
std::u16string nameUnits(const std::string& bytes)
{
    using zvplatform::PlatformString;
    PlatformString s = PlatformString::stringWithBytes(bytes.data(), bytes.size(), zvplatform::StringEncoding::UTF8);
    // Latin-1 gives every byte a character, so a name that is not UTF-8 still gets through: a lone
    // byte 0xE9 becomes unit 233.
    if (s.isNone())
        s = PlatformString::stringWithBytes(bytes.data(), bytes.size(), zvplatform::StringEncoding::ISOLatin1);
    return s.units();
}

} // namespace

// Sixteen random bytes become 32 hex digits. The content is never searched for the boundary, so
// keeping it distinct from the data rests on this randomness alone.
RVMultipartFormEncoder::RVMultipartFormEncoder()
{
    uint8_t bytes[16] = {0};
    size_t got = 0;
    while (got < sizeof bytes)
    {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw CsException(1); // the kernel's generator gives nothing
        got += size_t(n);
    }
    static const char hex[] = "0123456789abcdef";
    for (uint8_t b : bytes)
    {
        m_boundary += hex[b >> 4];
        m_boundary += hex[b & 15];
    }
}

// Measured on disk at each call. Zero can also mean that no file was made or that it is gone.
uint64_t RVMultipartFormEncoder::contentLength() const
{
    struct stat st;
    if (m_tempFileName.empty() || ::stat(m_tempFileName.c_str(), &st) != 0)
        return 0;
    return uint64_t(st.st_size);
}

std::string RVMultipartFormEncoder::fileNameEncodedForContentDisposition(const std::u16string& name)
{
    std::string out;
    out.reserve(name.size());
    for (char16_t unit : name)
    {
        // A quote would end the quoted file name, and CR or LF the header line, so they are
        // written as numbers like everything outside ASCII: a"b becomes a&#34;b.
        if (unit < 128 && unit != u'"' && unit != u'\r' && unit != u'\n')
            out += char(unit);
        else
            out += "&#" + std::to_string(unsigned(unit)) + ";";
    }
    return out;
}

std::optional<std::string> RVMultipartFormEncoder::encodeToTempFileForFiles(
    const std::vector<pf::Ref<RVRepositoryItem>>& files, const std::string* json, ZVError* error)
{
    auto fail = [&](int code) -> std::optional<std::string> {
        if (error)
            *error = RVPosixError(code);
        return std::nullopt;
    };
    // Every local file opens before anything is written.
    std::vector<int> inputs;
    // The descriptors are plain integers, so each exit after this point has to call this itself.
    auto closeInputs = [&inputs] {
        for (int fd : inputs)
            ::close(fd);
        inputs.clear();
    };
    for (const auto& file : files)
    {
        const std::string path = file ? file->absolutePath() : std::string();
        const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        // Taken straight after open, before another call can change errno. It means something only
        // if open failed; a file that did open replaces it below.
        int code = path.empty() ? ENOENT : errno;
        // Opening a directory for reading succeeds, so the kind of file has to be checked
        // separately.
        if (fd >= 0 && ::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode))
            code = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        else if (fd >= 0)
            code = 0;
        if (code != 0)
        {
            if (fd >= 0)
                ::close(fd);
            closeInputs();
            return fail(code);
        }
        // Any failure returns, so inputs[i] always belongs to files[i], and no entry of files is
        // null in the loop that writes the parts.
        inputs.push_back(fd);
    }

    std::string folder;
    try
    {
        folder = ORX::TemporaryFolder();
    }
    catch (const CsException&)
    {
        closeInputs();
        return fail(ORX::TemporaryFolderFailure() ? ORX::TemporaryFolderFailure() : EACCES);
    }
    const zvplatform::PlatformString uuid = zvplatform::PlatformString::uuid();
    if (uuid.isNone())
    {
        closeInputs();
        return fail(EIO);
    }
    const std::string path = folder + "/" + zvplatform::utf::Utf16ToUtf8(uuid.units());
    // O_EXCL refuses a name that already exists, and mode 0600 keeps the body readable by its
    // owner only.
    const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0)
    {
        // Saved before closing the inputs, which may overwrite errno.
        const int code = errno;
        closeInputs();
        return fail(code);
    }
    m_tempFileName = path;

    const std::string B = m_boundary;
    bool ok = true;
    // The && chain stops at the first failed write, so errno still describes that one when the
    // code is picked up below.
    if (json)
        ok = encoderWriteText(out, "--" + B + kRVCRLF) &&
             encoderWriteText(out, std::string("Content-Disposition:form-data; name=\"com.zv.rv.server.request\"; "
                                        "filename=\"com.zv.rv.server.request\"") +
                                kRVCRLF) &&
             encoderWriteText(out, std::string("Content-Type: application/octet-stream") + kRVCRLF + kRVCRLF) &&
             encoderWriteText(out, *json + kRVCRLF);
    std::vector<char> buffer(kCopyChunk);
    for (size_t i = 0; ok && i < files.size(); ++i)
    {
        const std::string name = fileNameEncodedForContentDisposition(nameUnits(lastComponent(files[i]->absolutePath())));
        // Part names count from one: files[0] is sent as "file1".
        ok = encoderWriteText(out, "--" + B + kRVCRLF) &&
             encoderWriteText(out, "Content-Disposition: form-data; filename=\"" + name + "\"; name=\"file" +
                                std::to_string(i + 1) + "\"" + kRVCRLF) &&
             encoderWriteText(out, "Content-Type: " + RVServerTypes::mimeTypeForUTI(files[i]->fileUTI()) + kRVCRLF +
                                kRVCRLF);
        while (ok)
        {
            const ssize_t n = ::read(inputs[i], buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                ok = false;
            // Zero is the end of the file and leaves ok true; a read error has already cleared it.
            if (n <= 0)
                break;
            ok = encoderWriteAll(out, buffer.data(), size_t(n));
        }
        ok = ok && encoderWriteText(out, kRVCRLF);
    }
    ok = ok && encoderWriteText(out, std::string(kRVCRLF) + "--" + B + "--" + kRVCRLF);
    int code = ok ? 0 : (errno ? errno : EIO);
    // Closing can report a write error that was held back, so it may still turn success into
    // failure. An earlier error keeps its own code.
    if (::close(out) != 0 && ok)
    {
        ok = false;
        code = errno;
    }
    closeInputs();
    if (!ok)
    {
        // The boundary line and headers before the JSON take 179 bytes, so 256 more than its size
        // reaches past its end.
        wipeAndRemoveBodyFile(path, json ? json->size() + 256 : 0);
        m_tempFileName.clear();
        return fail(code);
    }
    return path;
}

void RVMultipartFormEncoder::wipeAndRemoveBodyFile(const std::string& path, uint64_t secretBytes)
{
    if (path.empty())
        return;
    if (secretBytes > 0)
    {
        // Opened without O_TRUNC, so that the zeros go over the existing bytes. The sync comes
        // before the unlink, while the file still has its name.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0)
        {
            struct stat st;
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
            {
                // Never writes past the present end: 300 secret bytes in a file of 1000 give 300
                // zeros, in a file of 100 only 100.
                uint64_t left = std::min<uint64_t>(secretBytes, uint64_t(st.st_size));
                const std::vector<char> zeros(std::min<uint64_t>(left, 65536), 0);
                while (left > 0)
                {
                    const size_t n = size_t(std::min<uint64_t>(left, zeros.size()));
                    if (!encoderWriteAll(fd, zeros.data(), n))
                        break;
                    left -= n;
                }
                ::fdatasync(fd);
            }
            ::close(fd);
        }
    }
    ::unlink(path.c_str());
}
