#include "formats/officeart/EshOpt.h"

#include "formats/officeart/EshVisitObject.h"
#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsString.h"

namespace {

// Value types of the ordinary slots (0 to 47) of each block of 64 ids; a
// slot past a block's list has no type. Blocks 21 to 25 repeat the line
// block (7).
const uint8_t kBlock0[] = {2, 2, 2, 2, 3};
const uint8_t kBlock2[] = {2, 2, 2, 2, 2, 2, 3, 2, 2, 2, 2, 2, 2, 2};
const uint8_t kBlock3[] = {9, 10, 2, 3, 3, 9};
const uint8_t kBlock4[] = {3, 3, 3, 3, 8, 9, 5, 4, 3, 3, 3, 2, 4, 4, 4, 8, 9, 5, 0, 0, 0, 0, 0, 0, 0, 0, 4};
const uint8_t kBlock5[] = {2, 2, 2, 2, 2, 10, 10, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 10, 10, 2, 2, 10, 10, 10, 2};
const uint8_t kBlock6[] = {2, 4, 3, 4, 3, 4, 8, 9, 5, 2, 2, 3, 2, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 10, 3, 3, 3, 3, 6};
const uint8_t kBlock7[] = {4, 3, 4, 4, 2, 8, 9, 5, 2, 2, 2, 2, 3, 2, 2, 10, 2, 2, 2, 2, 2, 2, 2, 2};
const uint8_t kBlock8[] = {2, 4, 4, 4, 3, 2, 2, 2, 2, 3, 3, 3, 3, 2, 2, 2, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3};
const uint8_t kBlock9[] = {2, 2, 2, 3, 3, 3, 3, 2, 2, 2, 3, 3};
const uint8_t kBlock10[] = {3, 3, 2, 2, 2, 2, 2, 4, 4};
const uint8_t kBlock11[] = {3, 3, 2, 2, 2, 3, 3, 3, 2, 2, 3, 2, 2, 2, 3, 3, 3, 2, 3, 2, 2, 2, 3, 2, 2, 2, 3};
const uint8_t kBlock12[] = {2, 2, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2};
const uint8_t kBlock13[] = {2, 2, 2, 2, 2, 2};
const uint8_t kBlock14[] = {9, 9, 10, 10, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 2, 2,
                            2, 2, 3, 2, 2, 2, 0, 0, 0, 0, 4, 4, 4, 4, 7, 10};
const uint8_t kBlock16[] = {0, 0, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
const uint8_t kBlock20[] = {2, 2, 0, 0, 10, 3, 3, 2, 10};

struct BlockTypes
{
    const uint8_t* types;
    uint32_t count;
};

#define ZV_BLOCK(a) {a, sizeof(a)}
const BlockTypes kBlocks[26] = {
    ZV_BLOCK(kBlock0),  {nullptr, 0},       ZV_BLOCK(kBlock2),  ZV_BLOCK(kBlock3),  ZV_BLOCK(kBlock4),
    ZV_BLOCK(kBlock5),  ZV_BLOCK(kBlock6),  ZV_BLOCK(kBlock7),  ZV_BLOCK(kBlock8),  ZV_BLOCK(kBlock9),
    ZV_BLOCK(kBlock10), ZV_BLOCK(kBlock11), ZV_BLOCK(kBlock12), ZV_BLOCK(kBlock13), ZV_BLOCK(kBlock14),
    {nullptr, 0},       ZV_BLOCK(kBlock16), {nullptr, 0},       {nullptr, 0},       {nullptr, 0},
    ZV_BLOCK(kBlock20), ZV_BLOCK(kBlock7),  ZV_BLOCK(kBlock7),  ZV_BLOCK(kBlock7),  ZV_BLOCK(kBlock7),
    ZV_BLOCK(kBlock7),
};
#undef ZV_BLOCK

const EshOpt::Value kZeroValue = {};

bool ownsValue(EshOpt::PType type)
{
    return type == EshOpt::Generic || type == EshOpt::String || type == EshOpt::Complex;
}

} // namespace

EshOpt::EshOpt(uint16_t type) : EshAtom(type, DefaultVersion) {}

EshOpt::EshOpt(const EshHeader& header) : EshAtom(header) {}

EshOpt::EshOpt(const EshOpt& other) : EshAtom(other), m_asRead(other.m_asRead)
{
    copy(other);
}

EshOpt::~EshOpt()
{
    destroy();
}

EshAtom* EshOpt::make(uint16_t type, uint8_t)
{
    return new EshOpt(type);
}

bool EshOpt::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}

EshOpt& EshOpt::operator=(const EshOpt& other)
{
    if (this != &other)
    {
        destroy();
        copy(other);
        m_asRead = other.m_asRead;
    }
    return *this;
}

EshOpt::PType EshOpt::getPropertyType(PID id)
{
    const uint32_t slot = id % 64u;
    if (slot >= 48)
        return Bool;
    const uint32_t block = id / 64u;
    if (block > 25 || slot >= kBlocks[block].count)
        return Generic;
    return static_cast<PType>(kBlocks[block].types[slot]);
}

const EshOpt::Value* EshOpt::getProperty(PID id, PType) const
{
    Entries::const_iterator it = m_entries.find(id);
    return it == m_entries.end() ? &kZeroValue : &it->second;
}

const EshColor& EshOpt::getColorProperty(PID id) const
{
    m_scratchColor = getProperty(id, Color)->getColor();
    return m_scratchColor;
}

void EshOpt::freeOwned(PID id, Value& value)
{
    switch (getPropertyType(id))
    {
    case String:
        delete value.getString();
        break;
    case Complex:
        delete value.getComplex();
        break;
    case Generic:
        delete value.getGeneric();
        break;
    default:
        break;
    }
    value = kZeroValue;
}

void EshOpt::store(PID id, const Value& value)
{
    Entries::iterator it = m_entries.find(id);
    if (it == m_entries.end())
    {
        m_entries[id] = value;
        return;
    }
    // The same pointer stored again stays; anything else it owned goes.
    if (ownsValue(getPropertyType(id)) && std::memcmp(it->second.m_bytes, value.m_bytes, 8) != 0)
        freeOwned(id, it->second);
    it->second = value;
}

void EshOpt::setProperty(PID id, PType type, const Value& value)
{
    // A value of another kind than the id's own would later be freed as the
    // wrong type (or a number freed as a pointer), so it is not stored.
    const PType own = getPropertyType(id);
    if ((ownsValue(own) || ownsValue(type)) && type != own)
        return;
    store(id, value);
}

void EshOpt::storePlain(PID id, const Value& value)
{
    // Ids whose entries own a pointer never take a plain number.
    if (ownsValue(getPropertyType(id)))
        return;
    store(id, value);
}

void EshOpt::setBoolProperty(PID id, bool value)
{
    storePlain(id, Value::of(value));
}

void EshOpt::setLongProperty(PID id, int32_t value)
{
    storePlain(id, Value::of(value));
}

void EshOpt::setFixedPointProperty(PID id, int32_t value)
{
    storePlain(id, Value::of(value));
}

void EshOpt::setColorProperty(PID id, const EshColor& color)
{
    storePlain(id, Value::of(color.getData()));
}

void EshOpt::setBlipFlagsProperty(PID id, const EshBlipFlags& flags)
{
    storePlain(id, Value::of(flags));
}

void EshOpt::setFillMethodProperty(PID id, const EshFillMethod& method)
{
    storePlain(id, Value::of(method));
}

void EshOpt::setTablePropertiesProperty(PID id, const EshTableProperties& properties)
{
    storePlain(id, Value::of(properties));
}

void EshOpt::setBlipProperty(PID id, uint32_t index)
{
    storePlain(id, Value::of(index));
}

void EshOpt::takeStringProperty(PID id, CsString* value)
{
    // The table owns what it is given; a value for an id of another kind is
    // freed at once rather than kept under a type it would be freed as.
    if (getPropertyType(id) != String)
    {
        delete value;
        return;
    }
    store(id, Value::of(value));
}

void EshOpt::takeComplexProperty(PID id, EshPropVal* value)
{
    // The table owns what it is given; a value for an id of another kind is
    // freed at once rather than kept under a type it would be freed as.
    if (getPropertyType(id) != Complex)
    {
        delete value;
        return;
    }
    store(id, Value::of(value));
}

void EshOpt::takeGenericProperty(PID id, GenericValue* value)
{
    // The table owns what it is given; a value for an id of another kind is
    // freed at once rather than kept under a type it would be freed as.
    if (getPropertyType(id) != Generic)
    {
        delete value;
        return;
    }
    store(id, Value::of(value));
}

void EshOpt::deleteComplexPropertyValue(PID id)
{
    if (!ownsValue(getPropertyType(id)))
        return;
    freeOwned(id, m_entries[id]);
}

void EshOpt::deleteProperty(PID id)
{
    Entries::iterator it = m_entries.find(id);
    if (it == m_entries.end())
        return;
    freeOwned(id, it->second);
    m_entries.erase(id);
}

void EshOpt::destroy()
{
    for (Entries::iterator it = m_entries.begin(); it != m_entries.end(); ++it)
        freeOwned(it->first, it->second);
    m_entries.clear();
    m_asRead.reset();
}

EshOpt::Value EshOpt::copyOf(PID id, const Value& value)
{
    switch (getPropertyType(id))
    {
    case String:
        return Value::of(value.getString() ? value.getString()->clone() : static_cast<CsString*>(nullptr));
    case Complex:
        return Value::of(value.getComplex() ? value.getComplex()->clone() : static_cast<EshPropVal*>(nullptr));
    case Generic:
        return Value::of(static_cast<GenericValue*>(nullptr));
    default:
        return value;
    }
}

void EshOpt::copy(const EshOpt& other)
{
    if (this == &other)
        return;
    for (Entries::const_iterator it = other.m_entries.begin(); it != other.m_entries.end(); ++it)
        store(it->first, copyOf(it->first, it->second));
}

void EshOpt::merge(const EshOpt& other)
{
    if (this == &other)
        return;
    for (Entries::const_iterator it = other.m_entries.begin(); it != other.m_entries.end(); ++it)
        if (!isPropertySet(it->first))
            store(it->first, copyOf(it->first, it->second));
}
