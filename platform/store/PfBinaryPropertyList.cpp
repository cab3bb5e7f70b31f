// Binary property lists: "bplist00", the objects, a table of their offsets
// and a 32-byte trailer (offset size, reference size, object count, top
// object, table offset).
#include "platform/store/PfPropertyList.h"

#include "foundation/base/CsException.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace pf {

namespace {

// Dates are stored relative to 2001 but held in Value relative to 1970, so the reader adds this
// and the writer subtracts it.
constexpr double kSecondsFrom1970To2001 = 978307200.0;

// Stores the reason only if the caller passed a string, then throws. It never returns, so a switch
// case can end in it without a break.
[[noreturn]] void refuse(std::string* why, const char* reason)
{
    if (why)
        *why = reason;
    throw CsException(1);
}

// The bytes 01 02 give 0x0102, or 258.
uint64_t bigEndian(const uint8_t* p, size_t n)
{
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Works on the caller's buffer without copying it. run checks the trailer first, because object
// and its helpers index the data with the sizes and limits set there.
class BinaryReader
{
public:
    BinaryReader(const uint8_t* data, size_t size, std::string* why) : m_data(data), m_size(size), m_why(why) {}

    Value run()
    {
        if (m_size > PropertyList::kMaxBinarySize)
            refuse(m_why, "binary property list larger than 16 MiB");
        // The minimum of 41 bytes also keeps the subtraction of 32 below from wrapping.
        if (!PropertyList::looksLikeBinaryPropertyList(m_data, m_size) || m_size < 8 + 1 + 32)
            refuse(m_why, "not a binary property list");
        const uint8_t* trailer = m_data + m_size - 32;
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        const uint64_t count = bigEndian(trailer + 8, 8);
        const uint64_t top = bigEndian(trailer + 16, 8);
        const uint64_t table = bigEndian(trailer + 24, 8);
        const uint64_t tableEnd = m_size - 32;
        // A zero offset size would divide by zero in the next check, and more than 8 bytes would
        // not fit the 64-bit result of bigEndian.
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
            refuse(m_why, "bad offset or reference size");
        // Dividing the space avoids the overflow that count * m_offsetSize could have. With the
        // table at 60, its end at 68 and 2-byte offsets, at most 4 objects pass.
        if (count == 0 || top >= count || table < 8 || table > tableEnd ||
            count > (tableEnd - table) / m_offsetSize)
            refuse(m_why, "offset table outside the data");
        // One-byte references can name 256 objects. Size 8 is left out because shifting a 64-bit
        // value by 64 is undefined.
        if (m_refSize < 8 && count > (uint64_t(1) << (8 * m_refSize)))
            refuse(m_why, "more objects than references can name");
        m_count = count;
        m_table = table;
        m_objectsEnd = table;
        // An object is decoded again for each reference to it, so 30 nested arrays that each name
        // the next one twice would mean about a billion decodes. The budget caps decodes at one
        // per input byte.
        m_budget = m_size;
        // The table check has already bounded count by the data size, so this allocation is
        // bounded too.
        m_visiting.assign(size_t(count), false);
        return object(top, 0);
    }

private:
    uint64_t offsetOf(uint64_t index)
    {
        // The index must be below m_count, or this reads past the table. run checks the top index
        // and reference checks the others.
        const uint64_t offset = bigEndian(m_data + m_table + index * m_offsetSize, m_offsetSize);
        if (offset < 8 || offset >= m_objectsEnd)
            refuse(m_why, "object offset outside the data");
        return offset;
    }

    // Bytes available from at to the offset table.
    void need(uint64_t at, uint64_t bytes)
    {
        // Subtracting instead of adding at + bytes keeps a huge length from wrapping round and
        // passing.
        if (at > m_objectsEnd || bytes > m_objectsEnd - at)
            refuse(m_why, "object runs past the data");
    }

    // The count of a marker's low nibble, or the integer object after it.
    uint64_t countOf(uint8_t marker, uint64_t& at)
    {
        // Leaves at on the first payload byte. For 5F 10 14 the nibble is 15, so the one-byte
        // integer gives 20. The count is not compared with the data here; callers do that.
        const uint8_t nibble = marker & 0x0F;
        if (nibble != 0x0F)
            return nibble;
        need(at, 1);
        const uint8_t intMarker = m_data[at++];
        if ((intMarker & 0xF0) != 0x10 || (intMarker & 0x0F) > 3)
            refuse(m_why, "bad object count");
        const size_t n = size_t(1) << (intMarker & 0x0F);
        need(at, n);
        const uint64_t v = bigEndian(m_data + at, n);
        at += n;
        return v;
    }

    // Decodes one object and, for containers, its members by recursion. Each call spends one unit
    // of the budget, and depth limits stack use on long chains that contain no cycle.
    Value object(uint64_t index, int depth)
    {
        if (depth > PropertyList::kMaxBinaryDepth)
            refuse(m_why, "objects nested too deeply");
        if (m_budget == 0)
            refuse(m_why, "more objects decoded than the data holds");
        --m_budget;
        uint64_t at = offsetOf(index);
        const uint8_t marker = m_data[at++];
        const uint8_t kind = marker >> 4;
        switch (kind)
        {
        case 0x0:
            if (marker == 0x08)
                return Value(false);
            if (marker == 0x09)
                return Value(true);
            refuse(m_why, "unsupported object");
        case 0x1:
        case 0x8: // a UID reads as its number
        {
            // An integer's nibble is a power of two, so 0x12 means 4 bytes. A UID's nibble is the
            // length less one, so 0x80 means 1 byte.
            size_t n = kind == 0x1 ? size_t(1) << (marker & 0x0F) : size_t(marker & 0x0F) + 1;
            if (n > 16)
                refuse(m_why, "bad integer size");
            need(at, n);
            if (n == 16)
            {
                // A 16-byte integer is accepted only if its upper half is zero; the lower half is
                // then read like an 8-byte one.
                if (bigEndian(m_data + at, 8) != 0)
                    refuse(m_why, "integer too large");
                at += 8;
                n = 8;
            }
            // Shorter integers are unsigned: 10 FF reads as 255, while 13 followed by eight FF
            // bytes reads as -1.
            return Value(int64_t(bigEndian(m_data + at, n))); // 8 bytes are signed
        }
        case 0x2:
        {
            const uint8_t size = marker & 0x0F;
            if (size == 2)
            {
                need(at, 4);
                const uint32_t bits = uint32_t(bigEndian(m_data + at, 4));
                float f;
                std::memcpy(&f, &bits, 4);
                return Value(double(f));
            }
            if (size == 3)
            {
                need(at, 8);
                const uint64_t bits = bigEndian(m_data + at, 8);
                double d;
                std::memcpy(&d, &bits, 8);
                return Value(d);
            }
            refuse(m_why, "bad real size");
        }
        case 0x3:
        {
            if (marker != 0x33)
                refuse(m_why, "bad date");
            need(at, 8);
            const uint64_t bits = bigEndian(m_data + at, 8);
            double d;
            std::memcpy(&d, &bits, 8);
            // NaN and infinity are refused for dates, though the plain real case above lets them
            // through.
            if (!std::isfinite(d))
                refuse(m_why, "bad date");
            return Value::date(d + kSecondsFrom1970To2001);
        }
        case 0x4:
        {
            const uint64_t n = countOf(marker, at);
            need(at, n);
            return Value::data(std::vector<uint8_t>(m_data + at, m_data + at + n));
        }
        case 0x5:
        {
            const uint64_t n = countOf(marker, at);
            need(at, n);
            std::u16string s(size_t(n), u'\0');
            for (uint64_t i = 0; i < n; ++i)
                s[size_t(i)] = char16_t(m_data[at + i]);
            return Value(std::move(s));
        }
        case 0x6:
        {
            const uint64_t n = countOf(marker, at);
            // n counts 16-bit units. Without this test a count of 2^63 would double to 0 and pass
            // need.
            if (n > m_objectsEnd / 2)
                refuse(m_why, "object runs past the data");
            need(at, n * 2);
            std::u16string s(size_t(n), u'\0');
            for (uint64_t i = 0; i < n; ++i)
                s[size_t(i)] = char16_t(bigEndian(m_data + at + 2 * i, 2));
            return Value(std::move(s));
        }
        case 0xA:
        case 0xC: // a set reads as an array
        case 0xD:
        {
            const uint64_t n = countOf(marker, at);
            const uint64_t refs = kind == 0xD ? 2 : 1;
            // Guards the product below against overflow, as for strings. Once need passes, n is
            // also small enough to reserve.
            if (n > m_objectsEnd / (refs * m_refSize))
                refuse(m_why, "object runs past the data");
            need(at, n * refs * m_refSize);
            // The flag is set only while the container is being decoded, so a cycle is caught but
            // two separate references to one array are fine.
            if (m_visiting[size_t(index)])
                refuse(m_why, "object refers to itself");
            m_visiting[size_t(index)] = true;
            Value result;
            if (kind == 0xD)
            {
                Value::Dictionary d;
                for (uint64_t i = 0; i < n; ++i)
                {
                    // All key references come before all value references. With two pairs and
                    // one-byte references, keys are at at and at + 1, values at at + 2 and at + 3.
                    Value key = object(reference(at + i * m_refSize), depth + 1);
                    if (key.kind() != Value::Kind::String)
                        refuse(m_why, "dictionary key is not a string");
                    Value value = object(reference(at + (n + i) * m_refSize), depth + 1);
                    // If a key occurs twice, the later value is assigned over the earlier one.
                    d[key.string()] = std::move(value);
                }
                result = Value(std::move(d));
            }
            else
            {
                Value::Array a;
                a.reserve(size_t(n));
                for (uint64_t i = 0; i < n; ++i)
                    a.push_back(object(reference(at + i * m_refSize), depth + 1));
                result = Value(std::move(a));
            }
            m_visiting[size_t(index)] = false;
            return result;
        }
        default:
            refuse(m_why, "unsupported object");
        }
    }

    uint64_t reference(uint64_t at)
    {
        // This bound is what makes the index valid for both the offset table and m_visiting.
        const uint64_t r = bigEndian(m_data + at, m_refSize);
        if (r >= m_count)
            refuse(m_why, "reference to no object");
        return r;
    }

    const uint8_t* m_data;
    size_t m_size;
    std::string* m_why;
    size_t m_offsetSize = 0;
    size_t m_refSize = 0;
    uint64_t m_count = 0;
    uint64_t m_table = 0;
    // Equal to the table's start, so need stops an object's payload from reaching into the table
    // or trailer.
    uint64_t m_objectsEnd = 0;
    uint64_t m_budget = 0;
    std::vector<bool> m_visiting;
};

// Flattens the tree into a list, then encodes it in that order, so an object's position is its
// index. It points into the caller's tree, which must stay unchanged during run, and its members
// are not reset, so use one writer per list.
class BinaryWriter
{
public:
    std::vector<uint8_t> run(const Value& top)
    {
        collect(top);
        // Must be known before encoding, since containers write references of this size. 255
        // objects use one byte, 256 use two.
        m_refSize = m_objects.size() <= 0xFF ? 1 : m_objects.size() <= 0xFFFF ? 2 : 4;
        m_out.assign({'b', 'p', 'l', 'i', 's', 't', '0', '0'});
        std::vector<uint64_t> offsets;
        offsets.reserve(m_objects.size());
        // Index 0 is the top object, so the first member of any container is 1.
        m_next = 1;
        for (const Value* v : m_objects)
        {
            offsets.push_back(m_out.size());
            encode(*v);
        }
        const uint64_t table = m_out.size();
        // The table lies after every object, so a size that holds its position holds all the
        // offsets.
        const size_t offsetSize = table <= 0xFF ? 1 : table <= 0xFFFF ? 2 : table <= 0xFFFFFFFFu ? 4 : 8;
        for (uint64_t o : offsets)
            put(o, offsetSize);
        // Six zero bytes put the two sizes at trailer bytes 6 and 7, where the reader looks.
        for (int i = 0; i < 6; ++i)
            m_out.push_back(0);
        m_out.push_back(uint8_t(offsetSize));
        m_out.push_back(uint8_t(m_refSize));
        put(m_objects.size(), 8);
        put(0, 8);
        put(table, 8);
        return std::move(m_out);
    }

private:
    // Objects in the order they are written: each container before its
    // members, breadth by breadth within it.
    void collect(const Value& v)
    {
        // The list serves as a queue that grows while it is walked, so it is indexed: push_back
        // may move its storage, but not the values pointed to.
        std::vector<const Value*> pending{&v};
        for (size_t i = 0; i < pending.size(); ++i)
        {
            const Value& cur = *pending[i];
            m_objects.push_back(&cur);
            // Null has no encoding here, so it is rejected before any output is produced.
            if (cur.kind() == Value::Kind::Null)
                throw CsException(1);
            if (cur.kind() == Value::Kind::Array)
                for (const Value& m : cur.array())
                    pending.push_back(&m);
            else if (cur.kind() == Value::Kind::Dictionary)
            {
                // Keys go first to match the reference layout. For {a: [1], b: 2}, walked in that
                // order, the dictionary is 0, the keys 1 and 2, the array 3, the number 2 is 4 and
                // the array's 1 is 5.
                for (const auto& m : cur.dictionary())
                    pending.push_back(keyValue(m.first));
                for (const auto& m : cur.dictionary())
                    pending.push_back(&m.second);
            }
        }
    }

    const Value* keyValue(const std::u16string& key)
    {
        // Dictionary keys are bare strings, so each needs a Value to point to. Holding it by
        // unique_ptr keeps its address fixed as m_keys grows.
        m_keys.push_back(std::make_unique<Value>(key));
        return m_keys.back().get();
    }

    void put(uint64_t v, size_t n)
    {
        // Bytes of v above the lowest n are dropped, so the caller must pick an n that fits.
        for (size_t i = n; i-- > 0;)
            m_out.push_back(uint8_t(v >> (8 * i)));
    }

    void marker(uint8_t kind, uint64_t count)
    {
        // 15 is the sign that an integer follows, so only counts to 14 fit the nibble. A 15-unit
        // ASCII string starts 5F 10 0F.
        if (count < 15)
        {
            m_out.push_back(uint8_t(kind << 4 | count));
            return;
        }
        m_out.push_back(uint8_t(kind << 4 | 0x0F));
        integer(int64_t(count));
    }

    void integer(int64_t v)
    {
        // Picks the shortest form, so 200 becomes 10 C8. Negative numbers take 8 bytes because
        // shorter forms read back as unsigned.
        if (v >= 0 && v <= 0xFF)
            m_out.push_back(0x10), put(uint64_t(v), 1);
        else if (v >= 0 && v <= 0xFFFF)
            m_out.push_back(0x11), put(uint64_t(v), 2);
        else if (v >= 0 && v <= 0xFFFFFFFFll)
            m_out.push_back(0x12), put(uint64_t(v), 4);
        else
            m_out.push_back(0x13), put(uint64_t(v), 8);
    }

    // Here kind is the whole marker byte, not just the high nibble that marker takes.
    void real(uint8_t kind, double d)
    {
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        m_out.push_back(kind);
        put(bits, 8);
    }

    // Members take the next indices, in the order collect gave them.
    void references(size_t n)
    {
        // Works without a lookup because encode visits containers in the order collect expanded
        // them. In the example at collect, the dictionary takes 1 to 4 and the array then takes 5.
        for (size_t i = 0; i < n; ++i)
            put(m_next++, m_refSize);
    }

    void encode(const Value& v)
    {
        switch (v.kind())
        {
        case Value::Kind::Bool:
            m_out.push_back(v.toBool() ? 0x09 : 0x08);
            break;
        case Value::Kind::Integer:
            integer(v.toInt());
            break;
        case Value::Kind::Real:
            real(0x23, v.toReal());
            break;
        case Value::Kind::Date:
            real(0x33, v.dateSeconds() - kSecondsFrom1970To2001);
            break;
        case Value::Kind::Data:
            marker(0x4, v.bytes().size());
            m_out.insert(m_out.end(), v.bytes().begin(), v.bytes().end());
            break;
        case Value::Kind::String:
        {
            const std::u16string& s = v.string();
            bool ascii = true;
            // A single unit of 0x80 or more makes the whole string two bytes per unit; the count
            // stays in units either way.
            for (char16_t c : s)
                ascii = ascii && c < 0x80;
            marker(ascii ? 0x5 : 0x6, s.size());
            for (char16_t c : s)
                put(c, ascii ? 1 : 2);
            break;
        }
        case Value::Kind::Array:
            marker(0xA, v.array().size());
            references(v.array().size());
            break;
        case Value::Kind::Dictionary:
            marker(0xD, v.dictionary().size());
            references(2 * v.dictionary().size());
            break;
        case Value::Kind::Null:
            // collect has already thrown for null, so run does not get here with one.
            throw CsException(1);
        }
    }

    std::vector<const Value*> m_objects;
    std::vector<std::unique_ptr<Value>> m_keys;
    std::vector<uint8_t> m_out;
    size_t m_refSize = 1;
    uint64_t m_next = 1;
};

} // namespace

bool PropertyList::looksLikeBinaryPropertyList(const uint8_t* data, size_t size)
{
    // The size test comes first so that memcmp does not read past a short buffer.
    return size >= 8 && std::memcmp(data, "bplist00", 8) == 0;
}

Value PropertyList::readBinary(const uint8_t* data, size_t size, std::string* why)
{
    // Each call gets a fresh reader, so flags left set by a throw do not carry over. A refusal
    // throws CsException after filling why.
    return BinaryReader(data, size, why).run();
}

std::vector<uint8_t> PropertyList::writeBinary(const Value& value)
{
    return BinaryWriter().run(value);
}

} // namespace pf
