#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

struct stat;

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
    void reset();

    bool held() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }
    bool isPath(const std::string& path) const { return held() && path == m_path; }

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
    // saved there meanwhile. False when nothing is held.
    bool changedAtPath() const;

private:
    bool sameAsOpened(const struct stat& st, bool sameInode) const;

    int m_fd = -1;
    std::string m_path;
    uint64_t m_device = 0;
    uint64_t m_inode = 0;
    int64_t m_size = 0;
    int64_t m_modifiedSeconds = 0;
    int64_t m_modifiedNanoseconds = 0;
};
