/*
 * Walks, reads and writes archive members through minizip handles that the callers own. A handle
 * has one current member: LocateMember and CollectNames move it, while CurrentMember and
 * ReadCurrentMember act wherever it stands, so a read has to follow a locate on the same handle.
 * Reading takes the raw bytes from minizip, inflates and checks them here and passes them on in
 * pieces, which GetBytes gathers in memory. Writing goes through AddMember for files and byte
 * arrays alike, with a date from FileDate or SaveDate.
 */
#include "foundation/zip/MiniZipSupport.h"

#include "foundation/zip/ZipStreamAdapter.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MiniZipSupport {
namespace {

// Folding touches a to z alone, so bytes of 0x80 and above must match exactly even when case is
// ignored.
bool SameName(const std::string& a, const std::string& b, bool ignoreCase)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (ignoreCase) {
            if (x >= 'a' && x <= 'z')
                x = static_cast<char>(x - 'a' + 'A');
            if (y >= 'a' && y <= 'z')
                y = static_cast<char>(y - 'a' + 'A');
        }
        if (x != y)
            return false;
    }
    return true;
}

const size_t kRawPiece = 8192;

} // namespace

void FillStreamFunctions(zlib_filefunc_def& table, FILE* stream)
{
    ORX::minizip::chio_fill_filefunc(&table, stream);
}

bool CurrentMember(unzFile archive, std::string& name, unz_file_info64* info)
{
    unz_file_info64 entry;
    // The first call has no name buffer and serves to learn the name's length; the second fetches
    // the name into a buffer of that size, plus one byte for the terminator.
    if (unzGetCurrentFileInfo64(archive, &entry, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    std::vector<char> buffer(entry.size_filename + 1, 0);
    if (unzGetCurrentFileInfo64(archive, &entry, buffer.data(), static_cast<uLong>(buffer.size()), nullptr, 0,
                                nullptr, 0) != UNZ_OK)
        return false;
    // The length comes from the entry, not from a terminator, so a NUL inside the name is kept and
    // takes part in comparisons.
    name.assign(buffer.data(), entry.size_filename);
    if (info)
        *info = entry;
    return true;
}

bool LocateMember(unzFile archive, const std::string& name, bool ignoreCase)
{
    std::string current;
    // Success leaves the handle on the member found, ready for ReadCurrentMember. Of several
    // matching names the first in the directory wins, and an entry that cannot be read is passed
    // over.
    for (int err = unzGoToFirstFile(archive); err == UNZ_OK; err = unzGoToNextFile(archive))
        if (CurrentMember(archive, current) && SameName(current, name, ignoreCase))
            return true;
    return false;
}

ReadStatus ReadCurrentMember(unzFile archive, uint64_t limit, size_t chunk,
                             const std::function<bool(const std::vector<uint8_t>&)>& sink,
                             const std::function<void()>& opened)
{
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return ReadStatus::OpenFailed;
    // The output is held to this declared size further down, so the limit also bounds what the
    // sink receives when the header understates the real size.
    if (info.uncompressed_size > limit)
        return ReadStatus::TooLarge;
    // Stored and deflated members only; traditional encryption is not used.
    const bool deflated = info.compression_method == Z_DEFLATED;
    // Bit 0 of the flags marks an encrypted member.
    if ((info.compression_method != 0 && !deflated) || (info.flag & 1))
        return ReadStatus::OpenFailed;

    // Closes the member and the inflater on every way out, exceptions too.
    struct Member
    {
        unzFile archive;
        z_stream z = {};
        bool open = false, inflating = false;
        ~Member()
        {
            if (inflating)
                inflateEnd(&z);
            if (open)
                unzCloseCurrentFile(archive);
        }
    } member{archive};
    int method = 0, level = 0;
    // The last argument asks for raw mode: minizip hands out the bytes as stored, neither
    // inflating them nor checking the CRC on close. That is why the function does both itself.
    if (unzOpenCurrentFile2(archive, &method, &level, 1) != UNZ_OK)
        return ReadStatus::OpenFailed;
    member.open = true;
    if (deflated) {
        // Negative window bits select a bare deflate stream, as zip members hold it; with positive
        // ones inflate would expect a zlib header and fail.
        if (inflateInit2(&member.z, -MAX_WBITS) != Z_OK)
            return ReadStatus::OpenFailed;
        member.inflating = true;
    }
    if (opened)
        opened();

    z_stream& z = member.z;
    std::vector<uint8_t> raw(kRawPiece);
    std::vector<uint8_t> out;
    out.reserve(chunk);
    uint64_t total = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    ReadStatus status = ReadStatus::Ok;
    bool ended = false;

    // Hands what is in out to the sink, after checking it against the
    // declared size.
    auto deliver = [&]() {
        if (out.empty())
            return;
        total += out.size();
        // The check precedes the sink, so no byte past the declared size is handed on. With 10000
        // declared, a piece of 8192 passes; a second of 3000 makes 11192 and is dropped as
        // Corrupt.
        if (total > info.uncompressed_size) {
            status = ReadStatus::Corrupt;
            return;
        }
        crc = crc32(crc, out.data(), static_cast<uInt>(out.size()));
        if (!sink(out))
            status = ReadStatus::SinkFailed;
        out.clear();
    };

    while (status == ReadStatus::Ok && !ended) {
        const int got = unzReadCurrentFile(archive, raw.data(), static_cast<unsigned>(raw.size()));
        if (got < 0) {
            status = ReadStatus::Corrupt;
            break;
        }
        if (got == 0) {
            // Out of compressed bytes: a deflate stream must have ended.
            if (deflated)
                status = ReadStatus::Corrupt;
            // For a stored member, running out of bytes is the normal end, and the totals are
            // compared after the loop.
            break;
        }
        if (!deflated) {
            for (int done = 0; done < got && status == ReadStatus::Ok;) {
                // A raw piece can be larger than the chunk: 8192 stored bytes with a chunk of 4096
                // reach the sink as two pieces.
                const size_t n = std::min<size_t>(chunk, static_cast<size_t>(got - done));
                out.assign(raw.begin() + done, raw.begin() + done + static_cast<long>(n));
                done += static_cast<int>(n);
                deliver();
            }
            continue;
        }
        z.next_in = raw.data();
        z.avail_in = static_cast<uInt>(got);
        bool full;
        // One raw piece can fill out many times: 8192 bytes that inflate to 100000 give 24 chunks
        // of 4096 and one of 1696. A full buffer may mean that inflate still holds output, so the
        // loop goes round again even with no input left.
        do {
            const uInt before = z.avail_in;
            out.resize(chunk);
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(chunk);
            const int rc = inflate(&z, Z_NO_FLUSH);
            full = z.avail_out == 0;
            out.resize(chunk - z.avail_out);
            // Z_BUF_ERROR is normal on such an extra round when nothing was pending. Then before
            // is 0, so the empty output does not count as a lack of progress and the loop ends by
            // itself.
            if (rc == Z_STREAM_END)
                ended = true;
            else if ((rc != Z_OK && rc != Z_BUF_ERROR) || (out.empty() && z.avail_in == before && before > 0))
                status = ReadStatus::Corrupt;   // bad data, or no progress on input that is there
            if (status == ReadStatus::Ok)
                deliver();
        } while (status == ReadStatus::Ok && !ended && (z.avail_in > 0 || full));
    }
    // Too few bytes or a wrong CRC shows up only here, when the sink already has the data. A
    // caller must therefore treat what it received as provisional until the status is Ok.
    if (status == ReadStatus::Ok && (total != info.uncompressed_size || crc != info.crc))
        status = ReadStatus::Corrupt;
    return status;
}

bool OpenNewMember(zipFile archive, const std::string& name, const zip_fileinfo& info, bool zip64)
{
    const bool ascii =
        std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return zipOpenNewFileInZip4_64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr,
                                   0, 0, ascii ? 0 : 1u << 11, zip64 ? 1 : 0) == ZIP_OK;
}

bool AddMember(zipFile archive, const std::string& name, const tm_zip& date, const uint8_t* data, size_t size)
{
    // minizip takes the name as a C string, so a name such as "a", NUL, "b" would be stored as
    // "a".
    if (name.find('\0') != std::string::npos)
        return false;
    zip_fileinfo info = {};
    info.tmz_date = date;
    // The 32-bit size field uses 0xFFFFFFFF as its Zip64 mark, so a member of exactly that size
    // needs the Zip64 form as well.
    if (!OpenNewMember(archive, name, info, size >= 0xFFFFFFFFu))
        return false;
    bool ok = true;
    // zipWriteInFileInZip takes at most 4 GiB - 1 at a time.
    for (size_t done = 0; ok && done < size;) {
        // Pieces are at most 1 GiB, which also fits unsigned: 2.5 GiB goes in as 1, 1 and 0.5.
        const unsigned n = static_cast<unsigned>(std::min<size_t>(size - done, 1u << 30));
        ok = zipWriteInFileInZip(archive, data + done, n) == ZIP_OK;
        done += n;
    }
    // The member is closed even after a failed write, so that the archive is not left with an open
    // member; the failure still decides the answer.
    const bool closed = zipCloseFileInZip(archive) == ZIP_OK;
    return ok && closed;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& data)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    data.clear();
    uint8_t buffer[65536];
    while (ok) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal has taken nothing and is simply repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        data.insert(data.end(), buffer, buffer + n);
    }
    close(fd);
    return ok;
}

bool AddFileFromDisk(zipFile archive, const std::string& path, const std::string& newname)
{
    if (!archive)
        return false;
    std::vector<uint8_t> data;
    if (!ReadWholeFile(path, data))
        return false;
    return AddMember(archive, newname, FileDate(path), data.data(), data.size());
}

bool AddBytes(zipFile archive, const std::string& name, const std::vector<uint8_t>& data)
{
    if (!archive)
        return false;
    return AddMember(archive, name, SaveDate(), data.data(), data.size());
}

} // namespace MiniZipSupport

#include <cstdlib>
#include <ctime>
#include <new>

#include "foundation/zip/ApplicationException.h"
#include "foundation/zip/ZipLimits.h"

namespace MiniZipSupport {

int FileCount(unzFile archive)
{
    unz_global_info64 info;
    const int err = unzGetGlobalInfo64(archive, &info);
    if (err != UNZ_OK)
        ThrowApplicationException("Unable to get zip info: " + std::to_string(err));
    // A count above the range of int is capped at 0x7FFFFFFF instead of turning negative.
    return info.number_entry > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(info.number_entry);
}

void CollectNames(unzFile archive, std::vector<std::string>& names)
{
    // Nothing here goes back to the start, so the list is complete only when the first member is
    // current, as minizip leaves it after opening.
    const int count = FileCount(archive);
    std::string name;
    for (int i = 0; i < count; ++i) {
        if (!CurrentMember(archive, name))
            ThrowApplicationException("Unable to process current file.");
        names.push_back(name);
        unzGoToNextFile(archive);
    }
}

std::optional<std::vector<uint8_t>> GetBytes(unzFile archive, const std::string& requested)
{
    // "/xl/styles.xml" is looked up as "xl/styles.xml", while "//a" becomes "/a" and keeps its
    // second slash.
    const std::string name = !requested.empty() && requested[0] == '/' ? requested.substr(1) : requested;
    for (unsigned char c : name)
        if (c == 0 || c >= 0x80)
            return std::nullopt;   // not an ASCII name: no member can be found by it
    if (!LocateMember(archive, name, false))
        return std::nullopt;
    std::vector<uint8_t> data;
    ReadStatus status;
    try {
        status = ReadCurrentMember(archive, ZipLimits::maxInMemoryMemberSize(), 8192,
                                   [&data](const std::vector<uint8_t>& piece) {
                                       data.insert(data.end(), piece.begin(), piece.end());
                                       return true;
                                   });
    } catch (const std::bad_alloc&) {
        ThrowApplicationException("Unable to allocate memory for a read buffer.");
    }
    // The statuses fold into two messages: a member over the limit is reported like corrupt data.
    // Pieces gathered before a failure are dropped with the vector, so a caller never gets half a
    // member.
    if (status == ReadStatus::OpenFailed)
        ThrowApplicationException("Unable to process current file.");
    if (status != ReadStatus::Ok)
        ThrowApplicationException("Unable to unzip current file.");
    return data;
}

namespace {

tm_zip DateOf(const struct tm& t)
{
    tm_zip date = {};
    date.tm_sec = static_cast<uInt>(t.tm_sec);
    date.tm_min = static_cast<uInt>(t.tm_min);
    date.tm_hour = static_cast<uInt>(t.tm_hour);
    date.tm_mday = static_cast<uInt>(t.tm_mday);
    date.tm_mon = static_cast<uInt>(t.tm_mon);
    // struct tm counts years from 1900 and minizip wants the full year, so 124 becomes 2024. The
    // month counts from 0 in both and is copied as it is.
    date.tm_year = static_cast<uInt>(t.tm_year + 1900);
    return date;
}

// A DOS date holds the years 1980 to 2107.
tm_zip ClampedToDos(tm_zip date)
{
    // A date outside the range moves to the nearest end. Month 11 is December, and 58 is the last
    // second because DOS time counts in steps of two.
    if (date.tm_year < 1980)
        return tm_zip{0, 0, 0, 1, 0, 1980};
    if (date.tm_year > 2107)
        return tm_zip{58, 59, 23, 31, 11, 2107};
    return date;
}

} // namespace

tm_zip SaveDate()
{
    struct tm t;
    if (const char* fixed = getenv("SOURCE_DATE_EPOCH"))
    {
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an old value would
        // make a good number look bad.
        errno = 0;
        const long long seconds = strtoll(fixed, &end, 10);
        const time_t at = static_cast<time_t>(seconds);
        // The whole text must be a number: "12x" stops at the x and is refused, as are empty,
        // negative and overflowing values, and the clock is used instead. "86400" is accepted as 2
        // January 1970 and then clamped to 1 January 1980.
        if (*fixed && end && !*end && errno == 0 && seconds >= 0 && gmtime_r(&at, &t))
            return ClampedToDos(DateOf(t));
    }
    const time_t now = time(nullptr);
    if (localtime_r(&now, &t))
        return ClampedToDos(DateOf(t));
    return tm_zip{0, 0, 0, 1, 0, 1980};
}

tm_zip FileDate(const std::string& path)
{
    struct stat st;
    struct tm local;
    if (stat(path.c_str(), &st) == 0 && localtime_r(&st.st_mtime, &local))
        return DateOf(local);
    return tm_zip{};
}

} // namespace MiniZipSupport
