#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

struct stat;
namespace pf {
class Value;
}

// What a file was at one moment: the file itself (device, inode), its size
// and its modification time. Kept across a relaunch (the restore data), so
// that a file another program put at the path or wrote into while the
// application was not running is still told from the one that was opened.
struct ZVFileStamp
{
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;

    static ZVFileStamp of(const struct stat& st);
    // A dictionary of integers; fromValue gives none for anything that is
    // not one with every entry an integer (a negative size too).
    pf::Value toValue() const;
    static std::optional<ZVFileStamp> fromValue(const pf::Value& value);
    bool operator==(const ZVFileStamp& o) const;
    bool operator!=(const ZVFileStamp& o) const { return !(*this == o); }
};

// The file a document was read from, as it was when it was opened: a
// descriptor of its own, held from the open on, and the file's identity
// then (device, inode, size, modification time).
//
// Another program may put a new file at the path (a save of its own,
// renamed over ours: the descriptor still reads the file that was opened)
// or write into the opened file itself (then what was read is gone). A save
// carries over what the engine does not model from reopen(), never from
// whatever the path names now, and asks changedAtPath() before it writes
// over the path.
class ZVOpenedFile
{
public:
    ZVOpenedFile() = default;
    ~ZVOpenedFile();
    ZVOpenedFile(const ZVOpenedFile&) = delete;
    ZVOpenedFile& operator=(const ZVOpenedFile&) = delete;

    // Takes the identity of the open stream, read from `path`, and a
    // descriptor of its own; false (nothing held) when the stream is not a
    // regular file.
    bool take(FILE* opened, const std::string& path);
    // Takes the file now at `path` (one a save of ours put there, or the
    // one a later save will replace).
    bool takePath(const std::string& path);
    // The file at `path` as `recorded` says it was when it was opened (in an
    // earlier run: the document is read from its autosave now). When the
    // file there is still that one it is held as takePath() holds it;
    // otherwise only the path and the recorded stamp are kept, so that
    // changedAtPath() is true and nothing of the other file is read.
    void takeRecorded(const std::string& path, const ZVFileStamp& recorded);
    void reset();

    bool held() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }
    bool isPath(const std::string& path) const { return held() && path == m_path; }
    // What the file was when it was taken; none when nothing is held or
    // recorded.
    std::optional<ZVFileStamp> stamp() const;

    // Whether the content that was read is still there: the held file has
    // the size and modification time it had at the open.
    bool contentKept() const;
    // A new stream of its own over that content, at its start; null when
    // the content changed (another program wrote into the file) or nothing
    // is held.
    FILE* reopen() const;
    // Whether the stream reads the opened file itself (not, say, a
    // decrypted copy of it).
    bool isFileOf(FILE* stream) const;
    // Whether the path now names another file than the one opened, or the
    // same file with another size or modification time: another program
    // saved there meanwhile. False when nothing is held or recorded.
    bool changedAtPath() const;

private:
    bool sameAsOpened(const struct stat& st, bool sameInode) const;

    int m_fd = -1;
    // A stamp from takeRecorded() that the file at the path no longer has:
    // no descriptor, the path counts as changed.
    bool m_recordedOnly = false;
    std::string m_path;
    ZVFileStamp m_stamp;
};
