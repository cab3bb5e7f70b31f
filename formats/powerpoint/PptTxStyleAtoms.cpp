/*
 * Manages the text style atoms, above all those that own heap copies of paragraph, character and
 * bullet properties. Two templates carry the ownership rule: appendCopy puts a fresh copy into a
 * list, and deleteAll frees a list's elements and empties it, which serves clearing, assignment
 * and destruction alike. In a master style, the paragraph and character lists run in parallel, one
 * entry in each for an added level.
 */
#include "formats/powerpoint/PptTxStyleAtoms.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"
#include "formats/powerpoint/PptBulletStyle.h"

namespace {

// Appends a copy made by T's assignment, deleted again when the append fails.
template <class T>
void appendCopy(ChVector<T*>& list, const T& value)
{
    // The assignment stands inside the try because it may throw too, and nothing else owns the
    // copy until push_back returns.
    T* copy = new T();
    try
    {
        *copy = value;
        list.push_back(copy);
    }
    catch (...)
    {
        delete copy;
        throw;
    }
}

template <class T>
void deleteAll(ChVector<T*>& list)
{
    for (uint32_t i = 0; i < list.m_count; ++i)
        delete list.m_vector[i];
    // At count 0 a second call finds nothing to delete, so reset or clear may be followed by the
    // destructor.
    list.m_count = 0;
}

} // namespace

PPT_RECORD_ACCEPT(PptTxMasterStyleAtom)
PPT_RECORD_ACCEPT(PptTxPFStyleAtom)
PPT_RECORD_ACCEPT(PptTxCFStyleAtom)
PPT_RECORD_ACCEPT(PptTxSIStyleAtom)
PPT_RECORD_ACCEPT(PptTxBulletStyleAtom)

PptTxMasterStyleAtom::PptTxMasterStyleAtom()
    : PptAtom(RecordType, 0), m_levelCount(0), m_derived(false), m_paraProperties(10), m_charProperties(10)
{
}

// The derived flag is settled here from the header's instance number; the default constructor
// starts with false.
PptTxMasterStyleAtom::PptTxMasterStyleAtom(const EshHeader& header)
    : PptAtom(header), m_levelCount(0), m_derived(isDerivedInstance(header.m_instance)), m_paraProperties(10),
      m_charProperties(10)
{
}

PptTxMasterStyleAtom::~PptTxMasterStyleAtom()
{
    reset();
}

void PptTxMasterStyleAtom::reset()
{
    deleteAll(m_paraProperties);
    deleteAll(m_charProperties);
    m_levelCount = 0;
    m_derived = false;
}

PptTxMasterStyleAtom& PptTxMasterStyleAtom::operator=(const PptTxMasterStyleAtom& other)
{
    if (this == &other)
        return *this;
    // This also clears the level count and the derived flag, so both are copied from the source
    // after it.
    reset();
    PptAtom::operator=(other);
    m_levelCount = other.m_levelCount;
    m_derived = other.m_derived;
    for (uint32_t i = 0; i < other.m_paraProperties.m_count; ++i)
        appendCopy(m_paraProperties, *other.m_paraProperties.m_vector[i]);
    for (uint32_t i = 0; i < other.m_charProperties.m_count; ++i)
        appendCopy(m_charProperties, *other.m_charProperties.m_vector[i]);
    return *this;
}

// Adds to both lists, so that one index reaches both halves of a level. m_levelCount is not
// changed here.
void PptTxMasterStyleAtom::addLevel(const PptParaProperty& para, const PptCharProperty& chars)
{
    appendCopy(m_paraProperties, para);
    appendCopy(m_charProperties, chars);
}

PptParaProperty& PptTxMasterStyleAtom::getParaPropertyReference(int16_t level)
{
    // The cast through int32_t extends the sign: level -1 becomes index 0xFFFFFFFF, not a small
    // index that could name a real level.
    return *m_paraProperties.at(static_cast<uint32_t>(static_cast<int32_t>(level)));
}

PptCharProperty& PptTxMasterStyleAtom::getCharPropertyReference(int16_t level)
{
    return *m_charProperties.at(static_cast<uint32_t>(static_cast<int32_t>(level)));
}

PptTxPFStyleAtom& PptTxPFStyleAtom::operator=(const PptTxPFStyleAtom& other)
{
    if (this == &other)
        return *this;
    PptAtom::operator=(other);
    m_properties = other.m_properties;
    return *this;
}

PptTxCFStyleAtom& PptTxCFStyleAtom::operator=(const PptTxCFStyleAtom& other)
{
    if (this == &other)
        return *this;
    PptAtom::operator=(other);
    m_properties = other.m_properties;
    return *this;
}

PptTxSIStyleAtom& PptTxSIStyleAtom::operator=(const PptTxSIStyleAtom& other)
{
    if (this == &other)
        return *this;
    PptAtom::operator=(other);
    m_info = other.m_info;
    return *this;
}

PptTxBulletStyleAtom::~PptTxBulletStyleAtom()
{
    clear();
}

PptTxBulletStyleAtom& PptTxBulletStyleAtom::operator=(const PptTxBulletStyleAtom& other)
{
    if (this == &other)
        return *this;
    // Old styles go first because appendCopy only appends. The source's styles are then copied one
    // by one, so the two atoms never delete the same object.
    clear();
    PptAtom::operator=(other);
    for (uint32_t i = 0; i < other.m_styles.m_count; ++i)
        appendCopy(m_styles, *other.m_styles.m_vector[i]);
    return *this;
}

// The atom keeps ownership of the style returned; the pointer is valid until the next clear or
// assignment.
PptBulletStyle* PptTxBulletStyleAtom::getBulletStyle(uint32_t index) const
{
    return index < m_styles.m_count ? m_styles.m_vector[index] : nullptr;
}

PptBulletStyle& PptTxBulletStyleAtom::getBulletStyleReference(uint32_t index)
{
    // There is no null result here as in getBulletStyle, so the index has to be below the count.
    return *m_styles.at(index);
}

void PptTxBulletStyleAtom::addBulletStyle(const PptBulletStyle& style)
{
    appendCopy(m_styles, style);
}

void PptTxBulletStyleAtom::clear()
{
    deleteAll(m_styles);
}
