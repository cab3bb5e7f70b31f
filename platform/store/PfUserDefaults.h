#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/runtime/PfValue.h"

namespace pf {

// The user's settings: a dictionary of values kept in
// Library/Preferences/defaults.zva (a keyed archive, 0600), over the
// registered defaults, which are never written. A change is written at the
// end of the current run-loop turn, several changes in one write, or at
// once by synchronize. Reading never throws: a file that cannot be read is
// treated as empty, and a damaged one is moved aside first.
class UserDefaults
{
public:
    // Posted (object: the defaults) after every change.
    static const char* const kDidChangeNotification; // "UserDefaultsDidChangeNotification"

    static UserDefaults& standard();
    // Defaults kept in another file (tests).
    explicit UserDefaults(std::string path);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // Null when neither set nor registered.
    Value objectForKey(const std::u16string& key);
    // Values of another kind give the empty value of the kind asked for;
    // numbers and booleans convert among themselves.
    std::u16string stringForKey(const std::u16string& key);
    int64_t integerForKey(const std::u16string& key);
    double doubleForKey(const std::u16string& key);
    bool boolForKey(const std::u16string& key);
    std::vector<uint8_t> dataForKey(const std::u16string& key);
    Value::Array arrayForKey(const std::u16string& key);
    Value::Dictionary dictionaryForKey(const std::u16string& key);
    // Set and registered values together, set ones winning.
    Value::Dictionary dictionaryRepresentation();

    // A null value removes the key.
    void setObject(const Value& value, const std::u16string& key);
    void setString(const std::u16string& value, const std::u16string& key) { setObject(Value(value), key); }
    void setInteger(int64_t value, const std::u16string& key) { setObject(Value(value), key); }
    void setDouble(double value, const std::u16string& key) { setObject(Value(value), key); }
    void setBool(bool value, const std::u16string& key) { setObject(Value(value), key); }
    void removeObjectForKey(const std::u16string& key) { setObject(Value(), key); }
    // Sets the value and writes the file at once, for a change the user
    // must be told of when it cannot be kept: when the file cannot be
    // written, the key gets back the value it had (what the file still
    // holds) and the answer is false.
    bool storeObject(const Value& value, const std::u16string& key);
    // The same for several keys in one write (a null value removes its
    // key): all are kept, or none.
    bool storeObjects(const Value::Dictionary& changes);
    // Values used for keys that are not set; merged into what was
    // registered before.
    void registerDefaults(const Value::Dictionary& defaults);

    // Writes a pending change now; false when the file could not be written.
    bool synchronize();
    // How many times the file was written (for the tests of coalescing).
    int writeCount() const { return m_writes; }
    const std::string& path() const { return m_path; }

private:
    void load();         // with the mutex held
    void scheduleWrite(); // with the mutex held
    bool writeNow();

    const std::string m_path;
    std::mutex m_mutex;
    // Held from a write's snapshot until its file is in place, so that a
    // synchronize finding nothing left to write returns only once the
    // write that took its change (on another thread) has ended.
    std::mutex m_writeMutex;
    bool m_loaded = false;
    bool m_dirty = false;
    bool m_scheduled = false;
    bool m_readOnly = false; // the file could not be read or moved aside: never overwrite it
    int m_observer = 0;
    int m_writes = 0;
    Value::Dictionary m_values;
    Value::Dictionary m_registered;
    std::shared_ptr<UserDefaults*> m_self; // what tasks posted from other threads find us through
};

} // namespace pf
