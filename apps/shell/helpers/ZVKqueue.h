#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class ZVKqueue;

// Hears the watcher's reports on the main run loop.
class ZVKqueueDelegate
{
public:
    virtual ~ZVKqueueDelegate() = default;
    // flags: the registered flags that happened to the path since the last
    // report; path: as it was added (not updated when the item moves).
    virtual void zvKqueueReceivedEventWithFlagsForPath(ZVKqueue& queue, uint32_t flags, const std::string& path) = 0;
};

// Watches files and folders and reports their changes to its delegate on
// the main run loop, one report per turn. Built on inotify, whose
// descriptor is a source of the run loop; inotify's events are reported as
// these flags:
//   kNoteWrite   an entry of a watched folder created, deleted or moved in or
//                out; a watched file modified or closed after writing
//   kNoteExtend  a watched file modified
//   kNoteAttrib  the watched item's attributes changed
//   kNoteDelete  the watched item deleted
//   kNoteRename  the watched item moved
//   kNoteLink    a subfolder created or removed in a watched folder
//   kNoteRevoke  the file system unmounted
// Only the registered flags are reported; the flags of one addition are
// gathered until they are delivered. inotify keeps one watch per file, so a
// path added twice is two additions on one watch, each reported; the watch
// ends with its last addition. Main thread only.
class ZVKqueue
{
public:
    enum : uint32_t
    {
        kNoteDelete = 0x1,
        kNoteWrite = 0x2,
        kNoteExtend = 0x4,
        kNoteAttrib = 0x8,
        kNoteLink = 0x10,
        kNoteRename = 0x20,
        kNoteRevoke = 0x40,
        kDefaultFlags = 0x2B,
    };

    // Null for an empty path or no delegate, or when no watcher can be made.
    static std::unique_ptr<ZVKqueue> kqueueWithPath(const std::string& path, ZVKqueueDelegate* delegate,
                                                    uint32_t flags = kDefaultFlags);
    // Null when inotify or its run-loop source cannot be made.
    static std::unique_ptr<ZVKqueue> create();
    ~ZVKqueue();
    ZVKqueue(const ZVKqueue&) = delete;
    ZVKqueue& operator=(const ZVKqueue&) = delete;

    // A path that cannot be watched (one that does not exist) is silently
    // not watched.
    void addPath(const std::string& path, uint32_t flags = kDefaultFlags);
    // Stops the first addition of an equal path; nothing when there is none.
    void removePath(const std::string& path);
    const std::vector<std::string>& watchedPaths() const { return m_paths; }
    int kqueueFileDesc() const { return m_fd; }
    ZVKqueueDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZVKqueueDelegate* delegate) { m_delegate = delegate; }

private:
    ZVKqueue() = default;
    struct Addition
    {
        uint64_t id;
        int watch; // -1 once the file went away
        uint32_t flags;
        uint32_t pending = 0;
    };
    void readEvents();
    void deliverOne();
    void rearm(int watch);

    int m_fd = -1;
    int m_source = 0;
    ZVKqueueDelegate* m_delegate = nullptr;
    std::vector<std::string> m_paths; // each addition's path, in order
    std::vector<Addition> m_additions; // at the same indices
    std::deque<uint64_t> m_ready;      // additions with pending flags, oldest first
    uint64_t m_lastId = 0;
    bool m_deliveryPosted = false;
    std::shared_ptr<ZVKqueue*> m_self; // how posted deliveries find the watcher
};
