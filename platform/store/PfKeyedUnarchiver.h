#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/PfCoder.h"

namespace pf {

class KeyedArchive;

// Reads keyed values and objects back from a keyed archive. The archive is
// checked whole first (KeyedArchive::read) and every class named in it must
// be registered; otherwise the constructor throws CsException 1. Objects
// referred to several times are made once and shared.
class KeyedUnarchiver : public Coder
{
public:
    explicit KeyedUnarchiver(std::vector<uint8_t> bytes, std::string* why = nullptr);
    ~KeyedUnarchiver() override;
    // Reads a whole file of at most 256 MiB; throws CsException 1 when it
    // cannot be read or is not a good archive.
    static std::unique_ptr<KeyedUnarchiver> fromFile(const std::string& path, std::string* why = nullptr);

    // Drops what was read; decoding afterwards gives empty values.
    void finishDecoding();

    // The object or value archived under "root".
    static Ref<Coding> unarchiveObject(const std::vector<uint8_t>& bytes);
    static Value unarchiveValue(const std::vector<uint8_t>& bytes);

    // The top-level keys (or, inside initWithCoder, the object's keys).
    std::vector<std::string> allKeys();

    bool containsValueForKey(const std::string& key) override;
    bool decodeBool(const std::string& key) override;
    int32_t decodeInt32(const std::string& key) override;
    int64_t decodeInt64(const std::string& key) override;
    double decodeDouble(const std::string& key) override;
    std::u16string decodeString(const std::string& key) override;
    std::vector<uint8_t> decodeData(const std::string& key) override;
    Value decodeValue(const std::string& key) override;
    Ref<Coding> decodeObject(const std::string& key) override;
    Objects decodeObjects(const std::string& key) override;
    ObjectDictionary decodeObjectDictionary(const std::string& key) override;

    // The class names the archive's objects carry, in table order.
    std::vector<std::u16string> classNames() const;
    // The number of elements of the array (or entries of the dictionary)
    // under key, before any is read; -1 when the key holds neither.
    int64_t countForKey(const std::string& key);
    // An array of arrays of objects or nulls (encodeObjectRows); false, and
    // nothing made, when the key holds anything else, an inner array has
    // more than maxPerRow elements or all of them more than maxTotal.
    bool decodeObjectRows(const std::string& key, size_t maxPerRow, std::vector<Objects>& rows,
                          size_t maxTotal = SIZE_MAX);

    void encodeBool(const std::string&, bool) override {}
    void encodeInt32(const std::string&, int32_t) override {}
    void encodeInt64(const std::string&, int64_t) override {}
    void encodeDouble(const std::string&, double) override {}
    void encodeString(const std::string&, const std::u16string&) override {}
    void encodeData(const std::string&, const std::vector<uint8_t>&) override {}
    void encodeValue(const std::string&, const Value&) override {}
    void encodeObject(const std::string&, const Ref<Coding>&) override {}
    void encodeObjects(const std::string&, const Objects&) override {}
    void encodeObjectDictionary(const std::string&, const ObjectDictionary&) override {}

private:
    using Keys = std::map<std::string, size_t>;
    // The offset of the key's value in the current container; false when
    // absent.
    bool find(const std::string& key, size_t& at);
    Ref<Coding> objectAt(size_t at);
    Keys keysOf(const std::vector<std::pair<std::u16string, size_t>>& entries) const;

    std::unique_ptr<KeyedArchive> m_archive;
    std::vector<Keys> m_stack; // the top level, then each object being decoded
    std::vector<Ref<Coding>> m_made;
    std::vector<uint8_t> m_state; // per object: 0 not made, 1 being made, 2 made
};

} // namespace pf
