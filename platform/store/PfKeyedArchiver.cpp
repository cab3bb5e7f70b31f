/*
 * Turns keyed values and a graph of objects into the bytes of one archive. Top-level keys gather
 * in m_top, and each object met gets a numbered slot in m_objects that collects its own keys. The
 * back of m_stack says which of these receives the next entry, so an object's encodeWithCoder
 * calls the same encode methods without knowing how deep it sits. finishEncoding joins the header,
 * the object table and the top-level keys, then has KeyedArchive::read check the result.
 */
#include "platform/store/PfKeyedArchiver.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/store/PfKeyedArchive.h"

namespace pf {

using Type = KeyedArchive::Type;


KeyedArchiver::KeyedArchiver()
{
    // This bottom element stays for good, as writeObject pops just what it pushed, so entry always
    // finds a container.
    m_stack.push_back(&m_top);
}

KeyedArchiver::~KeyedArchiver() = default;

// Writes the key and counts the entry at once, so the caller must append exactly one value to the
// returned bytes. By the format, encodeBool("a", true) adds 01 00 00 00, then 61 00, then the tag
// 02.
std::vector<uint8_t>& KeyedArchiver::entry(const std::string& key)
{
    Container& c = *m_stack.back();
    ArchiveWriter(c.entries).string(key);
    ++c.count;
    return c.entries;
}

void KeyedArchiver::encodeBool(const std::string& key, bool value)
{
    if (!m_finished)
        ArchiveWriter(entry(key)).tag(value ? Type::True : Type::False);
}

void KeyedArchiver::encodeInt32(const std::string& key, int32_t value)
{
    encodeInt64(key, value);
}

void KeyedArchiver::encodeInt64(const std::string& key, int64_t value)
{
    if (m_finished)
        return;
    ArchiveWriter w(entry(key));
    w.tag(Type::Integer);
    // The cast keeps the two's complement bits: -1 is stored as eight FF bytes.
    w.u64(uint64_t(value));
}

void KeyedArchiver::encodeDouble(const std::string& key, double value)
{
    if (m_finished)
        return;
    ArchiveWriter w(entry(key));
    w.tag(Type::Real);
    w.real(value);
}

void KeyedArchiver::encodeString(const std::string& key, const std::u16string& value)
{
    if (m_finished)
        return;
    ArchiveWriter w(entry(key));
    w.tag(Type::String);
    w.string(value);
}

void KeyedArchiver::encodeData(const std::string& key, const std::vector<uint8_t>& value)
{
    if (m_finished)
        return;
    ArchiveWriter w(entry(key));
    w.tag(Type::Data);
    w.data(value.data(), value.size());
}

void KeyedArchiver::encodeValue(const std::string& key, const Value& value)
{
    if (!m_finished)
        ArchiveWriter(entry(key)).value(value);
}

void KeyedArchiver::writeObject(std::vector<uint8_t>& out, const Ref<Coding>& object)
{
    ArchiveWriter w(out);
    if (!object)
    {
        w.tag(Type::Null);
        return;
    }
    auto known = m_indices.find(object.get());
    if (known != m_indices.end())
    {
        w.tag(Type::Object);
        w.u32(known->second);
        return;
    }
    const uint32_t index = uint32_t(m_objects.size());
    // The index is noted before encodeWithCoder runs, so an object that reaches itself again
    // yields a plain reference instead of endless recursion. Numbers follow the order of first
    // meeting: a root is 0, the first new object it encodes is 1.
    m_indices[object.get()] = index;
    m_held.push_back(object);
    // Each Written has its own allocation because nested calls grow m_objects while m_stack and
    // the references returned by entry still point into earlier ones.
    m_objects.push_back(std::make_unique<Written>());
    Written& written = *m_objects.back();
    written.className = object->className();
    // The reference goes in first: the object's own keys go to its entry of
    // the table, not here.
    w.tag(Type::Object);
    w.u32(index);
    m_stack.push_back(&written.content);
    try
    {
        object->encodeWithCoder(*this);
    }
    catch (...)
    {
        // Without this pop, keys encoded after a caught exception would land in the failed object.
        m_stack.pop_back();
        throw;
    }
    m_stack.pop_back();
}

void KeyedArchiver::encodeObject(const std::string& key, const Ref<Coding>& object)
{
    if (!m_finished)
        writeObject(entry(key), object);
}

void KeyedArchiver::encodeObjects(const std::string& key, const Objects& objects)
{
    if (m_finished)
        return;
    std::vector<uint8_t>& out = entry(key);
    ArchiveWriter w(out);
    w.tag(Type::Array);
    // The count includes nulls, which keep their place. For {a, null, a} with a new and first in
    // the table, the value is count 3, reference 0, null, reference 0.
    w.u32(uint32_t(objects.size()));
    for (const Ref<Coding>& o : objects)
        writeObject(out, o);
}

void KeyedArchiver::encodeObjectRows(const std::string& key, const std::vector<Objects>& rows)
{
    if (m_finished)
        return;
    std::vector<uint8_t>& out = entry(key);
    ArchiveWriter w(out);
    w.tag(Type::Array);
    w.u32(uint32_t(rows.size()));
    for (const Objects& row : rows)
    {
        w.tag(Type::Array);
        w.u32(uint32_t(row.size()));
        for (const Ref<Coding>& o : row)
            writeObject(out, o);
    }
}

void KeyedArchiver::encodeObjectDictionary(const std::string& key, const ObjectDictionary& objects)
{
    if (m_finished)
        return;
    std::vector<uint8_t>& out = entry(key);
    ArchiveWriter w(out);
    w.tag(Type::Dictionary);
    w.u32(uint32_t(objects.size()));
    for (const auto& o : objects)
    {
        w.string(o.first);
        writeObject(out, o.second);
    }
}

const std::vector<uint8_t>& KeyedArchiver::finishEncoding()
{
    if (m_finished)
        return m_result;
    m_finished = true;
    std::vector<uint8_t> out;
    ArchiveWriter w(out);
    out.insert(out.end(), {'Z', 'V', 'K', 'A'});
    w.u32(KeyedArchive::kVersion);
    w.u32(uint32_t(m_objects.size()));
    for (const auto& o : m_objects)
    {
        w.string(o->className);
        w.u32(o->content.count);
        out.insert(out.end(), o->content.entries.begin(), o->content.entries.end());
    }
    w.tag(Type::Dictionary);
    w.u32(m_top.count);
    out.insert(out.end(), m_top.entries.begin(), m_top.entries.end());
    m_objects.clear();
    m_indices.clear();
    m_held.clear();
    m_top = Container();
    // What the reader would refuse is not handed out.
    KeyedArchive::read(out);
    // read was given a copy, so out is still whole here and can be moved.
    m_result = std::move(out);
    return m_result;
}

std::vector<uint8_t> KeyedArchiver::archivedData(const Ref<Coding>& root)
{
    KeyedArchiver archiver;
    archiver.encodeObject("root", root);
    return archiver.finishEncoding();
}

std::vector<uint8_t> KeyedArchiver::archivedData(const Value& root)
{
    KeyedArchiver archiver;
    archiver.encodeValue("root", root);
    return archiver.finishEncoding();
}

bool KeyedArchiver::writeFile(const std::string& path, const std::vector<uint8_t>& bytes, unsigned mode)
{
    // A short write makes the callback return false; an empty vector passes, as 0 equals 0.
    return ORX::saveBeside(
        path, [&](FILE* f) { return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size(); }, nullptr,
        int(mode));
}

} // namespace pf
