#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "formats/officeart/EshAtom.h"
#include "formats/officeart/EshColor.h"
#include "formats/officeart/EshOptValues.h"
#include "formats/officeart/EshPropVal.h"
#include "foundation/containers/ChMap.h"

class CsString;

// A property table: record 0xF00B (primary) or 0xF122 (tertiary). In memory
// a map from property id to an 8-byte value. The type of a value is not
// stored: it is fixed by the property id (getPropertyType) and looked up
// whenever the value is read, copied, freed or written, so every value must
// be stored with the setter of its id's type.
//
// Ids come in blocks of 64; slots 48 to 63 of a block are boolean
// properties, one id per flag (in a record they share one flags entry, id
// block * 64 + 63).
class EshOpt : public EshAtom
{
public:
    enum : uint8_t { DefaultVersion = 3 };
    enum : uint16_t { PrimaryType = 0xF00B, TertiaryType = 0xF122 };

    typedef uint32_t PID;

    enum PType : uint32_t
    {
        Generic = 0, // an id without a type: an owned GenericValue*
        Bool = 1,
        Long = 2,
        FixedPoint = 3, // 16.16
        Color = 4,
        BlipFlags = 5,
        FillMethod = 6,
        TableProperties = 7,
        Blip = 8,    // 1-based index into the blip store
        String = 9,  // an owned CsString*
        Complex = 10 // an owned EshPropVal*
    };

    // A property whose id has no type, kept as it was read.
    class GenericValue : public ChAutoPointable
    {
    public:
        GenericValue(bool blipId, bool complex, uint32_t value) : m_blipId(blipId), m_complex(complex), m_value(value)
        {
        }

        bool m_blipId;
        bool m_complex;
        uint32_t m_value;
        EshRawPropVal m_data; // the complex bytes
    };

    // One value of any type; the bytes a type does not use are zero. The
    // bytes are aligned as a pointer: an owned string or complex value kept
    // here is then where a memory checker looks for references, and the
    // entry holding it is not taken for a leak while the table lives.
    struct alignas(void*) Value
    {
        unsigned char m_bytes[8];

        bool getBool() const { return m_bytes[0] != 0; }
        int32_t getLong() const { return get<int32_t>(); }
        uint32_t getBlip() const { return get<uint32_t>(); }
        EshColor getColor() const { return EshColor(get<EshColor::Data>()); }
        EshBlipFlags getBlipFlags() const { return get<EshBlipFlags>(); }
        EshFillMethod getFillMethod() const { return get<EshFillMethod>(); }
        EshTableProperties getTableProperties() const { return get<EshTableProperties>(); }
        CsString* getString() const { return get<CsString*>(); }
        EshPropVal* getComplex() const { return get<EshPropVal*>(); }
        GenericValue* getGeneric() const { return get<GenericValue*>(); }

        template <class T>
        static Value of(const T& v)
        {
            static_assert(sizeof(T) <= 8, "a property value fits in 8 bytes");
            Value value = {};
            std::memcpy(value.m_bytes, &v, sizeof(T));
            return value;
        }

    private:
        template <class T>
        T get() const
        {
            static_assert(sizeof(T) <= 8, "a property value fits in 8 bytes");
            T v;
            std::memcpy(static_cast<void*>(&v), m_bytes, sizeof(T));
            return v;
        }
    };

    typedef ChMap<uint32_t, Value> Entries;

    // Walks the ids of the table in ascending order.
    class PIDEnumerator
    {
    public:
        PIDEnumerator(Entries::const_iterator position, Entries::const_iterator end) : m_position(position), m_end(end)
        {
        }
        bool hasNext() const { return m_position != m_end; }
        // The id at the position; the position moves on. Only while hasNext.
        PID getNext() { return (m_position++)->first; }

    private:
        Entries::const_iterator m_position;
        Entries::const_iterator m_end;
    };

    explicit EshOpt(uint16_t type = PrimaryType);
    explicit EshOpt(const EshHeader& header);
    // The header and a copy of every entry (see copy).
    EshOpt(const EshOpt& other);
    ~EshOpt() override;

    // The factory's maker: an empty table of that record type.
    static EshAtom* make(uint16_t type, uint8_t version);

    bool accept(EshVisitor& visitor) override;

    // destroy, then copy; the header stays.
    EshOpt& operator=(const EshOpt& other);

    static PType getPropertyType(PID id);

    uint32_t getPropertyCount() const { return m_entries.size(); }
    bool isPropertySet(PID id) const { return m_entries.count(id) != 0; }
    // The value of id; an all-zero value for an id without an entry (the
    // table is not changed). The type is not used.
    const Value* getProperty(PID id, PType type) const;
    // The colour of id, valid until the next call.
    const EshColor& getColorProperty(PID id) const;

    // Stores the value under id. For an id of an owning type, a different
    // value it held is freed and the table owns the new one.
    void setProperty(PID id, PType type, const Value& value);
    void setBoolProperty(PID id, bool value);
    void setLongProperty(PID id, int32_t value);
    void setFixedPointProperty(PID id, int32_t value);
    void setColorProperty(PID id, const EshColor& color);
    void setBlipFlagsProperty(PID id, const EshBlipFlags& flags);
    void setFillMethodProperty(PID id, const EshFillMethod& method);
    void setTablePropertiesProperty(PID id, const EshTableProperties& properties);
    void setBlipProperty(PID id, uint32_t index);
    // Owning setters: what id held is freed, the new value is owned.
    void takeStringProperty(PID id, CsString* value);
    void takeComplexProperty(PID id, EshPropVal* value);
    void takeGenericProperty(PID id, GenericValue* value);

    // For an id of an owning type: frees the value and leaves a null one in
    // the entry (made when missing). Other ids are untouched.
    void deleteComplexPropertyValue(PID id);
    // Frees what id owns and removes its entry.
    void deleteProperty(PID id);
    // Frees every owned value and removes every entry.
    void destroy();
    // Stores a copy of each entry of other under the same id: strings and
    // complex values are copied, generic values become null, the rest is
    // copied as its bytes. What this table held under those ids is freed.
    void copy(const EshOpt& other);
    // The same for the ids this table does not hold yet.
    void merge(const EshOpt& other);

    // The record body as a file stored it, kept by the reader so that a
    // table nobody changed is written back byte for byte: entries the model
    // does not keep (empty flags entries, untyped properties, unused flag
    // bits) and the file's order survive. `encoding` is what the writer made
    // of the table right after reading; a table that still encodes to it is
    // unchanged.
    struct AsRead
    {
        std::vector<unsigned char> body;
        std::vector<unsigned char> encoding;
        int16_t instance = 0;
    };
    void keepAsRead(std::shared_ptr<const AsRead> asRead) { m_asRead = std::move(asRead); }
    const AsRead* getAsRead() const { return m_asRead.get(); }

    PIDEnumerator getPIDEnumerator() const { return PIDEnumerator(m_entries.begin(), m_entries.end()); }
    const Entries& getEntries() const { return m_entries; }

private:
    // Frees what value owns when id is of an owning type, and zeroes it.
    static void freeOwned(PID id, Value& value);
    // A copy of value for an entry of id (owned values copied, generic null).
    static Value copyOf(PID id, const Value& value);
    void store(PID id, const Value& value);
    void storePlain(PID id, const Value& value);

    Entries m_entries;
    mutable EshColor m_scratchColor;
    std::shared_ptr<const AsRead> m_asRead;
};
