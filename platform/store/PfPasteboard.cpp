/*
 * Keeps a list of typed items in memory and shares it between processes through one archive file.
 * A read takes the mutex, calls refresh(), which reloads the file only when its identity differs
 * from m_seen, and answers from m_state. A change goes through change(): mutex, then file lock,
 * refresh, alteration, higher count, and a write of the whole list. An empty path keeps the items
 * in this process, and m_readOnly keeps changes in memory when the file must not be replaced. The
 * mutex is not recursive, so no method may call a locking one while holding it.
 */
#include "platform/store/PfPasteboard.h"

#include "foundation/base/CsException.h"
#include "platform/store/PfKeyedArchive.h"
#include "platform/store/PfKeyedArchiver.h"
#include "platform/store/PfPaths.h"
#include "platform/store/PfStoreFiles.h"

#include <new>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf {

const char16_t* const Pasteboard::kPlainTextType = u"public.utf8-plain-text";

namespace {

const size_t kMaxPasteboardBytes = size_t(256) << 20;

// The lock file beside the pasteboard, held while a change reads and writes.
class FileLock
{
public:
    explicit FileLock(const std::string& path)
    {
        // The lock has its own file because the pasteboard file is replaced on every write, and a
        // lock on it would stay with the replaced one. O_CLOEXEC keeps the descriptor, and so the
        // lock, out of programs started meanwhile.
        m_fd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

private:
    int m_fd = -1;
};

void identify(const std::string& path, uint64_t out[5])
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
    {
        // A missing file is all zeros, the same as a fresh m_seen, so a pasteboard never written
        // counts as unchanged.
        for (int i = 0; i < 5; ++i)
            out[i] = 0;
        return;
    }
    out[0] = st.st_dev;
    out[1] = st.st_ino;
    out[2] = uint64_t(st.st_size);
    out[3] = uint64_t(st.st_ctim.tv_sec);
    out[4] = uint64_t(st.st_ctim.tv_nsec);
}

} // namespace

namespace {

std::function<void()>& desktopSync()
{
    static std::function<void()>* sync = new std::function<void()>; // lives as long as the program
    return *sync;
}

} // namespace

void Pasteboard::setDesktopSync(std::function<void()> sync)
{
    desktopSync() = std::move(sync);
}

void Pasteboard::syncWithDesktop()
{
    // Runs without the mutex held, so the hook may itself call pasteboard methods.
    if (desktopSync())
        desktopSync()();
}

Pasteboard& Pasteboard::general()
{
    static Pasteboard* board = [] {
        std::string path;
        try
        {
            path = Paths::pasteboard() + "/general.zva";
        }
        catch (const CsException&)
        {
            // The path stays empty here, which change() and refresh() take to mean process-only.
            // The static is set up once, so this holds until the program ends.
            logStoreLine("the pasteboard folder cannot be made; the pasteboard is not shared");
        }
        return new Pasteboard(path); // lives as long as the program
    }();
    return *board;
}

Pasteboard::Pasteboard(std::string path) : m_path(std::move(path)) {}

bool Pasteboard::readFile(State& state)
{
    state = State();
    std::vector<uint8_t> bytes;
    switch (readStoreFile(m_path, bytes, kMaxPasteboardBytes))
    {
    case ReadResult::Missing:
        return true;
    case ReadResult::Failed:
        // The file may still hold good items, so this process stops writing to it; nothing in the
        // class clears the flag again.
        m_readOnly = true;
        logStoreLine(m_path + ": the pasteboard cannot be read");
        return false;
    case ReadResult::Read:
        break;
    }
    std::string why;
    try
    {
        const KeyedArchive archive = KeyedArchive::read(std::move(bytes), &why);
        bool objects = false;
        const Value root = archive.value(archive.root(), &objects);
        const Value& items = root[u"items"];
        // One wrong field rejects the whole file, but an entry of the list that is no dictionary
        // is merely skipped.
        if (!objects && items.kind() == Value::Kind::Array && root[u"changeCount"].kind() == Value::Kind::Integer)
        {
            state.changeCount = root[u"changeCount"].toInt();
            for (const Value& item : items.array())
                if (item.kind() == Value::Kind::Dictionary)
                    state.items.push_back(item.dictionary());
            return true;
        }
        why = "no list of items";
    }
    catch (const CsException&)
    {
    }
    catch (const std::bad_alloc&)
    {
        why = "out of memory";
    }
    moveDamagedAside(m_path, "damaged pasteboard (" + why + ")");
    struct stat st;
    // Something still at the path means the move failed; going read-only keeps the next change
    // from overwriting it.
    if (::lstat(m_path.c_str(), &st) == 0)
        m_readOnly = true;
    return false;
}

void Pasteboard::refresh()
{
    if (m_path.empty())
        return;
    uint64_t now[5];
    identify(m_path, now);
    if (std::equal(now, now + 5, m_seen))
        return;
    State read;
    // With 7 before and the file gone, readFile() leaves 0 and the count becomes 8, a new number
    // that a watcher notices.
    const int64_t before = m_state.changeCount;
    readFile(read);
    // A count never goes back, even when the file went away or was damaged.
    if (read.changeCount <= before)
        read.changeCount = before + 1;
    m_state = std::move(read);
    // Taken again because readFile() may have moved a damaged file aside.
    identify(m_path, m_seen);
}

void Pasteboard::change(const std::vector<Item>& items, bool append)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_path.empty())
    {
        // Not shared: kept in this process only.
        if (!append)
            m_state.items.clear();
        m_state.items.insert(m_state.items.end(), items.begin(), items.end());
        ++m_state.changeCount;
        return;
    }
    FileLock lock(m_path);
    // Refreshing under the file lock picks up another process's items and count, which the write
    // below would otherwise lose.
    refresh();
    if (!append)
        m_state.items.clear();
    m_state.items.insert(m_state.items.end(), items.begin(), items.end());
    ++m_state.changeCount;
    // m_seen still matches the file on disk, so the change in memory lasts until that file
    // differs.
    if (m_readOnly)
        return;
    try
    {
        Value::Array list;
        for (const Item& item : m_state.items)
            list.push_back(Value(item));
        Value::Dictionary root;
        root[u"items"] = Value(std::move(list));
        root[u"changeCount"] = Value(m_state.changeCount);
        KeyedArchiver archiver;
        archiver.encodeValue("items", root[u"items"]);
        archiver.encodeInt64("changeCount", m_state.changeCount);
        if (!KeyedArchiver::writeFile(m_path, archiver.finishEncoding(), 0600))
            logStoreLine(m_path + ": the pasteboard could not be written");
    }
    catch (const CsException&)
    {
        logStoreLine(m_path + ": the pasteboard's items are too deeply nested to be written");
    }
    // Without this the next refresh() would take our own write for a foreign one and raise the
    // count again, say from 8 to 9.
    identify(m_path, m_seen);
}

std::u16string Pasteboard::string()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    refresh();
    for (const Item& item : m_state.items)
    {
        auto it = item.find(kPlainTextType);
        if (it != item.end() && it->second.kind() == Value::Kind::String)
            return it->second.string();
    }
    return std::u16string();
}

bool Pasteboard::hasString()
{
    return containsType(kPlainTextType);
}

void Pasteboard::setString(const std::u16string& text)
{
    Item item;
    item[kPlainTextType] = Value(text);
    change({item}, false);
}

std::vector<Pasteboard::Item> Pasteboard::items()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    refresh();
    return m_state.items;
}

void Pasteboard::setItems(const std::vector<Item>& items)
{
    change(items, false);
}

void Pasteboard::addItems(const std::vector<Item>& items)
{
    change(items, true);
}

bool Pasteboard::containsType(const std::u16string& type)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    refresh();
    for (const Item& item : m_state.items)
        if (item.count(type))
            return true;
    return false;
}

size_t Pasteboard::numberOfItems()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    refresh();
    return m_state.items.size();
}

int64_t Pasteboard::changeCount()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    refresh();
    return m_state.changeCount;
}

} // namespace pf
