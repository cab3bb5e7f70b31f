/*
 * Gives back the values and objects of a keyed archive, making objects only when a decode call
 * reaches them. The constructor has the bytes checked, makes sure the classes are registered and
 * puts the top-level keys on m_stack. A decode call looks its key up in the back of m_stack, gets
 * the offset of the value and reads it from m_archive if the tag fits; a missing key or another
 * tag mostly gives an empty value. For an object, objectAt pushes that object's keys and calls
 * initWithCoder, so the same decode calls then read from the object.
 */
#include "platform/store/PfKeyedUnarchiver.h"

#include "foundation/base/CsException.h"
#include "platform/foundation/Utf.h"
#include "platform/store/PfKeyedArchive.h"

#include <climits>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf {

using Type = KeyedArchive::Type;
using zvplatform::utf::Utf16ToUtf8;

KeyedUnarchiver::KeyedUnarchiver(std::vector<uint8_t> bytes, std::string* why)
    : m_archive(std::make_unique<KeyedArchive>(KeyedArchive::read(std::move(bytes), why)))
{
    // The whole table is checked before any object is made, so an unknown class cannot surface
    // halfway through decoding, even for an object that nothing asks for.
    for (size_t i = 0; i < m_archive->objectCount(); ++i)
        if (!Coding::isRegistered(Utf16ToUtf8(m_archive->className(i))))
        {
            if (why)
            {
                std::string name;
                appendDumpQuoted(name, m_archive->className(i));
                *why = "unknown class " + name + " of object " + std::to_string(i);
            }
            throw CsException(1);
        }
    // There is one slot per table entry, so the object indices that read has checked can be used
    // on both vectors directly.
    m_made.resize(m_archive->objectCount());
    m_state.resize(m_archive->objectCount(), 0);
    m_stack.push_back(keysOf(m_archive->entries(m_archive->root())));
}

KeyedUnarchiver::~KeyedUnarchiver() = default;

std::unique_ptr<KeyedUnarchiver> KeyedUnarchiver::fromFile(const std::string& path, std::string* why)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); // a pipe never blocks the open
    if (fd < 0)
    {
        if (why)
            *why = "cannot open";
        throw CsException(1);
    }
    std::vector<uint8_t> bytes;
    struct stat st;
    // The size is checked before it is used for the allocation, and asking for a regular file
    // turns away directories and pipes, whose size would not tell how much to read.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && size_t(st.st_size) <= KeyedArchive::kMaxBytes;
    if (ok)
    {
        bytes.resize(size_t(st.st_size));
        size_t done = 0;
        while (done < bytes.size())
        {
            // One read may return fewer bytes than asked for, hence the loop. A return of 0 means
            // the file became shorter after fstat, and that counts as a failure.
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
            {
                ok = false;
                break;
            }
            done += size_t(n);
        }
        // A file that grew meanwhile is read as far as its size said.
    }
    ::close(fd);
    // The descriptor is already closed, so neither this throw nor one from the constructor below
    // leaves it open.
    if (!ok)
    {
        if (why)
            *why = "cannot read";
        throw CsException(1);
    }
    return std::make_unique<KeyedUnarchiver>(std::move(bytes), why);
}

// The empty m_stack makes find fail, and that keeps the decode methods from touching the released
// m_archive. Call it after the outermost decode has returned, because objectAt still uses m_stack,
// m_state and m_made once initWithCoder is done.
void KeyedUnarchiver::finishDecoding()
{
    m_archive.reset();
    m_stack.clear();
    m_made.clear();
    m_state.clear();
}

Ref<Coding> KeyedUnarchiver::unarchiveObject(const std::vector<uint8_t>& bytes)
{
    KeyedUnarchiver u(bytes);
    // The returned Ref keeps the object alive after u is gone. The result is null when "root" is
    // absent or holds no object.
    return u.decodeObject("root");
}

Value KeyedUnarchiver::unarchiveValue(const std::vector<uint8_t>& bytes)
{
    KeyedUnarchiver u(bytes);
    return u.decodeValue("root");
}

KeyedUnarchiver::Keys KeyedUnarchiver::keysOf(const std::vector<std::pair<std::u16string, size_t>>& entries) const
{
    Keys keys;
    for (const auto& e : entries)
        keys[Utf16ToUtf8(e.first)] = e.second; // a key written twice: the last one counts
    return keys;
}

// The names come out in the sorted order of the map, not in the order they were written.
std::vector<std::string> KeyedUnarchiver::allKeys()
{
    std::vector<std::string> keys;
    if (!m_stack.empty())
        for (const auto& k : m_stack.back())
            keys.push_back(k.first);
    return keys;
}

// Leaves at unset on a miss, so callers must test the result before they use the offset, as the &&
// chains below do.
bool KeyedUnarchiver::find(const std::string& key, size_t& at)
{
    if (m_stack.empty())
        return false;
    auto it = m_stack.back().find(key);
    if (it == m_stack.back().end())
        return false;
    at = it->second;
    return true;
}

bool KeyedUnarchiver::containsValueForKey(const std::string& key)
{
    size_t at;
    // A key that holds null counts as present, though decodeObject gives null for it just as for
    // an absent key.
    return find(key, at);
}

bool KeyedUnarchiver::decodeBool(const std::string& key)
{
    size_t at;
    return find(key, at) && m_archive->type(at) == Type::True;
}

int32_t KeyedUnarchiver::decodeInt32(const std::string& key)
{
    const int64_t v = decodeInt64(key);
    // A number outside the range gives 0 and is not cut down: 4294967297 would otherwise turn into
    // 1.
    return v >= INT32_MIN && v <= INT32_MAX ? int32_t(v) : 0;
}

int64_t KeyedUnarchiver::decodeInt64(const std::string& key)
{
    size_t at;
    return find(key, at) && m_archive->type(at) == Type::Integer ? m_archive->integer(at) : 0;
}

double KeyedUnarchiver::decodeDouble(const std::string& key)
{
    size_t at;
    if (!find(key, at))
        return 0;
    if (m_archive->type(at) == Type::Real)
        return m_archive->real(at);
    // Whole numbers are accepted too, so a key written with encodeInt64 can be read as a double;
    // beyond 2^53 the result may be rounded.
    if (m_archive->type(at) == Type::Integer)
        return double(m_archive->integer(at));
    return 0;
}

std::u16string KeyedUnarchiver::decodeString(const std::string& key)
{
    size_t at;
    return find(key, at) && m_archive->type(at) == Type::String ? m_archive->string(at) : std::u16string();
}

std::vector<uint8_t> KeyedUnarchiver::decodeData(const std::string& key)
{
    size_t at;
    return find(key, at) && m_archive->type(at) == Type::Data ? m_archive->data(at) : std::vector<uint8_t>();
}

Value KeyedUnarchiver::decodeValue(const std::string& key)
{
    size_t at;
    if (!find(key, at))
        return Value();
    bool objects = false;
    Value v = m_archive->value(at, &objects);
    // One object anywhere inside makes the whole value null, so a caller does not get a tree with
    // silent gaps.
    return objects ? Value() : v;
}

// Makes the object on its first use and returns the same Ref for later references to that index. A
// value with any tag other than Object, null included, gives nullptr.
Ref<Coding> KeyedUnarchiver::objectAt(size_t at)
{
    if (m_archive->type(at) != Type::Object)
        return nullptr;
    const uint32_t index = m_archive->object(at);
    if (m_state[index] == 2)
        return m_made[index];
    if (m_state[index] == 1)
        throw CsException(1); // a cycle; the check of the archive refuses them first
    // Set before initWithCoder so that a reference back to this object is noticed. If
    // initWithCoder throws, the state stays 1 and later references throw as well, instead of
    // sharing a half-read object.
    m_state[index] = 1;
    Ref<Coding> object = Coding::make(Utf16ToUtf8(m_archive->className(index)));
    if (!object)
        throw CsException(1);
    m_stack.push_back(keysOf(m_archive->objectEntries(index)));
    try
    {
        object->initWithCoder(*this);
    }
    catch (...)
    {
        m_stack.pop_back();
        throw;
    }
    // Back to the keys of the enclosing container, whose initWithCoder may still have keys to
    // read.
    m_stack.pop_back();
    m_state[index] = 2;
    m_made[index] = object;
    return object;
}

Ref<Coding> KeyedUnarchiver::decodeObject(const std::string& key)
{
    size_t at;
    return find(key, at) ? objectAt(at) : nullptr;
}

Coder::Objects KeyedUnarchiver::decodeObjects(const std::string& key)
{
    Objects out;
    size_t at;
    if (!find(key, at) || m_archive->type(at) != Type::Array)
        return out;
    const std::vector<size_t> items = m_archive->elements(at);
    // The tags are checked in a pass of their own, so an array with, say, one integer in it gives
    // an empty result without having made any object. Nulls pass and keep their position.
    for (size_t e : items)
        if (m_archive->type(e) != Type::Object && m_archive->type(e) != Type::Null)
            return Objects();
    for (size_t e : items)
        out.push_back(objectAt(e));
    return out;
}

std::vector<std::u16string> KeyedUnarchiver::classNames() const
{
    std::vector<std::u16string> names;
    if (m_archive)
        for (size_t i = 0; i < m_archive->objectCount(); ++i)
            names.push_back(m_archive->className(i));
    return names;
}

int64_t KeyedUnarchiver::countForKey(const std::string& key)
{
    size_t at;
    // An empty array or dictionary gives 0, which callers can tell from the -1 for a missing key
    // or another type.
    if (!find(key, at) || (m_archive->type(at) != Type::Array && m_archive->type(at) != Type::Dictionary))
        return -1;
    return m_archive->count(at);
}

bool KeyedUnarchiver::decodeObjectRows(const std::string& key, size_t maxPerRow, std::vector<Objects>& rows,
                                       size_t maxTotal)
{
    rows.clear();
    size_t at;
    if (!find(key, at) || m_archive->type(at) != Type::Array)
        return false;
    // Every shape and the total are checked before any object is made.
    const std::vector<size_t> items = m_archive->elements(at);
    size_t total = 0;
    for (size_t r : items)
    {
        // The count is compared before elements is called, so a row that is too long is not
        // expanded into offsets.
        if (m_archive->type(r) != Type::Array || m_archive->count(r) > maxPerRow)
            return false;
        total += m_archive->count(r);
        // With maxPerRow 3 and maxTotal 5, rows of 3, 2 and 1 bring the total to 3, 5 and 6, and
        // the third row ends the call.
        if (total > maxTotal)
            return false;
        for (size_t e : m_archive->elements(r))
            if (m_archive->type(e) != Type::Object && m_archive->type(e) != Type::Null)
                return false;
    }
    rows.reserve(items.size());
    for (size_t r : items)
    {
        Objects row;
        for (size_t e : m_archive->elements(r))
            row.push_back(objectAt(e));
        rows.push_back(std::move(row));
    }
    return true;
}

Coder::ObjectDictionary KeyedUnarchiver::decodeObjectDictionary(const std::string& key)
{
    ObjectDictionary out;
    size_t at;
    if (!find(key, at) || m_archive->type(at) != Type::Dictionary)
        return out;
    const auto items = m_archive->entries(at);
    for (const auto& e : items)
        if (m_archive->type(e.second) != Type::Object && m_archive->type(e.second) != Type::Null)
            return ObjectDictionary();
    for (const auto& e : items)
        out[e.first] = objectAt(e.second);
    return out;
}

} // namespace pf
