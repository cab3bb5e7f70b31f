#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/PfObject.h"
#include "platform/runtime/PfValue.h"

namespace pf {

class Coder;

// An object that can be written into a keyed archive and made again from
// one. Its class is registered by name (registerClass), and the archive
// keeps that name: a name nobody registered cannot be read back.
class Coding : public Object
{
public:
    using Factory = std::function<Ref<Coding>()>;
    // The name the class was registered under.
    virtual std::string className() const = 0;
    virtual void encodeWithCoder(Coder& coder) const = 0;
    // Called on an object made by the class's factory.
    virtual void initWithCoder(Coder& coder) = 0;

    static void registerClass(const std::string& name, Factory factory);
    // Null for a name that is not registered.
    static Ref<Coding> make(const std::string& name);
    static bool isRegistered(const std::string& name);
};

// Registers T (default-constructible) under a name at start-up:
// `static pf::CodingRegistrar<Shape> r("Shape");`.
template <class T> struct CodingRegistrar
{
    explicit CodingRegistrar(const std::string& name)
    {
        Coding::registerClass(name, [] { return std::make_shared<T>(); });
    }
};

// Keyed values in and out of an archive. An archiver answers the encode
// calls, an unarchiver the decode calls (each does nothing with the other
// kind). Decoding a key that is absent, or that holds a value of another
// kind than the one asked for, gives the empty value of the kind (false,
// 0, "", null, an empty list).
class Coder
{
public:
    using Objects = std::vector<Ref<Coding>>;
    using ObjectDictionary = std::map<std::u16string, Ref<Coding>>;

    virtual ~Coder() = default;

    virtual void encodeBool(const std::string& key, bool value) = 0;
    virtual void encodeInt32(const std::string& key, int32_t value) = 0;
    virtual void encodeInt64(const std::string& key, int64_t value) = 0;
    virtual void encodeDouble(const std::string& key, double value) = 0;
    virtual void encodeString(const std::string& key, const std::u16string& value) = 0;
    virtual void encodeData(const std::string& key, const std::vector<uint8_t>& value) = 0;
    // Any value, arrays and dictionaries of values included.
    virtual void encodeValue(const std::string& key, const Value& value) = 0;
    // A null object is written as null. An object met again anywhere in the
    // archive is written once and shared.
    virtual void encodeObject(const std::string& key, const Ref<Coding>& object) = 0;
    virtual void encodeObjects(const std::string& key, const Objects& objects) = 0;
    virtual void encodeObjectDictionary(const std::string& key, const ObjectDictionary& objects) = 0;

    virtual bool containsValueForKey(const std::string& key) = 0;
    virtual bool decodeBool(const std::string& key) = 0;
    // An integer that does not fit in 32 bits decodes as missing.
    virtual int32_t decodeInt32(const std::string& key) = 0;
    virtual int64_t decodeInt64(const std::string& key) = 0;
    // Integers are read as reals too.
    virtual double decodeDouble(const std::string& key) = 0;
    virtual std::u16string decodeString(const std::string& key) = 0;
    virtual std::vector<uint8_t> decodeData(const std::string& key) = 0;
    // Null when the value holds objects.
    virtual Value decodeValue(const std::string& key) = 0;
    virtual Ref<Coding> decodeObject(const std::string& key) = 0;
    virtual Objects decodeObjects(const std::string& key) = 0;
    virtual ObjectDictionary decodeObjectDictionary(const std::string& key) = 0;

    template <class T> Ref<T> decodeObjectOfClass(const std::string& key)
    {
        return std::dynamic_pointer_cast<T>(decodeObject(key));
    }
};

} // namespace pf
