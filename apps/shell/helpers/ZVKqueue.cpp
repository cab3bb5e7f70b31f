/*
 * Turns inotify events into the watcher's own flags and hands them to the delegate one addition at
 * a time. The run loop calls readEvents when the descriptor is readable; it drains the descriptor,
 * gathers flags in each matching addition's pending field and queues the addition's id. deliverOne
 * then reports the oldest queued addition and posts itself for the rest. Paths and additions are
 * parallel vectors, so they must grow and shrink together.
 */
#include "apps/shell/helpers/ZVKqueue.h"

#include "platform/runtime/PfRunLoop.h"

#include <algorithm>
#include <cerrno>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// What inotify must tell for the flags.
uint32_t maskFor(uint32_t flags)
{
    // Never zero, whatever the flags; rearm relies on this to tell a watch still in use from one
    // with no additions left.
    uint32_t mask = IN_UNMOUNT;
    if (flags & ZVKqueue::kNoteWrite)
        mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE;
    if (flags & ZVKqueue::kNoteExtend)
        mask |= IN_MODIFY;
    if (flags & ZVKqueue::kNoteAttrib)
        mask |= IN_ATTRIB;
    if (flags & ZVKqueue::kNoteDelete)
        mask |= IN_DELETE_SELF;
    if (flags & ZVKqueue::kNoteRename)
        mask |= IN_MOVE_SELF;
    if (flags & ZVKqueue::kNoteLink)
        mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
    return mask;
}

// The flags of one inotify event.
uint32_t flagsOf(const inotify_event& e)
{
    uint32_t flags = 0;
    // inotify gives a name only for events about an entry inside a watched folder. Writes to such
    // an entry, or changes of its attributes, are therefore not reported for the folder.
    const bool aboutEntry = e.len > 0; // an entry of a watched folder
    if (e.mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO))
    {
        flags |= ZVKqueue::kNoteWrite;
        // A new subfolder gives kNoteWrite | kNoteLink (0x12), a new plain file kNoteWrite alone.
        if ((e.mask & IN_ISDIR) && (e.mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)))
            flags |= ZVKqueue::kNoteLink;
    }
    if (!aboutEntry)
    {
        if (e.mask & IN_MODIFY)
            flags |= ZVKqueue::kNoteWrite | ZVKqueue::kNoteExtend;
        if (e.mask & IN_CLOSE_WRITE)
            flags |= ZVKqueue::kNoteWrite;
        if (e.mask & IN_ATTRIB)
            flags |= ZVKqueue::kNoteAttrib;
    }
    if (e.mask & IN_DELETE_SELF)
        flags |= ZVKqueue::kNoteDelete;
    if (e.mask & IN_MOVE_SELF)
        flags |= ZVKqueue::kNoteRename;
    if (e.mask & IN_UNMOUNT)
        flags |= ZVKqueue::kNoteRevoke;
    return flags;
}

} // namespace

std::unique_ptr<ZVKqueue> ZVKqueue::create()
{
    std::unique_ptr<ZVKqueue> q(new ZVKqueue);
    q->m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (q->m_fd < 0)
        return nullptr;
    q->m_self = std::make_shared<ZVKqueue*>(q.get());
    // The source may hold a bare pointer because the destructor removes the source.
    ZVKqueue* self = q.get();
    try
    {
        q->m_source = pf::RunLoop::main().addSource(q->m_fd, POLLIN, [self](short) { self->readEvents(); });
    }
    catch (...)
    {
        return nullptr; // not on the main thread
    }
    return q;
}

std::unique_ptr<ZVKqueue> ZVKqueue::kqueueWithPath(const std::string& path, ZVKqueueDelegate* delegate,
                                                   uint32_t flags)
{
    if (path.empty() || !delegate)
        return nullptr;
    std::unique_ptr<ZVKqueue> q = create();
    if (!q)
        return nullptr;
    // A path that cannot be watched does not fail the call: the watcher is returned with an empty
    // watchedPaths.
    q->addPath(path, flags);
    q->setDelegate(delegate);
    return q;
}

ZVKqueue::~ZVKqueue()
{
    *m_self = nullptr;
    // The source goes before the descriptor is closed, so that the run loop does not poll a closed
    // or reused number.
    if (m_source)
        pf::RunLoop::main().removeSource(m_source);
    if (m_fd >= 0)
        ::close(m_fd); // ends every watch
}

void ZVKqueue::rearm(int watch)
{
    // The watch hears what any of its additions wants.
    uint32_t mask = 0;
    std::string path;
    for (size_t i = 0; i < m_additions.size(); ++i)
        if (m_additions[i].watch == watch)
        {
            mask |= maskFor(m_additions[i].flags);
            path = m_paths[i];
        }
    // Without IN_MASK_ADD the call below replaces the mask, which drops the events only the
    // removed addition wanted. Zero means no addition uses the watch any more.
    if (mask == 0)
        ::inotify_rm_watch(m_fd, watch);
    else
        ::inotify_add_watch(m_fd, path.c_str(), mask);
}

void ZVKqueue::addPath(const std::string& path, uint32_t flags)
{
    if (path.empty() || m_fd < 0)
        return;
    // inotify returns the same watch for the same file, even through another path. IN_MASK_ADD
    // widens its mask; without it the new flags would replace those of earlier additions.
    const int watch = ::inotify_add_watch(m_fd, path.c_str(), maskFor(flags) | IN_MASK_ADD);
    if (watch < 0)
        return;
    m_paths.push_back(path);
    m_additions.push_back({++m_lastId, watch, flags, 0});
}

void ZVKqueue::removePath(const std::string& path)
{
    auto it = std::find(m_paths.begin(), m_paths.end(), path);
    if (it == m_paths.end())
        return;
    const size_t index = size_t(it - m_paths.begin());
    const Addition gone = m_additions[index];
    m_paths.erase(it);
    m_additions.erase(m_additions.begin() + long(index));
    // The id leaves the queue as well, so changes gathered but not yet delivered are dropped with
    // the addition.
    m_ready.erase(std::remove(m_ready.begin(), m_ready.end(), gone.id), m_ready.end());
    if (gone.watch >= 0)
        rearm(gone.watch);
}

void ZVKqueue::readEvents()
{
    alignas(inotify_event) char buffer[16384];
    for (;;)
    {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        // The descriptor does not block, so a drained queue ends the loop with an error return
        // rather than a wait.
        if (n <= 0)
            break;
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;)
        {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events vary in length: the header is followed by e->len bytes of name, padding
            // included.
            at += ssize_t(sizeof(inotify_event) + e->len);
            const uint32_t flags = flagsOf(*e);
            for (Addition& a : m_additions)
            {
                if (a.watch != e->wd)
                    continue;
                // A modified file gives kNoteWrite | kNoteExtend (0x6); against the default 0x2B
                // only kNoteWrite (0x2) remains.
                const uint32_t wanted = flags & a.flags;
                if (wanted)
                {
                    // An addition is queued when its first flag arrives; later flags merge into
                    // pending, so its id stands in m_ready at most once.
                    if (a.pending == 0)
                        m_ready.push_back(a.id);
                    a.pending |= wanted;
                }
            }
            if (e->mask & IN_IGNORED)
                for (Addition& a : m_additions)
                    if (a.watch == e->wd)
                        a.watch = -1; // the item went away; its path stays listed until removed
        }
    }
    deliverOne();
}

void ZVKqueue::deliverOne()
{
    m_deliveryPosted = false;
    while (!m_ready.empty())
    {
        const uint64_t id = m_ready.front();
        m_ready.pop_front();
        auto it = std::find_if(m_additions.begin(), m_additions.end(), [id](const Addition& a) { return a.id == id; });
        if (it == m_additions.end() || it->pending == 0)
            continue;
        const uint32_t flags = it->pending;
        // Cleared before the delegate runs, so that changes read later start a new report.
        it->pending = 0;
        // Copied because the delegate may remove this path, which would destroy the string in
        // m_paths.
        const std::string path = m_paths[size_t(it - m_additions.begin())];
        if (!m_ready.empty() && !m_deliveryPosted)
        {
            // The next report goes on a later turn.
            m_deliveryPosted = true;
            // The posted task may outlive the watcher; the weak pointer lets it find that out and
            // do nothing.
            std::weak_ptr<ZVKqueue*> self = m_self;
            pf::RunLoop::main().perform([self] {
                if (auto alive = self.lock())
                    if (*alive)
                        (*alive)->deliverOne();
            });
        }
        // Called last, after the next delivery is posted, so no member is used once the delegate
        // returns.
        if (m_delegate)
            m_delegate->zvKqueueReceivedEventWithFlagsForPath(*this, flags, path);
        return;
    }
}
