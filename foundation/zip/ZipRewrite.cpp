#include "foundation/zip/ZipRewrite.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/FileHelpers.h"
#include "foundation/engine/OrderedJobs.h"
#include "foundation/engine/Utf8.h"
#include "foundation/zip/MiniZipSupport.h"
#include "foundation/zip/ZipReader.h"
#include "foundation/zip/ZipStreamAdapter.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <system_error>
#include <thread>
#include <zlib.h>
#include <atomic>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ORX {
namespace minizip {

namespace {

const uint64_t kMax32 = std::numeric_limits<uint32_t>::max();
const uLong kUtf8NameFlag = 0x800;
// The bytes of a new member read and compressed at a time.
const size_t kAddRun = size_t(256) << 10;

// Owners that release on every way out.
struct StreamCloser
{
    FILE* f;
    ~StreamCloser() { if (f) std::fclose(f); }
};

struct ReaderCloser
{
    unzFile h;
    ~ReaderCloser() { if (h) unzClose(h); }
};

struct MemberCloser
{
    unzFile h;
    ~MemberCloser() { unzCloseCurrentFile(h); }
};

struct FdCloser
{
    int fd;
    ~FdCloser() { if (fd >= 0) ::close(fd); }
};

// The new archive beside the old one: removed unless it was moved into place.
struct NewArchive
{
    std::string path;
    FILE* stream = nullptr;
    zipFile zip = nullptr;
    bool done = false;
    ~NewArchive()
    {
        if (zip)
            zipClose(zip, nullptr);
        if (stream)
            std::fclose(stream);
        if (!done && !path.empty())
            ::unlink(path.c_str());
    }
};

std::vector<unsigned char> allocate(uint64_t size)
{
    try
    {
        return std::vector<unsigned char>(static_cast<size_t>(size));
    }
    catch (const std::bad_alloc&)
    {
        throw CsException(27650);
    }
}

// Whether a listed name, from unit `skip` on, is exactly the member's name.
// Each byte is sign-extended first, so a byte of 0x80 or more never matches.
bool matches(const zvstring& listed, size_t skip, const std::string& member)
{
    if (listed.size() <= skip || listed.size() - skip != member.size())
        return false;
    for (size_t i = 0; i < member.size(); ++i)
    {
        unsigned short b = static_cast<unsigned short>(static_cast<int16_t>(static_cast<signed char>(member[i])));
        if (listed[skip + i] != b)
            return false;
    }
    return true;
}

// Opens the regular file that becomes a member and gives its size: 27651
// when it cannot be opened, is no regular file or is too long for a member.
int OpenMemberFile(const std::string& filePath, size_t& size)
{
    int fd = ::open(filePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw CsException(27651);
    FdCloser closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) >= kMax32)
        throw CsException(27651);
    size = static_cast<size_t>(st.st_size);
    closer.fd = -1;
    return fd;
}

// Owns a deflate stream until it is ended.
struct DeflateEnder
{
    z_stream* z;
    ~DeflateEnder() { deflateEnd(z); }
};

// Reads the file a run at a time and deflates it as AddFileIntoZip does:
// the same stream, CRC-32, length and text flag.
void PrepareFromFile(const std::string& filePath, PreparedMember& member)
{
    size_t size = 0;
    FdCloser closer{OpenMemberFile(filePath, size)};
    const int fd = closer.fd;
    z_stream z;
    std::memset(&z, 0, sizeof z);
    // As minizip sets up a deflated member.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK)
        throw CsException(27651);
    DeflateEnder ender{&z};
    std::vector<unsigned char> in = allocate(std::min(size, kAddRun));
    std::vector<unsigned char>& out = member.data;
    uLong crc = crc32(0L, Z_NULL, 0);
    size_t got = 0;
    int rc = Z_OK;
    try
    {
        out.resize(std::max<size_t>(size / 4, 4096));
        do
        {
            const size_t want = std::min(in.size(), size - got);
            size_t have = 0;
            while (have < want)
            {
                ssize_t n = ::read(fd, in.data() + have, want - have);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    throw CsException(27651); // shorter than its length
                have += static_cast<size_t>(n);
            }
            got += have;
            crc = crc32(crc, in.data(), static_cast<uInt>(have));
            z.next_in = in.data();
            z.avail_in = static_cast<uInt>(have);
            const int flush = got == size ? Z_FINISH : Z_NO_FLUSH;
            do
            {
                if (z.total_out == out.size())
                    out.resize(out.size() + out.size() / 2);
                z.next_out = out.data() + z.total_out;
                z.avail_out = static_cast<uInt>(out.size() - z.total_out);
                rc = deflate(&z, flush);
                if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
                    throw CsException(27651);
            } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
        } while (got < size);
    }
    catch (const std::bad_alloc&)
    {
        throw CsException(27650);
    }
    if (rc != Z_STREAM_END)
        throw CsException(27651);
    out.resize(z.total_out);
    member.size = size;
    member.crc = static_cast<uint32_t>(crc);
    member.text = z.data_type == Z_TEXT;
}

// A file to add that has no prepared member: deflated ahead of the
// archive's writing, or the code adding it would have thrown.
struct FileToAdd
{
    std::string path;
    bool deflate = false;
    PreparedMember member;
    int32_t error = 0;
};

// Deflates the files marked for it on worker threads, each as soon as a
// worker is free, in list order; Take hands a file out once it is done. The
// workers are joined before the pool goes, whatever happens meanwhile; once
// the rewrite has failed the files not begun are left unread.
class DeflatePool
{
public:
    explicit DeflatePool(std::vector<FileToAdd>& files)
        : m_files(files), m_jobs(files.size(), Workers(files), [this](size_t i) {
              if (m_files[i].deflate)
                  Deflate(m_files[i]);
              return true;
          })
    {
    }

    // The file at i, deflated (or with its error); without workers it is
    // deflated here.
    FileToAdd& Take(size_t i)
    {
        m_jobs.Wait(i, false);
        return m_files[i];
    }

private:
    // Deflating dominates adding a file: one worker per core, none idle; a
    // single file is deflated where it is written.
    static unsigned Workers(const std::vector<FileToAdd>& files)
    {
        size_t count = 0;
        for (const FileToAdd& file : files)
            count += file.deflate ? 1 : 0;
        return count < 2 ? 0u : static_cast<unsigned>(std::min<size_t>(count, std::min(UsableCores(), 8u)));
    }

    static void Deflate(FileToAdd& file)
    {
        try
        {
            PrepareFromFile(file.path, file.member);
        }
        catch (const CsException& e)
        {
            file.error = e.m_code;
        }
        catch (const std::bad_alloc&)
        {
            file.error = 27650;
        }
    }

    std::vector<FileToAdd>& m_files;
    OrderedJobs m_jobs; // last: its workers are joined before the files go
};

// The member that holds the prepared bytes, once they are made.
const PreparedMember& Made(const PreparedMember& member)
{
    return member.pending ? member.pending() : member;
}

// Whether AddMember takes the file from its prepared member: a member
// prepared without a file, or one whose file still has the prepared length.
// A member still in the making is waited for only when there is a file to
// compare it with.
bool UsesPrepared(const std::string& filePath, const zvstring& listed, const PreparedMembers* prepared)
{
    if (!prepared)
        return false;
    const PreparedMembers::const_iterator hit = prepared->find(listed);
    if (hit == prepared->end() || (!hit->second.pending && hit->second.size >= kMax32))
        return false;
    struct stat st;
    if (::stat(filePath.c_str(), &st) != 0)
        return errno == ENOENT;
    const PreparedMember& member = Made(hit->second);
    return S_ISREG(st.st_mode) && member.size < kMax32 && static_cast<uint64_t>(st.st_size) == member.size;
}

// Stores a prepared member as a new deflated member `name`, as AddFileIntoZip
// would have written it.
void AddPreparedIntoZip(const PreparedMember& member, const char* name, void* target)
{
    // What a member compressed from a file gets: the time of the save, no
    // external attributes, and the text flag when deflate took the bytes for
    // text, which a raw member does not get by itself.
    zip_fileinfo zi;
    zi.tmz_date = MiniZipSupport::SaveDate();
    zi.dosDate = 0;
    zi.internal_fa = member.text ? Z_TEXT : 0;
    zi.external_fa = 0;
    if (zipOpenNewFileInZip2(target, name, &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                             Z_DEFAULT_COMPRESSION, 1) != ZIP_OK)
        throw CsException(27651);
    for (std::size_t at = 0; at < member.data.size(); at += kAddRun)
    {
        const std::size_t n = std::min(kAddRun, member.data.size() - at);
        if (zipWriteInFileInZip(target, member.data.data() + at, static_cast<unsigned>(n)) != ZIP_OK)
            throw CsException(27651);
    }
    if (zipCloseFileInZipRaw(target, static_cast<uLong>(member.size), member.crc) != ZIP_OK)
        throw CsException(27651);
}

// Adds the file of the folder as member `name`: from its prepared member when
// there is one of the file's present length, else compressed from the file.
void AddMember(const std::string& filePath, const zvstring& listed, const char* name, void* target,
               const PreparedMembers* prepared)
{
    if (UsesPrepared(filePath, listed, prepared))
    {
        const PreparedMember& member = Made(prepared->find(listed)->second);
        if (member.size < kMax32)
        {
            AddPreparedIntoZip(member, name, target);
            return;
        }
    }
    AddFileIntoZip(filePath, name, target);
}

} // namespace

void CopyRawFile(void* source, const char* name, const unz_file_info_s& info, void* target,
                 uint64_t archiveSize)
{
    // Encrypted data cannot be carried over raw: the new entry would lose its
    // encryption flag. No compressed size can exceed the archive.
    if ((info.flag & 1) || info.compressed_size > archiveSize || info.compressed_size > kMax32 ||
        info.uncompressed_size > kMax32)
        throw CsException(27648);
    int method = 0, level = 0;
    if (unzOpenCurrentFile2(source, &method, &level, 1) != UNZ_OK)
        throw CsException(27648);
    MemberCloser member{source};
    const unsigned size = static_cast<unsigned>(info.compressed_size);
    // Read over at once: not cleared first.
    std::unique_ptr<unsigned char[]> data;
    try
    {
        data.reset(new unsigned char[size > 0 ? size : 1]);
    }
    catch (const std::bad_alloc&)
    {
        throw CsException(27650);
    }
    if (size > 0 && unzReadCurrentFile(source, data.get(), size) != static_cast<int>(size))
        throw CsException(27648);

    zip_fileinfo zi;
    zi.tmz_date.tm_sec = info.tmu_date.tm_sec;
    zi.tmz_date.tm_min = info.tmu_date.tm_min;
    zi.tmz_date.tm_hour = info.tmu_date.tm_hour;
    zi.tmz_date.tm_mday = info.tmu_date.tm_mday;
    zi.tmz_date.tm_mon = info.tmu_date.tm_mon;
    zi.tmz_date.tm_year = info.tmu_date.tm_year;
    zi.dosDate = info.dosDate;
    zi.internal_fa = info.internal_fa;
    zi.external_fa = info.external_fa;
    // The UTF-8 name flag is carried over so that other readers still decode
    // the name the same way; the level bits are set by minizip from `level`.
    if (zipOpenNewFileInZip4(target, name, &zi, nullptr, 0, nullptr, 0, nullptr, method, level, 1,
                             -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                             info.flag & kUtf8NameFlag) != ZIP_OK)
        throw CsException(27651);
    if (size > 0 && zipWriteInFileInZip(target, data.get(), size) != ZIP_OK)
        throw CsException(27651);
    if (zipCloseFileInZipRaw(target, info.uncompressed_size, info.crc) != ZIP_OK)
        throw CsException(27651);
}

void AddFileIntoZip(const std::string& filePath, const char* name, void* target)
{
    size_t size = 0;
    FdCloser closer{OpenMemberFile(filePath, size)};
    const int fd = closer.fd;
    // Dated at the save; no attributes.
    zip_fileinfo zi = {};
    zi.tmz_date = MiniZipSupport::SaveDate();
    if (zipOpenNewFileInZip2(target, name, &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                             Z_DEFAULT_COMPRESSION, 0) != ZIP_OK)
        throw CsException(27651);
    // The file is compressed as it is read, a run at a time: the compressed
    // bytes are the same as from one call with the whole file.
    std::vector<unsigned char> data = allocate(std::min<size_t>(size, kAddRun));
    size_t got = 0;
    while (got < size)
    {
        ssize_t n = ::read(fd, data.data(), std::min(data.size(), size - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw CsException(27651); // shorter than its length
        if (zipWriteInFileInZip(target, data.data(), static_cast<unsigned>(n)) != ZIP_OK)
            throw CsException(27651);
        got += static_cast<size_t>(n);
    }
    if (zipCloseFileInZip(target) != ZIP_OK)
        throw CsException(27651);
}

unsigned UsableCores()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// A deflate stream set up as minizip sets one up, and room for its output,
// kept by each thread that deflates runs: set up once, reset for each run.
struct RunDeflater
{
    z_stream zs;
    bool open = false;
    std::unique_ptr<unsigned char[]> out;
    std::size_t room = 0;

    RunDeflater() { std::memset(&zs, 0, sizeof zs); }
    ~RunDeflater()
    {
        if (open)
            deflateEnd(&zs);
    }

    void Start()
    {
        if (open)
        {
            if (deflateReset(&zs) != Z_OK)
                throw CsException(27651);
            return;
        }
        if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK)
            throw CsException(27650);
        open = true;
    }

    // Room for at least `size` bytes of output (its contents not kept).
    void Room(std::size_t size)
    {
        if (room >= size)
            return;
        out.reset();
        room = 0;
        out.reset(new unsigned char[size]);
        room = size;
    }
};

// Deflates the bytes as a run of their own, ending on a byte boundary (a
// sync flush), or with the final block when `last`. A run may refer back
// into `history`, the bytes just before it in the member (at most the 32 KiB
// window), which the inflater has then already produced. Throws 27650 or
// 27651 as MemberCompressor::Deflate does.
DeflatedRun DeflateRun(const unsigned char* history, std::size_t historyCount, const void* bytes, std::size_t count,
                       bool last)
{
    if (count > std::numeric_limits<uInt>::max() / 2 || historyCount > (std::size_t(1) << MAX_WBITS))
        throw CsException(27651);
    try
    {
        static thread_local RunDeflater deflater;
        deflater.Start();
        z_stream& zs = deflater.zs;
        if (historyCount && deflateSetDictionary(&zs, history, static_cast<uInt>(historyCount)) != Z_OK)
            throw CsException(27651);
        // Room for the whole output at once: deflateBound covers a finished
        // stream, the sync flush's marker is less than the final block.
        deflater.Room(deflateBound(&zs, static_cast<uLong>(count)) + 16);
        zs.next_in = static_cast<Bytef*>(const_cast<void*>(bytes));
        zs.avail_in = static_cast<uInt>(count);
        zs.next_out = deflater.out.get();
        zs.avail_out = static_cast<uInt>(deflater.room);
        const int result = deflate(&zs, last ? Z_FINISH : Z_SYNC_FLUSH);
        if (last ? result != Z_STREAM_END : (result != Z_OK || zs.avail_in != 0 || zs.avail_out == 0))
            throw CsException(27651);
        DeflatedRun run;
        run.data.assign(deflater.out.get(), deflater.out.get() + (deflater.room - zs.avail_out));
        run.crc = static_cast<uint32_t>(crc32(0L, static_cast<const Bytef*>(bytes), static_cast<uInt>(count)));
        run.size = count;
        run.type = zs.data_type;
        return run;
    }
    catch (const std::bad_alloc&)
    {
        throw CsException(27650);
    }
}

// The pieces of a member its deflaters take: 4 GiB of bytes, as much as a
// member holds; any after these are deflated by the compressor's own thread.
const std::size_t kMostPieces = std::size_t(1) << 12;
// Threads that deflate the pieces of one member.
const unsigned kMostPieceThreads = 4;

} // namespace

struct MemberCompressor::Work
{
    // Runs handed to the thread, at most kQueued waiting at once: room for a
    // whole first piece, so that the adding thread goes on to the pieces
    // after it while the stream compresses it (and room for one more piece
    // for each deflater once there are pieces).
    static const std::size_t kRun = std::size_t(64) << 10;
    static const std::size_t kQueued = kPieceBytes / kRun + 4;
    // The window a piece may refer back into.
    static const std::size_t kWindow = std::size_t(1) << MAX_WBITS;

    // A piece of the member after its first, deflated by a deflater thread
    // (or, when none took it, by the compressor's thread).
    struct Piece
    {
        std::vector<unsigned char> history;  // the last bytes of the piece before
        std::vector<unsigned char> bytes;
        bool last = false;                   // ends the member
        bool done = false;
        DeflatedRun run;
        int32_t failure = 0;

        void Deflate()
        {
            try
            {
                run = DeflateRun(history.data(), history.size(), bytes.data(), bytes.size(), last);
            }
            catch (const CsException& e)
            {
                failure = e.m_code ? e.m_code : 27651;
            }
            catch (const std::bad_alloc&)
            {
                failure = 27650;
            }
            // Only the deflated bytes are needed from here on.
            std::vector<unsigned char>().swap(bytes);
            std::vector<unsigned char>().swap(history);
            done = true;
        }
    };

    // What the thread takes next: a run to compress, a run deflated
    // elsewhere to put in as it is, the end of the stream's first piece
    // (the stream is flushed to a byte boundary and started afresh), or a
    // piece to put in once it is deflated.
    enum Kind { kBytes, kDeflated, kFirstPieceEnd, kPiece };
    struct Queued
    {
        Kind kind = kBytes;
        std::vector<unsigned char> bytes;
        DeflatedRun run;
        std::size_t piece = 0;
    };

    z_stream zs;
    bool zsOpen = false;
    bool zsFed = false;     // bytes went into zs since it was started
    int type = Z_UNKNOWN;   // the data type of the member's first block
    bool ended = false;     // the last piece wrote the final block
    PreparedMember member;
    int32_t failure = 0;  // the CsException code of a failed compression

    // Kept by the adding thread alone: the run being filled, the bytes added
    // since the stream was last started afresh, the piece being filled once
    // those outgrow one piece, and the end of the bytes before it.
    std::vector<unsigned char> filling;
    std::size_t segment = 0;
    std::unique_ptr<Piece> piece;
    std::vector<unsigned char> window;
    const unsigned pieceThreads;
    const bool oneStream;  // never cut into pieces

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Queued> queue;
    std::size_t queued = kQueued;  // at most this many items waiting
    bool finishing = false;
    bool stopping = false;
    std::thread thread;

    // The pieces handed out, by number (emptied once put in), and whether
    // more can come; guarded by pieceMutex.
    std::mutex pieceMutex;
    std::condition_variable pieceHanded;
    std::vector<std::unique_ptr<Piece>> pieces;
    bool noMorePieces = false;
    std::unique_ptr<OrderedJobs> deflaters;  // started with the second piece

    Work(unsigned threads, bool whole) : pieceThreads(threads), oneStream(whole)
    {
        std::memset(&zs, 0, sizeof zs);
        // As minizip sets up a deflated member: raw stream, default level,
        // memory level and strategy.
        if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL,
                         Z_DEFAULT_STRATEGY) != Z_OK)
            throw CsException(27650);
        zsOpen = true;
        member.crc = static_cast<uint32_t>(crc32(0L, Z_NULL, 0));
    }

    ~Work()
    {
        if (zsOpen)
            deflateEnd(&zs);
    }

    // Deflates what next_in holds into `out` with the flush given; false on
    // a zlib failure. The output goes through a buffer of its own (of the
    // same room each call, so the calls and the stream are those of writing
    // into `out`): growing `out` by a whole run each time would clear those
    // bytes first, though a run mostly deflates to a fraction of its length.
    static bool Drain(z_stream& zs, std::vector<unsigned char>& out, int flush)
    {
        unsigned char buffer[kRun];
        for (;;)
        {
            zs.next_out = buffer;
            zs.avail_out = static_cast<uInt>(kRun);
            const int result = deflate(&zs, flush);
            out.insert(out.end(), buffer, buffer + (kRun - zs.avail_out));
            if (result == Z_STREAM_END)
                return true;
            if (result != Z_OK && result != Z_BUF_ERROR)
                return false;
            // Done once zlib leaves room: the input is taken and, for a
            // flush, everything is out.
            if (zs.avail_in == 0 && zs.avail_out != 0 && flush != Z_FINISH)
                return true;
        }
    }

    // Compresses one run (or, with `finish`, ends the stream).
    void Compress(const unsigned char* bytes, std::size_t count, bool finish)
    {
        if (failure)
            return;
        try
        {
            if (count)
            {
                member.crc = static_cast<uint32_t>(crc32(member.crc, bytes, static_cast<uInt>(count)));
                zsFed = true;
            }
            member.size += count;
            zs.next_in = const_cast<Bytef*>(bytes);
            zs.avail_in = static_cast<uInt>(count);
            if (!Drain(zs, member.data, finish ? Z_FINISH : Z_NO_FLUSH))
                failure = 27651;
            if (finish && type == Z_UNKNOWN)
                type = zs.data_type;
        }
        catch (const std::bad_alloc&)
        {
            failure = 27650;
        }
    }

    // Ends what the stream has with a sync flush and starts it again, so
    // that nothing after refers back past this point.
    void EndStream()
    {
        if (failure || !zsFed)
            return;
        try
        {
            zs.next_in = nullptr;
            zs.avail_in = 0;
            if (!Drain(zs, member.data, Z_SYNC_FLUSH))
            {
                failure = 27651;
                return;
            }
            if (type == Z_UNKNOWN)
                type = zs.data_type;
            if (deflateReset(&zs) != Z_OK)
            {
                failure = 27651;
                return;
            }
            zsFed = false;
        }
        catch (const std::bad_alloc&)
        {
            failure = 27650;
        }
    }

    // Puts a run's deflated bytes after the stream's, its CRC-32 joined to
    // the member's.
    void Append(const DeflatedRun& run)
    {
        try
        {
            member.data.insert(member.data.end(), run.data.begin(), run.data.end());
            member.crc = static_cast<uint32_t>(crc32_combine(member.crc, run.crc, static_cast<z_off_t>(run.size)));
            member.size += run.size;
        }
        catch (const std::bad_alloc&)
        {
            failure = 27650;
        }
    }

    // Ends what the stream has with a sync flush, puts the run's bytes after
    // it and starts the stream again, so that nothing after the run refers
    // back past it.
    void Splice(const DeflatedRun& run)
    {
        if (failure || run.size == 0)
            return;
        EndStream();
        if (failure)
            return;
        if (type == Z_UNKNOWN)
            type = run.type;
        Append(run);
    }

    // Puts piece n in once it is deflated; one that no deflater took is
    // deflated here.
    void PutPiece(std::size_t n)
    {
        if (deflaters && n < kMostPieces)
            deflaters->Wait(n, false);
        std::unique_ptr<Piece> p;
        {
            std::lock_guard<std::mutex> lock(pieceMutex);
            p = std::move(pieces[n]);
        }
        if (failure)
            return;
        if (!p->done)
            p->Deflate();
        if (p->failure)
        {
            failure = p->failure;
            return;
        }
        Append(p->run);
        ended = p->last;
    }

    void Take(Queued& item)
    {
        switch (item.kind)
        {
        case kBytes:
            Compress(item.bytes.data(), item.bytes.size(), false);
            break;
        case kDeflated:
            Splice(item.run);
            break;
        case kFirstPieceEnd:
            EndStream();
            break;
        case kPiece:
            PutPiece(item.piece);
            break;
        }
    }

    // Ends the member, unless its last piece already did.
    void End()
    {
        if (!ended)
            Compress(nullptr, 0, true);
    }

    void Run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;)
        {
            changed.wait(lock, [this] { return stopping || finishing || !queue.empty(); });
            if (stopping)
                return;
            if (queue.empty())
                break;  // finishing, all taken
            Queued item = std::move(queue.front());
            queue.pop_front();
            changed.notify_all();
            lock.unlock();
            Take(item);
            lock.lock();
        }
        lock.unlock();
        End();
    }

    // Hands an item to the thread, or takes it here without one.
    void Hand(Queued item)
    {
        if (!thread.joinable())
        {
            Take(item);
            return;
        }
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return queue.size() < queued; });
        queue.push_back(std::move(item));
        changed.notify_all();
    }

    // Hands the filled run to the thread.
    void HandFilling()
    {
        if (filling.empty())
            return;
        Queued item;
        item.bytes = std::move(filling);
        filling = std::vector<unsigned char>();
        Hand(std::move(item));
    }

    // The deflaters' job n: deflates piece n once it is handed out; false,
    // leaving the jobs after it out, once no more pieces come.
    bool DeflateJob(std::size_t n)
    {
        Piece* p = nullptr;
        {
            std::unique_lock<std::mutex> lock(pieceMutex);
            pieceHanded.wait(lock, [this, n] { return noMorePieces || n < pieces.size(); });
            if (n >= pieces.size())
                return false;
            p = pieces[n].get();
        }
        // Only this job touches the piece until the thread waits for it.
        p->Deflate();
        return true;
    }

    // Hands the piece being filled out for deflating, and the thread an item
    // to put it in by.
    void HandPiece(bool last)
    {
        if (!piece)
            return;
        piece->last = last;
        if (!deflaters && pieceThreads > 0)
        {
            // The first piece after the stream's: deflaters from here on,
            // and room in the queue for the pieces they deflate at once.
            deflaters.reset(new OrderedJobs(kMostPieces, pieceThreads, [this](std::size_t n) { return DeflateJob(n); }));
            std::lock_guard<std::mutex> lock(mutex);
            queued = kQueued + pieceThreads;
        }
        Queued item;
        item.kind = kPiece;
        {
            std::lock_guard<std::mutex> lock(pieceMutex);
            item.piece = pieces.size();
            pieces.push_back(std::move(piece));
        }
        pieceHanded.notify_all();
        Hand(std::move(item));
    }

    // Stops handing out pieces; deflaters waiting for one end.
    void NoMorePieces()
    {
        {
            std::lock_guard<std::mutex> lock(pieceMutex);
            noMorePieces = true;
        }
        pieceHanded.notify_all();
    }

    // Ends the stream's run of bytes (before a run deflated elsewhere, or at
    // the end): the piece being filled is the last of its run.
    void EndSegment(bool last)
    {
        HandFilling();
        HandPiece(last);
        segment = 0;
    }

    // Takes bytes from the adding thread. The first piece of each run of
    // bytes goes to the thread's stream in runs, as a member of one piece
    // always did; the bytes after it are cut into pieces of a fixed length
    // (whatever the threads or timing), each deflated on its own with the end
    // of the piece before as its history, and put in after the stream's.
    void Add(const unsigned char* from, std::size_t count)
    {
        while (count)
        {
            std::size_t take;
            if (oneStream || segment < kPieceBytes)
            {
                if (filling.capacity() < kRun)
                    filling.reserve(kRun);
                take = std::min(count, kRun - filling.size());
                if (!oneStream)
                    take = std::min(take, kPieceBytes - segment);
                filling.insert(filling.end(), from, from + take);
                segment += take;
                if (!oneStream && segment == kPieceBytes)
                    window.assign(filling.end() - kWindow, filling.end());
                if (filling.size() == kRun)
                    HandFilling();
            }
            else
            {
                if (!piece || piece->bytes.size() == kPieceBytes)
                    StartPiece();
                take = std::min(count, kPieceBytes - piece->bytes.size());
                piece->bytes.insert(piece->bytes.end(), from, from + take);
                segment += take;
            }
            from += take;
            count -= take;
        }
    }

    // A new piece once the bytes outgrow the one before.
    void StartPiece()
    {
        std::unique_ptr<Piece> next(new Piece);
        next->bytes.reserve(kPieceBytes);
        if (!piece)
        {
            // The stream's own piece ends here.
            Queued item;
            item.kind = kFirstPieceEnd;
            Hand(std::move(item));
            next->history.swap(window);
        }
        else
        {
            next->history.assign(piece->bytes.end() - kWindow, piece->bytes.end());
            HandPiece(false);
        }
        piece = std::move(next);
    }
};

MemberCompressor::MemberCompressor() : MemberCompressor(std::min(UsableCores(), kMostPieceThreads)) {}

MemberCompressor::MemberCompressor(unsigned pieceThreads) : m_work(new Work(pieceThreads, false))
{
    Start();
}

MemberCompressor::MemberCompressor(Whole) : m_work(new Work(0, true))
{
    Start();
}

void MemberCompressor::Start()
{
    try
    {
        m_work->thread = std::thread([this] { m_work->Run(); });
    }
    catch (const std::system_error&)
    {
        // No thread: Add compresses each run itself.
    }
}

MemberCompressor::~MemberCompressor()
{
    m_work->NoMorePieces();
    if (m_work->thread.joinable())
    {
        {
            std::lock_guard<std::mutex> lock(m_work->mutex);
            m_work->stopping = true;
        }
        m_work->changed.notify_all();
        m_work->thread.join();
    }
    m_work->deflaters.reset();
}

void MemberCompressor::Add(const void* bytes, std::size_t count)
{
    try
    {
        m_work->Add(static_cast<const unsigned char*>(bytes), count);
    }
    catch (const std::bad_alloc&)
    {
        throw CsException(27650);
    }
}

void MemberCompressor::AddDeflated(DeflatedRun run)
{
    try
    {
        m_work->EndSegment(false);
        Work::Queued item;
        item.kind = Work::kDeflated;
        item.run = std::move(run);
        m_work->Hand(std::move(item));
    }
    catch (const std::bad_alloc&)
    {
        throw CsException(27650);
    }
}

void MemberCompressor::EndInput()
{
    try
    {
        m_work->EndSegment(true);
    }
    catch (const std::bad_alloc&)
    {
        throw CsException(27650);
    }
    m_work->NoMorePieces();
    if (m_work->thread.joinable())
    {
        {
            std::lock_guard<std::mutex> lock(m_work->mutex);
            m_work->finishing = true;
        }
        m_work->changed.notify_all();
    }
}

PreparedMember MemberCompressor::Finish()
{
    EndInput();
    if (m_work->thread.joinable())
        m_work->thread.join();
    else
        m_work->End();
    m_work->deflaters.reset();
    if (m_work->failure)
        throw CsException(m_work->failure);
    m_work->member.text = m_work->type == Z_TEXT;
    return std::move(m_work->member);
}

DeflatedRun MemberCompressor::Deflate(const void* bytes, std::size_t count)
{
    return DeflateRun(nullptr, 0, bytes, count, false);
}

namespace {

// Takes the first entry of `listed` that names the member out of the list;
// false when none does.
bool takeMatch(std::vector<zvstring>& listed, size_t skip, const std::string& member)
{
    auto hit = listed.begin();
    while (hit != listed.end() && !matches(*hit, skip, member))
        ++hit;
    if (hit == listed.end())
        return false;
    listed.erase(hit);
    return true;
}

} // namespace

namespace {

// The archive opened for a rewrite: its reader, its length and its entry count.
struct OldArchive
{
    ReaderCloser in{nullptr};
    uint64_t size = 0;
    mode_t mode = 0;
    unz_global_info global;

    // 27648 when the stream is no regular file or no zip archive.
    explicit OldArchive(FILE* src)
    {
        struct stat st;
        if (::fstat(fileno(src), &st) != 0 || !S_ISREG(st.st_mode))
            throw CsException(27648);
        size = static_cast<uint64_t>(st.st_size);
        mode = st.st_mode;
        in.h = ZipReader::openZipFile(src);
        if (unzGetGlobalInfo(in.h, &global) != UNZ_OK)
            throw CsException(27648);
    }
};

// Writes the new archive's members into `target` (opened for creating) from
// the old archive and the folder, as UpdateZipFiles describes; the old
// archive's reader is closed once its members are walked. The archive is
// not closed.
void WriteMembers(OldArchive& old, zipFile target, const zvstring& folderPath, const std::vector<zvstring>& names,
                  bool deleteOnly, const PreparedMembers* prepared, const std::vector<zvstring>* leftOut)
{
    // With `deleteOnly` the names are the members left out, and nothing is
    // added.
    static const std::vector<zvstring> kNone;
    const std::vector<zvstring>& toAdd = deleteOnly ? kNone : names;
    std::vector<zvstring> dropped = deleteOnly ? names : leftOut ? *leftOut : kNone;
    std::vector<zvstring> pending(toAdd);
    const size_t skip = folderPath.size();
    const std::string folder = ToUtf8(folderPath);
    ReaderCloser& in = old.in;
    const unz_global_info& global = old.global;
    const uint64_t archiveSize = old.size;

    // The files to add, found by a first walk that mirrors the one below, so
    // that those without a prepared member are deflated on worker threads
    // while members are written. A walk that fails stops the list there; the
    // second walk fails at the same entry and throws.
    std::vector<FileToAdd> adds;
    if (!toAdd.empty())
    {
        std::vector<zvstring> unmatched(toAdd);
        std::vector<zvstring> unmatchedDropped(dropped);
        std::vector<std::pair<std::string, zvstring>> found;
        int err = global.number_entry > 0 ? unzGoToFirstFile(in.h) : UNZ_END_OF_LIST_OF_FILE;
        std::string name;
        while (err == UNZ_OK)
        {
            unz_file_info info;
            if (unzGetCurrentFileInfo(in.h, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
                break;
            name.assign(info.size_filename + 1, '\0');
            if (unzGetCurrentFileInfo(in.h, &info, &name[0], static_cast<uLong>(name.size()), nullptr, 0, nullptr,
                                      0) != UNZ_OK)
                break;
            name.resize(info.size_filename);
            if (!takeMatch(unmatchedDropped, skip, name))
            {
                auto hit = unmatched.begin();
                while (hit != unmatched.end() && !matches(*hit, skip, name))
                    ++hit;
                if (hit != unmatched.end())
                {
                    found.emplace_back(folder + name, *hit);
                    unmatched.erase(hit);
                }
            }
            err = unzGoToNextFile(in.h);
        }
        if (err == UNZ_END_OF_LIST_OF_FILE)
        {
            try
            {
                for (const zvstring& listed : unmatched)
                {
                    const zvstring tail = listed.size() > skip ? listed.substr(skip) : zvstring();
                    found.emplace_back(folder + ToUtf8(tail), listed);
                }
            }
            catch (const CsException&)
            {
                // The second walk throws at this name.
            }
        }
        adds.resize(found.size());
        for (size_t i = 0; i < found.size(); ++i)
        {
            adds[i].path = found[i].first;
            adds[i].deflate = !UsesPrepared(found[i].first, found[i].second, prepared);
        }
    }
    DeflatePool pool(adds);
    size_t added = 0;
    // Adds the next file, deflated ahead when the first walk found it so.
    const auto addNext = [&](const std::string& filePath, const zvstring& listed, const std::string& member) {
        if (added < adds.size() && adds[added].path == filePath && adds[added].deflate)
        {
            const FileToAdd& file = pool.Take(added++);
            if (file.error)
                throw CsException(file.error);
            AddPreparedIntoZip(file.member, member.c_str(), target);
            return;
        }
        if (added < adds.size() && adds[added].path == filePath)
            ++added;
        else
            added = adds.size();
        AddMember(filePath, listed, member.c_str(), target, prepared);
    };

    if (global.number_entry > 0)
    {
        // Every entry is walked; an entry that cannot be read stops the
        // rewrite rather than leave members out of the new archive.
        int err = unzGoToFirstFile(in.h);
        std::string name;
        // Names of the entries replaced in place.
        std::set<std::string> replaced;
        while (err == UNZ_OK)
        {
            unz_file_info info;
            if (unzGetCurrentFileInfo(in.h, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
                throw CsException(27648);
            name.assign(info.size_filename + 1, '\0');
            if (unzGetCurrentFileInfo(in.h, &info, &name[0], static_cast<uLong>(name.size()),
                                      nullptr, 0, nullptr, 0) != UNZ_OK)
                throw CsException(27648);
            name.resize(info.size_filename);

            auto hit = pending.begin();
            while (hit != pending.end() && !matches(*hit, skip, name))
                ++hit;
            if (takeMatch(dropped, skip, name))
            {
                // Left out; a name also added goes at the end.
            }
            else if (hit != pending.end())
            {
                const zvstring listed = *hit;
                pending.erase(hit);
                addNext(folder + name, listed, name);
                replaced.insert(name);
            }
            else if (replaced.count(name) != 0)
            {
                // A later entry of a name replaced above: readers take the
                // last entry of a name, so a copy of it would hide the new
                // member. It is left out.
            }
            else
                CopyRawFile(in.h, name.c_str(), info, target, archiveSize);
            err = unzGoToNextFile(in.h);
        }
        if (err != UNZ_END_OF_LIST_OF_FILE)
            throw CsException(27648);
    }
    unzClose(in.h);
    in.h = nullptr;

    {
        for (const zvstring& listed : pending)
        {
            zvstring tail = listed.size() > skip ? listed.substr(skip) : zvstring();
            std::string member;
            for (unsigned short u : tail)
                member.push_back(static_cast<char>(u & 0xFF));
            addNext(folder + ToUtf8(tail), listed, member);
        }
    }
}

} // namespace

void UpdateZipFiles(const zvstring& archivePath, const zvstring& folderPath,
                    const std::vector<zvstring>& names, bool deleteOnly, const PreparedMembers* prepared,
                    bool durable, const std::vector<zvstring>* leftOut)
{
    // An archive reached through a link is rewritten where the link leads.
    const SaveTarget target = ResolveSaveTarget(ToUtf8(archivePath));
    const std::string& archive = target.path;
    if (target.type != S_IFREG)
        throw CsException(27648);
    FILE* src = std::fopen(archive.c_str(), "rbe");
    if (!src)
        throw CsException(27648);
    StreamCloser srcCloser{src};
    OldArchive old(src);

    NewArchive out;
    try
    {
        out.stream = CreateFileBeside(archive, out.path);
    }
    catch (const CsException&)
    {
        throw CsException(27651);
    }
    zlib_filefunc_def table;
    chio_fill_filefunc(&table, out.stream);
    out.zip = zipOpen2("", APPEND_STATUS_CREATE, nullptr, &table);
    if (!out.zip)
        throw CsException(27651);
    WriteMembers(old, out.zip, folderPath, names, deleteOnly, prepared, leftOut);

    int closed = zipClose(out.zip, nullptr);
    out.zip = nullptr;
    if (closed != ZIP_OK)
        throw CsException(27651);
    // The new archive keeps the permissions of the one it replaces.
    ::fchmod(fileno(out.stream), old.mode & 07777);
    bool ok = std::fflush(out.stream) == 0 && !std::ferror(out.stream) && (!durable || ::fsync(fileno(out.stream)) == 0);
    ok = std::fclose(out.stream) == 0 && ok;
    out.stream = nullptr;
    if (!ok)
        throw CsException(27651);
    std::fclose(src);
    srcCloser.f = nullptr;

    if (std::rename(out.path.c_str(), archive.c_str()) != 0)
        throw CsException(1);
    out.done = true;
}

void RewriteZipInto(FILE* source, FILE* destination, const zvstring& folderPath, const std::vector<zvstring>& names,
                    const PreparedMembers* prepared, const std::vector<zvstring>* leftOut)
{
    if (!source)
        throw CsException(27648);
    OldArchive old(source);
    if (!destination)
        throw CsException(27651);
    // A closer that leaves the stream open: the caller owns it.
    struct NewMembers
    {
        zipFile zip;
        ~NewMembers()
        {
            if (zip)
                zipClose(zip, nullptr);
        }
    } out{nullptr};
    zlib_filefunc_def table;
    chio_fill_filefunc(&table, destination);
    out.zip = zipOpen2("", APPEND_STATUS_CREATE, nullptr, &table);
    if (!out.zip)
        throw CsException(27651);
    WriteMembers(old, out.zip, folderPath, names, false, prepared, leftOut);
    const int closed = zipClose(out.zip, nullptr);
    out.zip = nullptr;
    if (closed != ZIP_OK || std::fflush(destination) != 0 || std::ferror(destination))
        throw CsException(27651);
}

void DeleteFiles(const zvstring& archivePath, const zvstring& folderPath,
                 const std::vector<zvstring>& names, bool durable)
{
    UpdateZipFiles(archivePath, folderPath, names, true, nullptr, durable);
}

} // namespace minizip
} // namespace ORX
