#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/engine/zvstring.h"

struct unz_file_info_s;

namespace ORX {
namespace minizip {

// A member compressed before the archive is updated, exactly as
// AddFileIntoZip compresses a file: the raw deflate stream at the default
// level, the CRC-32 and the length of the uncompressed bytes, and whether
// the compressor took the bytes for text (kept in the member's attributes).
//
// A member may still be in the making on another thread when the update
// begins: `pending` then waits until it is made and gives it (or throws what
// making it threw). The update calls it when it comes to store the member, in
// archive order, so that the members before it are stored meanwhile; the
// bytes stored are the same. The member must have no file of its name in the
// working folder, or the update waits for it before anything is written.
struct PreparedMember
{
    std::vector<unsigned char> data;
    uint32_t crc = 0;
    uint64_t size = 0;
    bool text = false;
    std::function<const PreparedMember&()> pending;
};

// Prepared members by the path of their file in the working folder.
typedef std::map<zvstring, PreparedMember> PreparedMembers;

// The cores this process may run on (its affinity), at least one: the
// number of worker threads worth starting.
unsigned UsableCores();

// A run of a member's bytes deflated on its own, as a piece of the member's
// raw deflate stream: no final block, ending on a byte boundary (a sync
// flush), so that it can stand between other pieces. Its CRC-32 and length,
// and the data type zlib found in its first block.
struct DeflatedRun
{
    std::vector<unsigned char> data;
    uint32_t crc = 0;
    uint64_t size = 0;
    int type = 2;  // Z_UNKNOWN
};

// Compresses the bytes of a file while they are being written: Add() takes
// the bytes in any lengths and hands them to a thread of its own in 64 KiB
// runs (a few at most waiting, so little is held); Finish() gives the
// prepared member. Without a thread the bytes are compressed in Add(). Dying
// unfinished stops the thread. Add throws CsException 27650 when memory runs
// out; Finish throws 27650 or 27651 when compressing failed.
//
// A member of at most kPieceBytes is one deflate stream, as AddFileIntoZip
// makes it. The bytes of a longer one are cut into pieces of kPieceBytes
// (the last shorter), which up to `pieceThreads` threads deflate side by
// side, each piece primed with the last 32 KiB of the one before and ended
// by a sync flush (the last by the final block), so that they join into one
// stream. The compressed bytes depend on the bytes alone, never on the
// threads or the timing.
//
// Runs deflated elsewhere (Deflate, on any thread) are put in with
// AddDeflated: the stream so far ends with a sync flush, the run's bytes
// follow as they are, and the bytes after it start afresh (their pieces are
// counted from there). The member then inflates to the same bytes as when
// every byte was added, though its compressed bytes differ from one deflate
// of the whole.
class MemberCompressor
{
public:
    static const std::size_t kPieceBytes = std::size_t(1) << 20;

    // Pieces deflated on as many threads as the cores allow, at most four.
    MemberCompressor();
    // With 0 the compressor's own thread deflates the pieces in turn.
    explicit MemberCompressor(unsigned pieceThreads);
    // Whole: the bytes are never cut into pieces, however many: the member
    // is one deflate stream, the same bytes AddFileIntoZip makes of its
    // file, deflated on the compressor's thread while they are added.
    enum Whole { kOneStream };
    explicit MemberCompressor(Whole);
    ~MemberCompressor();
    MemberCompressor(const MemberCompressor&) = delete;
    MemberCompressor& operator=(const MemberCompressor&) = delete;

    void Add(const void* bytes, std::size_t count);
    void AddDeflated(DeflatedRun run);
    // No more bytes come: the last piece goes to the deflaters and the
    // compressor's thread ends the member on its own, so that a Finish
    // called later only waits for it. Throws 27650 when memory runs out.
    void EndInput();
    PreparedMember Finish();

    // The bytes deflated at the member's level as a run of their own;
    // CsException 27650 or 27651 when compressing fails.
    static DeflatedRun Deflate(const void* bytes, std::size_t count);

private:
    struct Work;
    void Start();
    std::unique_ptr<Work> m_work;
};

// Rewrites the archive file so that members named in `names` are replaced by
// the files of the same name in `folder`, and names the archive lacks are
// appended from there, in list order. Each entry of `names` is the folder
// path followed by the member name; its units from folder.size() on are
// compared with a member's name bytes, the first matching entry wins, and a
// replaced member keeps its place. Every other member is copied in its stored,
// compressed form. With `deleteOnly` the named members are left out instead
// and nothing is added.
//
// The new archive is written to a new file beside the archive and renamed over
// it only once it is complete and flushed, so on any failure the archive stays
// as it was and the new file is removed. Throws CsException 27648 when the
// archive is missing, not a zip archive or unreadable, 27650 when memory for a
// member runs out, 27651 when the new archive cannot be written or a file to
// add cannot be read, and 1 when the final rename fails or a path has no
// UTF-8 form. A name listed in `prepared` is stored from the prepared member
// instead of being compressed from its file (the same bytes) when the folder
// has no file of that name, or a file still of the prepared length.
//
// With `durable` the new archive is on the disk (fsync) before it is renamed;
// a working copy that a document is later made from (and that goes when the
// program ends) need not wait for the disk. Members named in `leftOut` are
// left out first, in the same rewrite, as DeleteFiles would before: each
// entry takes out the first member it names, and a name also in `names` is
// then appended.
void UpdateZipFiles(const zvstring& archivePath, const zvstring& folderPath,
                    const std::vector<zvstring>& names, bool deleteOnly,
                    const PreparedMembers* prepared = nullptr, bool durable = true,
                    const std::vector<zvstring>* leftOut = nullptr);

// The same rewrite of the archive read from `source` (a regular file, read
// from any position), written into `destination` from its current position
// on, which is left open and flushed; nothing is renamed, and the caller
// owns both streams. Member offsets count from the start of `destination`.
// Throws what UpdateZipFiles throws, except the codes of the rename.
void RewriteZipInto(FILE* source, FILE* destination, const zvstring& folderPath, const std::vector<zvstring>& names,
                    const PreparedMembers* prepared, const std::vector<zvstring>* leftOut);

// UpdateZipFiles with deleteOnly set.
void DeleteFiles(const zvstring& archivePath, const zvstring& folderPath,
                 const std::vector<zvstring>& names, bool durable = true);

// Copies the source's current member into the target without decompressing
// it, keeping its method, level, dates, attributes, CRC-32 and sizes (the
// extra fields and comment are dropped). `archiveSize` bounds the compressed
// size before anything is allocated.
void CopyRawFile(void* source, const char* name, const unz_file_info_s& info, void* target,
                 uint64_t archiveSize);

// Adds the file at `filePath` (UTF-8) as a new deflated member `name`, with
// DOS date, time and attributes all 0.
void AddFileIntoZip(const std::string& filePath, const char* name, void* target);

} // namespace minizip
} // namespace ORX
