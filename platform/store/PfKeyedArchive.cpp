/*
 * Reads, writes and dumps a binary format in which a header is followed by a table of objects and
 * one root dictionary. read hands the bytes to a checker that walks them once, records where each
 * object's entries lie, and then measures how deep the references between objects reach; a failure
 * throws. The accessors work on byte offsets and do no bounds checks themselves, so they depend on
 * that walk having passed. The writer emits plain values in the same layout, and the dump
 * functions turn archives or property lists into indented text.
 */
#include "platform/store/PfKeyedArchive.h"

#include "foundation/base/CsException.h"
#include "platform/foundation/Utf.h"
#include "platform/store/PfPropertyList.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace pf {

namespace {

using Type = KeyedArchive::Type;

// Built from single bytes, lowest first, so the result does not depend on the machine's byte order
// or on p being aligned: 01 02 00 00 gives 513. The caller has to make sure that four bytes are
// there.
uint32_t readU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t readU64(const uint8_t* p)
{
    return uint64_t(readU32(p)) | uint64_t(readU32(p + 4)) << 32;
}

} // namespace

// Walks the whole archive once, checking it, and fills the object table.
class KeyedArchiveChecker
{
public:
    KeyedArchiveChecker(KeyedArchive& archive, std::string* why) : m_a(archive), m_why(why) {}

    // The order matters: each count is checked before it is used to size or index something, and
    // references are measured last, since an object may refer to one that comes later in the
    // table.
    void run()
    {
        const std::vector<uint8_t>& b = m_a.m_bytes;
        if (b.size() > KeyedArchive::kMaxBytes)
            fail("larger than 256 MiB");
        if (b.size() < 12 || std::memcmp(b.data(), "ZVKA", 4) != 0)
            fail(b.size() < 12 ? "truncated header" : "not a keyed archive");
        if (const uint32_t version = readU32(b.data() + 4); version != KeyedArchive::kVersion)
            fail("unsupported version " + std::to_string(version));
        const uint32_t count = readU32(b.data() + 8);
        size_t at = 12;
        // Each object needs at least its name's count and its entry count.
        if (count > (b.size() - at) / 8)
            fail("object count " + std::to_string(count) + " past the end", 8);
        // Sized after the bound above, so a short file cannot ask for huge tables: 100 bytes allow
        // at most (100 - 12) / 8 = 11 objects.
        m_a.m_objects.resize(count);
        m_refs.resize(count);
        m_local.resize(count, 0);
        for (uint32_t i = 0; i < count; ++i)
        {
            KeyedArchive::ObjectInfo& info = m_a.m_objects[i];
            info.className = readString(at);
            need(at, 4);
            info.entryCount = readU32(b.data() + at);
            // An entry takes at least 5 bytes, 4 for its key's length and 1 for the value's tag.
            // need has shown that at + 4 is within the bytes, so the subtraction cannot wrap.
            if (info.entryCount > (b.size() - at - 4) / 5)
                fail("entry count " + std::to_string(info.entryCount) + " past the end", at);
            at += 4;
            info.entriesAt = at;
            m_current = &m_refs[i];
            m_height = 0;
            for (uint32_t e = 0; e < info.entryCount; ++e)
            {
                readString(at);
                at = value(at, 1);
            }
            // The deepest level of the object's own values, references not followed: 0 without
            // entries, 2 for a single entry that is an array of numbers.
            m_local[i] = m_height;
        }
        m_a.m_root = at;
        if (at >= b.size())
            fail("no root", at);
        if (Type(b[at]) != Type::Dictionary)
            fail("root is not a dictionary", at);
        std::vector<std::pair<uint32_t, int>> rootRefs;
        m_current = &rootRefs;
        m_height = 0;
        at = value(at, 1);
        if (at != b.size())
            fail(std::to_string(b.size() - at) + " bytes after the root", at);
        // Objects nest through their references: a reference at level L to
        // an object whose values reach H levels reaches L + H.
        m_state.assign(count, 0);
        m_heights.assign(count, 0);
        // Measuring each object, not just those the root reaches, also finds cycles in unused
        // ones.
        for (uint32_t i = 0; i < count; ++i)
            height(i, 0);
        for (const auto& r : rootRefs)
            if (r.second + height(r.first, 0) > KeyedArchive::kMaxDepth)
                fail("nesting deeper than 64 levels");
    }

private:
    [[noreturn]] void fail(const std::string& reason, size_t at = size_t(-1))
    {
        // why may be null, and size_t(-1) stands for a failure that has no position to name.
        if (m_why)
            *m_why = at == size_t(-1) ? reason : reason + " at byte " + std::to_string(at);
        throw CsException(1);
    }

    void need(size_t at, size_t n)
    {
        // Comparing the bytes left with n avoids at + n, which could overflow; the first test
        // keeps the subtraction from wrapping.
        if (at > m_a.m_bytes.size() || m_a.m_bytes.size() - at < n)
            fail("truncated", at);
    }

    std::u16string readString(size_t& at)
    {
        need(at, 4);
        const uint32_t units = readU32(m_a.m_bytes.data() + at);
        // Dividing what is left by 2 avoids multiplying a count that has not been checked yet. at
        // moves on success only.
        if (units > (m_a.m_bytes.size() - at - 4) / 2)
            fail("string of " + std::to_string(units) + " units past the end", at);
        std::u16string s(units, u'\0');
        const uint8_t* p = m_a.m_bytes.data() + at + 4;
        for (uint32_t i = 0; i < units; ++i)
            s[i] = char16_t(p[2 * i] | p[2 * i + 1] << 8);
        at += 4 + size_t(units) * 2;
        return s;
    }

    void skipString(size_t& at)
    {
        need(at, 4);
        const uint32_t units = readU32(m_a.m_bytes.data() + at);
        if (units > (m_a.m_bytes.size() - at - 4) / 2)
            fail("string of " + std::to_string(units) + " units past the end", at);
        at += 4 + size_t(units) * 2;
    }

    // Checks the value at `at` on nesting level `level`; returns its end.
    size_t value(size_t at, int level)
    {
        // Tested before descending, which also bounds the recursion of this function for nested
        // arrays and dictionaries.
        if (level > KeyedArchive::kMaxDepth)
            fail("nesting deeper than 64 levels", at);
        if (level > m_height)
            m_height = level;
        const std::vector<uint8_t>& b = m_a.m_bytes;
        need(at, 1);
        const size_t start = at++;
        switch (Type(b[start]))
        {
        case Type::Null:
        case Type::False:
        case Type::True:
            return at;
        case Type::Integer:
        case Type::Real:
        case Type::Date:
            need(at, 8);
            return at + 8;
        case Type::String:
            skipString(at);
            return at;
        case Type::Data:
        {
            need(at, 4);
            const uint32_t length = readU32(b.data() + at);
            if (length > b.size() - at - 4)
                fail("data of " + std::to_string(length) + " bytes past the end", at);
            return at + 4 + length;
        }
        case Type::Object:
        {
            need(at, 4);
            const uint32_t index = readU32(b.data() + at);
            // m_objects already has its full size, so a reference to a later object passes; one to
            // the object itself passes too and is caught by height.
            if (index >= m_a.m_objects.size())
                fail("reference to object " + std::to_string(index) + " of " + std::to_string(m_a.m_objects.size()),
                     start);
            m_current->emplace_back(index, level);
            return at + 4;
        }
        case Type::Array:
        {
            need(at, 4);
            const uint32_t count = readU32(b.data() + at);
            if (count > b.size() - at - 4)
                fail("array of " + std::to_string(count) + " values past the end", at);
            at += 4;
            for (uint32_t i = 0; i < count; ++i)
                at = value(at, level + 1);
            return at;
        }
        case Type::Dictionary:
        {
            need(at, 4);
            const uint32_t count = readU32(b.data() + at);
            if (count > (b.size() - at - 4) / 5)
                fail("dictionary of " + std::to_string(count) + " entries past the end", at);
            at += 4;
            for (uint32_t i = 0; i < count; ++i)
            {
                skipString(at);
                at = value(at, level + 1);
            }
            return at;
        }
        }
        // Each known tag has returned above, so this is reached with an unknown one. fail does not
        // return, which is why no offset is given back here.
        char tag[8];
        std::snprintf(tag, sizeof tag, "0x%02x", b[start]);
        fail(std::string("unknown value type ") + tag, start);
    }

    // The levels an object's values reach, its own entries being level 1.
    // A chain of references deeper than the limit, or one that comes back to
    // an object being measured, fails.
    int height(uint32_t object, int chain)
    {
        // A finished object is not walked again, so one shared by many references is measured
        // once.
        if (m_state[object] == 2)
            return m_heights[object];
        // State 1 means the object is still being measured further up this chain of calls: with 0
        // referring to 1 and 1 to 0, the second visit to 0 ends here.
        if (m_state[object] == 1)
            fail("reference cycle through object " + std::to_string(object));
        // Stops the recursion itself, as heights are known only on the way back.
        if (chain >= KeyedArchive::kMaxDepth)
            fail("nesting deeper than 64 levels");
        m_state[object] = 1;
        int h = m_local[object];
        for (const auto& r : m_refs[object])
        {
            // A reference on level 2 to an object that reaches 3 levels gives 5.
            const int reach = r.second + height(r.first, chain + 1);
            if (reach > KeyedArchive::kMaxDepth)
                fail("nesting deeper than 64 levels");
            h = std::max(h, reach);
        }
        m_state[object] = 2;
        m_heights[object] = h;
        return h;
    }

    // Not owned: the archive must outlive the checker, which fills it in place.
    KeyedArchive& m_a;
    std::string* m_why;
    std::vector<std::vector<std::pair<uint32_t, int>>> m_refs; // (object, level) of each reference
    std::vector<int> m_local;
    std::vector<std::pair<uint32_t, int>>* m_current = nullptr;
    // Deepest level seen since it was last set to 0, which run does before each object and before
    // the root.
    int m_height = 0;
    // 0 is not measured yet, 1 is being measured, 2 is done; m_heights holds a result where this
    // is 2.
    std::vector<uint8_t> m_state;
    std::vector<int> m_heights;
};

KeyedArchive KeyedArchive::read(std::vector<uint8_t> bytes, std::string* why)
{
    KeyedArchive archive;
    archive.m_bytes = std::move(bytes);
    // A failed check throws, so a caller does not get an archive that was only partly checked.
    // Offsets in the object table count from the start of m_bytes, so they survive the archive
    // being moved.
    KeyedArchiveChecker(archive, why).run();
    return archive;
}

bool KeyedArchive::looksLikeArchive(const uint8_t* data, size_t size)
{
    return size >= 4 && std::memcmp(data, "ZVKA", 4) == 0;
}

// The readers below see a checked archive.
size_t KeyedArchive::skipString(size_t at) const
{
    return at + 4 + size_t(readU32(m_bytes.data() + at)) * 2;
}

// Gives the offset just past a value, its tag included: 1 + 8 bytes for a number, 1 + 4 for an
// object reference. Arrays and dictionaries store a count but no byte size, so they are walked to
// their end.
size_t KeyedArchive::skip(size_t at) const
{
    switch (type(at))
    {
    case Type::Null:
    case Type::False:
    case Type::True:
        return at + 1;
    case Type::Integer:
    case Type::Real:
    case Type::Date:
        return at + 9;
    case Type::String:
        return skipString(at + 1);
    case Type::Data:
        return at + 5 + readU32(m_bytes.data() + at + 1);
    case Type::Object:
        return at + 5;
    case Type::Array:
    {
        const uint32_t count = readU32(m_bytes.data() + at + 1);
        at += 5;
        for (uint32_t i = 0; i < count; ++i)
            at = skip(at);
        return at;
    }
    case Type::Dictionary:
    {
        const uint32_t count = readU32(m_bytes.data() + at + 1);
        at += 5;
        // Keys carry no tag, unlike string values, so they are passed with skipString directly.
        for (uint32_t i = 0; i < count; ++i)
            at = skip(skipString(at));
        return at;
    }
    }
    return at + 1;
}

int64_t KeyedArchive::integer(size_t at) const
{
    return int64_t(readU64(m_bytes.data() + at + 1));
}

double KeyedArchive::real(size_t at) const
{
    const uint64_t bits = readU64(m_bytes.data() + at + 1);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

std::u16string KeyedArchive::string(size_t at) const
{
    return key(at + 1);
}

std::u16string KeyedArchive::key(size_t at) const
{
    const uint8_t* p = m_bytes.data() + at;
    const uint32_t units = readU32(p);
    std::u16string s(units, u'\0');
    for (uint32_t i = 0; i < units; ++i)
        s[i] = char16_t(p[4 + 2 * i] | p[5 + 2 * i] << 8);
    return s;
}

size_t KeyedArchive::dataLength(size_t at) const
{
    return readU32(m_bytes.data() + at + 1);
}

std::vector<uint8_t> KeyedArchive::data(size_t at) const
{
    return std::vector<uint8_t>(dataBytes(at), dataBytes(at) + dataLength(at));
}

uint32_t KeyedArchive::object(size_t at) const
{
    return readU32(m_bytes.data() + at + 1);
}

uint32_t KeyedArchive::count(size_t at) const
{
    return readU32(m_bytes.data() + at + 1);
}

std::vector<size_t> KeyedArchive::elements(size_t at) const
{
    // Offsets of the direct elements, found by skipping each in turn. For an array at 100 holding
    // null and an integer they are 105 and 106, as 5 bytes of tag and count come first and null
    // takes 1.
    std::vector<size_t> out(readU32(m_bytes.data() + at + 1));
    at += 5;
    for (size_t& e : out)
    {
        e = at;
        at = skip(at);
    }
    return out;
}

KeyedArchive::Entries KeyedArchive::entries(size_t at) const
{
    // Keeps the stored order and repeated keys; each offset is that of the value's tag, after the
    // key.
    Entries out;
    const uint32_t count = readU32(m_bytes.data() + at + 1);
    out.reserve(count);
    at += 5;
    for (uint32_t i = 0; i < count; ++i)
    {
        std::u16string name = key(at);
        at = skipString(at);
        out.emplace_back(std::move(name), at);
        at = skip(at);
    }
    return out;
}

KeyedArchive::Entries KeyedArchive::objectEntries(size_t object) const
{
    // object must be below objectCount. entriesAt already lies past the object's name and count,
    // so there are no 5 leading bytes to step over as in entries.
    const ObjectInfo& info = m_objects[object];
    Entries out;
    out.reserve(info.entryCount);
    size_t at = info.entriesAt;
    for (uint32_t i = 0; i < info.entryCount; ++i)
    {
        std::u16string name = key(at);
        at = skipString(at);
        out.emplace_back(std::move(name), at);
        at = skip(at);
    }
    return out;
}

// hasObjects may be null. It is set to true and not to false, so the caller must clear it first;
// one flag then serves the whole recursion.
Value KeyedArchive::value(size_t at, bool* hasObjects) const
{
    switch (type(at))
    {
    case Type::Null:
        return Value();
    case Type::False:
        return Value(false);
    case Type::True:
        return Value(true);
    case Type::Integer:
        return Value(integer(at));
    case Type::Real:
        return Value(real(at));
    case Type::Date:
        return Value::date(real(at));
    case Type::String:
        return Value(string(at));
    case Type::Data:
        return Value::data(data(at));
    case Type::Object:
        if (hasObjects)
            *hasObjects = true;
        return Value();
    case Type::Array:
    {
        Value::Array items;
        for (size_t e : elements(at))
            items.push_back(value(e, hasObjects));
        return Value(std::move(items));
    }
    case Type::Dictionary:
    {
        Value::Dictionary items;
        for (auto& e : entries(at))
            items[e.first] = value(e.second, hasObjects);
        return Value(std::move(items));
    }
    }
    return Value();
}

// Writing.

void ArchiveWriter::u32(uint32_t v)
{
    // Lowest byte first, as readU32 expects: 513 becomes 01 02 00 00.
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    m_out.insert(m_out.end(), b, b + 4);
}

void ArchiveWriter::u64(uint64_t v)
{
    u32(uint32_t(v));
    u32(uint32_t(v >> 32));
}

void ArchiveWriter::real(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u64(bits);
}

void ArchiveWriter::string(const std::u16string& s)
{
    if (s.size() > UINT32_MAX)
        throw CsException(1);
    u32(uint32_t(s.size()));
    const size_t start = m_out.size();
    m_out.resize(start + s.size() * 2);
    // Taken after resize, which may move the buffer.
    uint8_t* p = m_out.data() + start;
    for (char16_t u : s)
    {
        *p++ = uint8_t(u);
        *p++ = uint8_t(u >> 8);
    }
}

void ArchiveWriter::string(const std::string& utf8)
{
    std::u16string units;
    // Text that cannot be converted throws before a byte of it is written.
    if (!zvplatform::utf::Utf8ToUtf16(utf8.data(), utf8.size(), units))
        throw CsException(1);
    string(units);
}

void ArchiveWriter::data(const uint8_t* bytes, size_t size)
{
    if (size > UINT32_MAX)
        throw CsException(1);
    u32(uint32_t(size));
    m_out.insert(m_out.end(), bytes, bytes + size);
}

void ArchiveWriter::value(const Value& v, int depth)
{
    // Deeper than any archive may nest: refused before the recursion runs away.
    if (depth > KeyedArchive::kMaxDepth)
        throw CsException(1);
    switch (v.kind())
    {
    case Value::Kind::Null:
        tag(Type::Null);
        break;
    case Value::Kind::Bool:
        tag(v.toBool() ? Type::True : Type::False);
        break;
    case Value::Kind::Integer:
        tag(Type::Integer);
        u64(uint64_t(v.toInt()));
        break;
    case Value::Kind::Real:
        tag(Type::Real);
        real(v.toReal());
        break;
    case Value::Kind::String:
        tag(Type::String);
        string(v.string());
        break;
    case Value::Kind::Data:
        tag(Type::Data);
        data(v.bytes().data(), v.bytes().size());
        break;
    case Value::Kind::Date:
        tag(Type::Date);
        real(v.dateSeconds());
        break;
    case Value::Kind::Array:
        tag(Type::Array);
        u32(uint32_t(v.array().size()));
        for (const Value& e : v.array())
            value(e, depth + 1);
        break;
    case Value::Kind::Dictionary:
        tag(Type::Dictionary);
        u32(uint32_t(v.dictionary().size()));
        for (const auto& e : v.dictionary())
        {
            string(e.first);
            value(e.second, depth + 1);
        }
        break;
    }
}

// The dump.

void appendDumpQuoted(std::string& out, const std::u16string& text)
{
    out += '"';
    for (char16_t u : text)
    {
        if (u == '"' || u == '\\')
        {
            out += '\\';
            out += char(u);
        }
        else if (u >= 0x20 && u < 0x7f)
            out += char(u);
        else
        {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", unsigned(u));
            out += buffer;
        }
    }
    out += '"';
}

namespace {

void indent(std::string& out, int level)
{
    out.append(size_t(level) * 2, ' ');
}

std::string realText(double d)
{
    if (std::isnan(d))
        return "nan";
    if (std::isinf(d))
        return d < 0 ? "-inf" : "inf";
    char buffer[40];
    // 17 significant digits are enough to read back the same double, at the price of 0.1 showing
    // as 0.10000000000000001.
    std::snprintf(buffer, sizeof buffer, "%.17g", d);
    return buffer;
}

std::string dateText(double seconds)
{
    // The range is tested before the cast, since turning a nan or a double too large for time_t
    // into one is undefined. What falls outside is printed as a plain number.
    if (!std::isfinite(seconds) || seconds < -62135596800.0 || seconds > 253402300799.0)
        return "date " + realText(seconds);
    // floor rather than a plain cast, which rounds towards zero: -0.5 becomes -1, the second
    // before the epoch, not 0. Fractions of a second do not show in the text.
    const time_t whole = time_t(std::floor(seconds));
    struct tm t;
    gmtime_r(&whole, &t);
    char buffer[40];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &t);
    return std::string("date ") + buffer;
}

void dumpData(std::string& out, const uint8_t* bytes, size_t size)
{
    // The full size is printed though at most 64 bytes follow as hex: the bytes 0a ff 10 give data
    // 3 0aff10, and longer data than the limit ends in three dots.
    out += "data " + std::to_string(size);
    const size_t shown = std::min<size_t>(size, 64);
    if (shown)
        out += ' ';
    static const char hex[] = "0123456789abcdef";
    for (size_t i = 0; i < shown; ++i)
    {
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 15];
    }
    if (shown < size)
        out += " ...";
}

void dumpArchived(std::string& out, const KeyedArchive& a, size_t at, int level)
{
    // The caller has already written the indent and the key, so each case goes on in that line and
    // ends it. level is that line's depth; children go one deeper.
    switch (a.type(at))
    {
    case KeyedArchive::Type::Null:
        out += "null\n";
        return;
    case KeyedArchive::Type::False:
        out += "false\n";
        return;
    case KeyedArchive::Type::True:
        out += "true\n";
        return;
    case KeyedArchive::Type::Integer:
        out += "integer " + std::to_string(a.integer(at)) + "\n";
        return;
    case KeyedArchive::Type::Real:
        out += "real " + realText(a.real(at)) + "\n";
        return;
    case KeyedArchive::Type::Date:
        out += dateText(a.real(at)) + "\n";
        return;
    case KeyedArchive::Type::String:
        out += "string ";
        appendDumpQuoted(out, a.string(at));
        out += '\n';
        return;
    case KeyedArchive::Type::Data:
        dumpData(out, a.dataBytes(at), a.dataLength(at));
        out += '\n';
        return;
    case KeyedArchive::Type::Object:
        // A reference shows as a number and is not followed, so a shared object is not repeated.
        out += "object " + std::to_string(a.object(at)) + "\n";
        return;
    case KeyedArchive::Type::Array:
    {
        const std::vector<size_t> items = a.elements(at);
        out += "array " + std::to_string(items.size()) + "\n";
        for (size_t e : items)
        {
            indent(out, level + 1);
            dumpArchived(out, a, e, level + 1);
        }
        return;
    }
    case KeyedArchive::Type::Dictionary:
    {
        const KeyedArchive::Entries items = a.entries(at);
        out += "dictionary " + std::to_string(items.size()) + "\n";
        for (const auto& e : items)
        {
            indent(out, level + 1);
            appendDumpQuoted(out, e.first);
            out += ' ';
            dumpArchived(out, a, e.second, level + 1);
        }
        return;
    }
    }
}

} // namespace

void dumpValue(std::string& out, const Value& v, int level)
{
    // Writes the same words as dumpArchived, so a property list and an archive read alike; there
    // is no case for object references here.
    switch (v.kind())
    {
    case Value::Kind::Null:
        out += "null\n";
        return;
    case Value::Kind::Bool:
        out += v.toBool() ? "true\n" : "false\n";
        return;
    case Value::Kind::Integer:
        out += "integer " + std::to_string(v.toInt()) + "\n";
        return;
    case Value::Kind::Real:
        out += "real " + realText(v.toReal()) + "\n";
        return;
    case Value::Kind::Date:
        out += dateText(v.dateSeconds()) + "\n";
        return;
    case Value::Kind::String:
        out += "string ";
        appendDumpQuoted(out, v.string());
        out += '\n';
        return;
    case Value::Kind::Data:
        dumpData(out, v.bytes().data(), v.bytes().size());
        out += '\n';
        return;
    case Value::Kind::Array:
        out += "array " + std::to_string(v.array().size()) + "\n";
        for (const Value& e : v.array())
        {
            indent(out, level + 1);
            dumpValue(out, e, level + 1);
        }
        return;
    case Value::Kind::Dictionary:
        out += "dictionary " + std::to_string(v.dictionary().size()) + "\n";
        for (const auto& e : v.dictionary())
        {
            indent(out, level + 1);
            appendDumpQuoted(out, e.first);
            out += ' ';
            dumpValue(out, e.second, level + 1);
        }
        return;
    }
}

std::string dumpKeyedArchive(const KeyedArchive& a)
{
    std::string out = "keyed archive, " + std::to_string(a.objectCount()) + " objects\n";
    for (size_t i = 0; i < a.objectCount(); ++i)
    {
        const KeyedArchive::Entries entries = a.objectEntries(i);
        // The number printed here is the one references use, so object 3 inside an entry points to
        // the heading object 3.
        out += "object " + std::to_string(i) + " ";
        appendDumpQuoted(out, a.className(i));
        out += ", " + std::to_string(entries.size()) + " keys\n";
        for (const auto& e : entries)
        {
            indent(out, 1);
            appendDumpQuoted(out, e.first);
            out += ' ';
            dumpArchived(out, a, e.second, 1);
        }
    }
    out += "root ";
    dumpArchived(out, a, a.root(), 0);
    return out;
}

DumpResult dumpArchiveOrPropertyList(const uint8_t* data, size_t size, std::string& out, std::string& reason)
{
    // Both are cleared so that NotArchive leaves them empty and nothing from an earlier call
    // remains.
    out.clear();
    reason.clear();
    try
    {
        if (KeyedArchive::looksLikeArchive(data, size))
        {
            // read takes over a vector, so the caller's bytes are copied. When the check fails,
            // reason is filled before the throw that ends in the handler below.
            const KeyedArchive archive = KeyedArchive::read(std::vector<uint8_t>(data, data + size), &reason);
            out = dumpKeyedArchive(archive);
            return DumpResult::Done;
        }
        if (!PropertyList::looksLikePropertyList(data, size))
            return DumpResult::NotArchive;
        const Value root = PropertyList::read(data, size, &reason);
        out = "property list\nroot ";
        dumpValue(out, root, 0);
        return DumpResult::Done;
    }
    catch (const CsException&)
    {
        // Damaged comes with a reason even when the thrower gave none. Exceptions of unrelated
        // types are not caught here and reach the caller.
        if (reason.empty())
            reason = "unreadable";
        out.clear();
        return DumpResult::Damaged;
    }
}

} // namespace pf
