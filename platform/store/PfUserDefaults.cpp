/*
 * Keeps settings in memory over a layer of registered fallbacks and saves the set ones as a keyed
 * archive. The file is loaded lazily, by the first read or change; a change marks the values dirty
 * and arranges one write at the end of a main run-loop turn, which synchronize can bring forward.
 * A write encodes a snapshot under m_mutex and does the slow file work without it. Where both
 * locks are needed, m_writeMutex is taken before m_mutex, and neither can be locked twice by one
 * thread.
 */
#include "platform/store/PfUserDefaults.h"

#include "foundation/base/CsException.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfKeyedArchive.h"
#include "platform/store/PfKeyedArchiver.h"
#include "platform/store/PfPaths.h"
#include "platform/store/PfStoreFiles.h"

#include <new>

namespace pf {

const char* const UserDefaults::kDidChangeNotification = "UserDefaultsDidChangeNotification";

UserDefaults& UserDefaults::standard()
{
    // The initializer runs once even if several threads arrive together. When no folder can be
    // made the path stays empty, which load() turns into a read-only store that lives in memory.
    static UserDefaults* defaults = [] {
        std::string path;
        try
        {
            path = Paths::preferences() + "/defaults.zva";
        }
        catch (const CsException&)
        {
            logStoreLine("the preferences folder cannot be made; settings are not kept");
        }
        return new UserDefaults(path); // lives as long as the program
    }();
    return *defaults;
}

UserDefaults::UserDefaults(std::string path) : m_path(std::move(path)), m_self(std::make_shared<UserDefaults*>(this)) {}

// Clearing the shared cell tells a posted task that the object is gone. A change still waiting is
// not written here, so an owner that needs it calls synchronize() first.
UserDefaults::~UserDefaults()
{
    *m_self = nullptr;
    if (m_observer && RunLoop::isMainThread())
        RunLoop::main().removeTurnObserver(m_observer);
}

void UserDefaults::load()
{
    if (m_loaded)
        return;
    // Set before the reading, so a file that fails is tried and logged once, not on every access.
    m_loaded = true;
    if (m_path.empty())
    {
        m_readOnly = true;
        return;
    }
    std::vector<uint8_t> bytes;
    switch (readStoreFile(m_path, bytes, KeyedArchive::kMaxBytes))
    {
    // m_readOnly stays false here, so the first write creates the file.
    case ReadResult::Missing:
        return;
    case ReadResult::Failed:
        // The file exists but its contents are unknown; writing the few values in memory over it
        // would lose the rest.
        m_readOnly = true;
        logStoreLine(m_path + ": cannot be read; settings are not kept");
        return;
    case ReadResult::Read:
        break;
    }
    std::string why;
    try
    {
        const KeyedArchive archive = KeyedArchive::read(std::move(bytes), &why);
        for (const auto& e : archive.entries(archive.root()))
            if (e.first == u"defaults" && archive.type(e.second) == KeyedArchive::Type::Dictionary)
            {
                bool objects = false;
                Value v = archive.value(e.second, &objects);
                if (!objects)
                {
                    m_values = v.dictionary();
                    return;
                }
            }
        // Reached when the archive is well formed but no entry named "defaults" is a dictionary
        // that passes the check above.
        why = "no dictionary of settings";
    }
    catch (const CsException&)
    {
    }
    catch (const std::bad_alloc&)
    {
        why = "out of memory";
    }
    m_values.clear();
    moveDamagedAside(m_path, "damaged settings (" + why + ")");
}

// The other typed getters go through here and must not lock m_mutex themselves. The result is
// copied while the lock is held.
Value UserDefaults::objectForKey(const std::u16string& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    load();
    auto it = m_values.find(key);
    if (it != m_values.end())
        return it->second;
    it = m_registered.find(key);
    return it != m_registered.end() ? it->second : Value();
}

std::u16string UserDefaults::stringForKey(const std::u16string& key)
{
    return objectForKey(key).string();
}

namespace {
// Strings are not parsed: a stored string "12" gives 0 from integerForKey, while a stored true
// converts.
bool isNumber(const Value& v)
{
    return v.kind() == Value::Kind::Integer || v.kind() == Value::Kind::Real || v.kind() == Value::Kind::Bool;
}
} // namespace

int64_t UserDefaults::integerForKey(const std::u16string& key)
{
    const Value v = objectForKey(key);
    return isNumber(v) ? v.toInt() : 0;
}

double UserDefaults::doubleForKey(const std::u16string& key)
{
    const Value v = objectForKey(key);
    return isNumber(v) ? v.toReal() : 0;
}

bool UserDefaults::boolForKey(const std::u16string& key)
{
    const Value v = objectForKey(key);
    return isNumber(v) && v.toBool();
}

std::vector<uint8_t> UserDefaults::dataForKey(const std::u16string& key)
{
    return objectForKey(key).bytes();
}

Value::Array UserDefaults::arrayForKey(const std::u16string& key)
{
    return objectForKey(key).array();
}

Value::Dictionary UserDefaults::dictionaryForKey(const std::u16string& key)
{
    return objectForKey(key).dictionary();
}

Value::Dictionary UserDefaults::dictionaryRepresentation()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    load();
    // Starts from the registered values and lays the set ones over them: registered a=1, b=2 with
    // b=3 set gives a=1, b=3.
    Value::Dictionary all = m_registered;
    for (const auto& e : m_values)
        all[e.first] = e.second;
    return all;
}

void UserDefaults::setObject(const Value& value, const std::u16string& key)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        load();
        // Erasing lets a registered value show through again, so the key may still read as
        // non-null afterwards.
        if (value.isNull())
            m_values.erase(key);
        else
            m_values[key] = value;
        m_dirty = true;
        scheduleWrite();
    }
    // Posted after the lock is released, because an observer that reads a setting would otherwise
    // deadlock on m_mutex.
    NotificationCenter::defaultCenter().post(kDidChangeNotification, this);
}

bool UserDefaults::storeObject(const Value& value, const std::u16string& key)
{
    return storeObjects({{key, value}});
}

bool UserDefaults::storeObjects(const Value::Dictionary& changes)
{
    Value::Dictionary before;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        load();
        for (const auto& change : changes)
        {
            const auto it = m_values.find(change.first);
            // Only the set value is noted, null when there is none, so that undoing removes the
            // key instead of turning a registered default into a set value.
            before[change.first] = it != m_values.end() ? it->second : Value();
        }
    }
    // Each key posts its own notification, and posts again if the values have to go back.
    for (const auto& change : changes)
        setObject(change.second, change.first);
    if (synchronize())
        return true;
    // The changes stay unwritten, so the values go back to the file's; the
    // other changes still waiting are written by a later write.
    for (const auto& old : before)
        setObject(old.second, old.first);
    return false;
}

void UserDefaults::registerDefaults(const Value::Dictionary& defaults)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& e : defaults)
        m_registered[e.first] = e.second;
}

void UserDefaults::scheduleWrite()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    // The task may run after the object is destroyed, so it holds a weak reference to the cell
    // instead of this.
    std::weak_ptr<UserDefaults*> self = m_self;
    auto onMain = [self] {
        std::shared_ptr<UserDefaults*> alive = self.lock();
        if (!alive || !*alive)
            return;
        UserDefaults& d = **alive;
        // Written once, at the end of this turn, whatever else changes in it.
        d.m_observer = RunLoop::main().addTurnObserver([self] {
            std::shared_ptr<UserDefaults*> still = self.lock();
            if (!still || !*still)
                return;
            UserDefaults& u = **still;
            RunLoop::main().removeTurnObserver(u.m_observer);
            u.m_observer = 0;
            u.writeNow();
        });
    };
    if (RunLoop::isMainThread())
        onMain();
    else
        RunLoop::main().perform(onMain);
}

bool UserDefaults::writeNow()
{
    std::lock_guard<std::mutex> writing(m_writeMutex);
    std::vector<uint8_t> bytes;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Cleared before the early returns; left true, it would stop scheduleWrite from ever
        // arranging another write.
        m_scheduled = false;
        if (!m_dirty)
            return true;
        if (m_readOnly)
            return false;
        try
        {
            KeyedArchiver archiver;
            archiver.encodeValue("defaults", Value(m_values));
            bytes = archiver.finishEncoding();
        }
        catch (const CsException&)
        {
            logStoreLine(m_path + ": settings too deeply nested to be written");
            return false;
        }
        // Cleared before the file is written, so a change made during the write marks the values
        // dirty again and is not lost.
        m_dirty = false;
    }
    const bool ok = KeyedArchiver::writeFile(m_path, bytes, 0600);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (ok)
        ++m_writes;
    else
    {
        // Nothing is scheduled for a retry; the next change or synchronize() tries again.
        m_dirty = true;
        logStoreLine(m_path + ": settings could not be written");
    }
    return ok;
}

bool UserDefaults::synchronize()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        load();
        if (m_observer && RunLoop::isMainThread())
        {
            RunLoop::main().removeTurnObserver(m_observer);
            m_observer = 0;
        }
    }
    // Called with m_mutex released, since writeNow() locks it itself.
    return writeNow();
}

} // namespace pf
