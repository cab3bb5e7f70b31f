#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/PfValue.h"

namespace pf {

// The bytes of a keyed archive, checked whole when read. The format, "ZVKA"
// version 1, little-endian:
//   "ZVKA", u32 version, u32 object count,
//   each object: class name (string), u32 entry count, entries,
//   the root: a dictionary value holding the top-level keys.
// An entry is a key (string) and a value; a string is a u32 count of UTF-16
// units and the units. A value is a tag byte and what the tag says:
//   0 null, 1 false, 2 true, 3 int64, 4 double, 5 string,
//   6 data (u32 length, bytes), 7 date (double, seconds since 1970),
//   8 object (u32 index into the table), 9 array (u32 count, values),
//   10 dictionary (u32 count, entries).
// Objects are written once however often they are referred to.
class KeyedArchive
{
public:
    enum class Type : uint8_t
    {
        Null,
        False,
        True,
        Integer,
        Real,
        String,
        Data,
        Date,
        Object,
        Array,
        Dictionary,
    };
    static constexpr uint32_t kVersion = 1;
    static constexpr size_t kMaxBytes = size_t(256) << 20;
    static constexpr int kMaxDepth = 64;

    // The entry function of the reader: checks every count and length
    // against the bytes left before using it, nesting (values inside values
    // and objects, 64 levels at most), references into the object table,
    // reference cycles, the size (256 MiB at most) and trailing bytes.
    // Throws CsException 1, with the reason in *why when given.
    static KeyedArchive read(std::vector<uint8_t> bytes, std::string* why = nullptr);
    // Whether the bytes start as an archive does.
    static bool looksLikeArchive(const uint8_t* data, size_t size);

    // Values are found by the offset of their tag.
    using Entries = std::vector<std::pair<std::u16string, size_t>>;
    size_t root() const { return m_root; }
    size_t objectCount() const { return m_objects.size(); }
    const std::u16string& className(size_t object) const { return m_objects[object].className; }
    Entries objectEntries(size_t object) const;

    Type type(size_t at) const { return Type(m_bytes[at]); }
    int64_t integer(size_t at) const;
    double real(size_t at) const; // also a date's seconds
    std::u16string string(size_t at) const;
    std::vector<uint8_t> data(size_t at) const;
    size_t dataLength(size_t at) const;
    const uint8_t* dataBytes(size_t at) const { return m_bytes.data() + at + 5; }
    uint32_t object(size_t at) const;
    // The number of elements of an array or entries of a dictionary.
    uint32_t count(size_t at) const;
    std::vector<size_t> elements(size_t at) const;
    Entries entries(size_t at) const;
    // The value as a pf::Value; one holding an object gives null, with
    // *hasObjects set.
    Value value(size_t at, bool* hasObjects = nullptr) const;

private:
    struct ObjectInfo
    {
        std::u16string className;
        size_t entriesAt = 0; // offset of the first entry
        uint32_t entryCount = 0;
    };
    KeyedArchive() = default;
    size_t skip(size_t at) const;
    std::u16string key(size_t at) const; // a string without a tag
    size_t skipString(size_t at) const;

    std::vector<uint8_t> m_bytes;
    std::vector<ObjectInfo> m_objects;
    size_t m_root = 0;
    friend class KeyedArchiveChecker;
};

// Writes values in the archive's encoding (used by the archiver).
class ArchiveWriter
{
public:
    explicit ArchiveWriter(std::vector<uint8_t>& out) : m_out(out) {}
    void tag(KeyedArchive::Type type) { m_out.push_back(uint8_t(type)); }
    void u32(uint32_t v);
    void u64(uint64_t v);
    void real(double v);
    void string(const std::u16string& s);
    void string(const std::string& utf8);
    void data(const uint8_t* bytes, size_t size);
    // A plain value tree (no objects); one nested deeper than an archive
    // may hold throws CsException 1.
    void value(const Value& v, int depth = 1);

private:
    std::vector<uint8_t>& m_out;
};

// What `zelvane archive-dump` prints of an archive: the object table (each
// object's class and keyed values) and the root. Strings are quoted with
// \" \\ escapes and \uXXXX for every unit outside printable ASCII; reals as
// %.17g; data as its length and its first 64 bytes in hex; dates in UTC as
// 2024-01-02T03:04:05Z.
std::string dumpKeyedArchive(const KeyedArchive& archive);
// The same for a plain value (a property list's root), indented by level.
void dumpValue(std::string& out, const Value& value, int level);
// Appends text quoted as the dumps quote.
void appendDumpQuoted(std::string& out, const std::u16string& text);

// The entry function of `zelvane archive-dump`: what the bytes hold, a ZVKA
// archive or an XML property list, printed into out. NotArchive for bytes
// that are neither; Damaged, with the reason, for one whose reader failed.
enum class DumpResult
{
    Done,
    NotArchive,
    Damaged,
};
DumpResult dumpArchiveOrPropertyList(const uint8_t* data, size_t size, std::string& out, std::string& reason);

} // namespace pf
