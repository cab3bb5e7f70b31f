#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/PfCoder.h"

namespace pf {

// Writes keyed values and objects into a keyed archive (PfKeyedArchive.h):
// encode the top-level keys, then finishEncoding. Each object is written
// once, however often it is met, with its class name and its own keys.
class KeyedArchiver : public Coder
{
public:
    KeyedArchiver();
    ~KeyedArchiver() override;

    // The whole archive. It is read back once as a check: an archive that
    // the reader would refuse (nesting past 64 levels, a cycle of objects)
    // throws CsException 1 here instead. Encoding after this does nothing.
    const std::vector<uint8_t>& finishEncoding();

    // An archive of one object (or one value) under the key "root".
    static std::vector<uint8_t> archivedData(const Ref<Coding>& root);
    static std::vector<uint8_t> archivedData(const Value& root);
    // Writes the archive to a file through saveBeside (the file is replaced
    // only once the new one is complete), created with the mode when it is
    // new. False when it could not be written.
    static bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, unsigned mode = 0600);

    void encodeBool(const std::string& key, bool value) override;
    void encodeInt32(const std::string& key, int32_t value) override;
    void encodeInt64(const std::string& key, int64_t value) override;
    void encodeDouble(const std::string& key, double value) override;
    void encodeString(const std::string& key, const std::u16string& value) override;
    void encodeData(const std::string& key, const std::vector<uint8_t>& value) override;
    void encodeValue(const std::string& key, const Value& value) override;
    void encodeObject(const std::string& key, const Ref<Coding>& object) override;
    void encodeObjects(const std::string& key, const Objects& objects) override;
    void encodeObjectDictionary(const std::string& key, const ObjectDictionary& objects) override;
    // An array of arrays of objects (null ones written as null): a table
    // kept row by row.
    void encodeObjectRows(const std::string& key, const std::vector<Objects>& rows);

    bool containsValueForKey(const std::string&) override { return false; }
    bool decodeBool(const std::string&) override { return false; }
    int32_t decodeInt32(const std::string&) override { return 0; }
    int64_t decodeInt64(const std::string&) override { return 0; }
    double decodeDouble(const std::string&) override { return 0; }
    std::u16string decodeString(const std::string&) override { return {}; }
    std::vector<uint8_t> decodeData(const std::string&) override { return {}; }
    Value decodeValue(const std::string&) override { return {}; }
    Ref<Coding> decodeObject(const std::string&) override { return nullptr; }
    Objects decodeObjects(const std::string&) override { return {}; }
    ObjectDictionary decodeObjectDictionary(const std::string&) override { return {}; }

private:
    struct Container
    {
        std::vector<uint8_t> entries;
        uint32_t count = 0;
    };
    // Starts an entry of the current container: its key; returns the
    // writer of the value.
    std::vector<uint8_t>& entry(const std::string& key);
    void writeObject(std::vector<uint8_t>& out, const Ref<Coding>& object);

    Container m_top;
    std::vector<Container*> m_stack; // the containers being written, innermost last
    struct Written
    {
        std::string className;
        Container content;
    };
    std::vector<std::unique_ptr<Written>> m_objects;
    std::map<const Coding*, uint32_t> m_indices;
    std::vector<Ref<Coding>> m_held; // keeps every object met alive, so no address is reused
    std::vector<uint8_t> m_result;
    bool m_finished = false;
};

} // namespace pf
