/*
 * Copies and frees the tree of Macintosh character styles. An atom owns its styles by pointer,
 * each style owns at most one flattened style, and that holds lists whose attributes own byte
 * buffers. Assignment works down this tree, so source and copy share no style or buffer.
 */
#include "formats/powerpoint/PptMacCharStyle.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"
#include "foundation/base/CsException.h"

#include <cstring>

PptAsAttributeInfo& PptAsAttributeInfo::operator=(const PptAsAttributeInfo& other)
{
    m_tag = other.m_tag;
    m_size = other.m_size;
    return *this;
}

PptAsAttribute::~PptAsAttribute()
{
    delete[] m_buffer;
}

// Reached when the target is assigned through its base type. A source that is itself an attribute
// is copied with its bytes; a plain info changes only tag and size, and the buffer stays.
PptAsAttributeInfo& PptAsAttribute::operator=(const PptAsAttributeInfo& other)
{
    if (const PptAsAttribute* attribute = dynamic_cast<const PptAsAttribute*>(&other))
        return *this = *attribute;
    return PptAsAttributeInfo::operator=(other);
}

PptAsAttribute& PptAsAttribute::operator=(const PptAsAttribute& other)
{
    // Needed because resizing frees the buffer, which on self-assignment would also be the source
    // of the copy.
    if (this == &other)
        return *this;
    PptAsAttributeInfo::operator=(other);
    // A source without bytes yields null here, which leaves this attribute empty and skips the
    // copy.
    if (unsigned char* buffer = setAttributeBufferSize(other.m_bufferLength))
        std::memcpy(buffer, other.m_buffer, other.m_bufferLength);
    return *this;
}

unsigned char* PptAsAttribute::setAttributeBufferSize(uint32_t n)
{
    if (n > MaxBufferSize)
        throw CsException(1004);
    // Pointer and length are cleared before the allocation, so if new throws, the attribute is
    // validly empty and its destructor does not free the old buffer twice.
    delete[] m_buffer;
    m_buffer = nullptr;
    m_bufferLength = 0;
    if (n)
    {
        m_buffer = new unsigned char[n]();
        m_bufferLength = n;
    }
    return m_buffer;
}

PptAsStyleListDataInfo& PptAsStyleListDataInfo::operator=(const PptAsStyleListDataInfo& other)
{
    m_attributes = other.m_attributes;
    m_features = other.m_features;
    m_variations = other.m_variations;
    return *this;
}

PptMacAtsuStyle& PptMacAtsuStyle::operator=(const PptMacAtsuStyle& other)
{
    m_version = other.m_version;
    m_layoutValue = other.m_layoutValue;
    m_layoutControls = other.m_layoutControls;
    m_lineInfo = other.m_lineInfo;
    m_styleRuns = other.m_styleRuns;
    m_styleList = other.m_styleList;
    m_littleEndian = other.m_littleEndian;
    return *this;
}

PptBPTMacCharStyle::~PptBPTMacCharStyle()
{
    delete m_atsuStyle;
}

PptBPTMacCharStyle& PptBPTMacCharStyle::operator=(const PptBPTMacCharStyle& other)
{
    if (this == &other)
        return *this;
    m_hasValue = other.m_hasValue;
    m_otherMaskBits = other.m_otherMaskBits;
    // Without a source value the old number stays in m_value, so read it only when m_hasValue is
    // set: 5 assigned from a style without one leaves 5 and false.
    if (other.m_hasValue)
        m_value = other.m_value;
    if (other.m_atsuStyle)
        getAtsuStyleRef() = *other.m_atsuStyle;
    return *this;
}

PptMacAtsuStyle& PptBPTMacCharStyle::getAtsuStyleRef()
{
    if (!m_atsuStyle)
        m_atsuStyle = new PptMacAtsuStyle();
    return *m_atsuStyle;
}

PptBPTMacCharStyleAtom::PptBPTMacCharStyleAtom() : PptAtom(RecordType, 0), m_styles(10)
{
}

PptBPTMacCharStyleAtom::PptBPTMacCharStyleAtom(const EshHeader& header) : PptAtom(header), m_styles(10)
{
}

// Lets a derived atom, such as the master list, pass its own record type.
PptBPTMacCharStyleAtom::PptBPTMacCharStyleAtom(uint16_t type, uint8_t version)
    : PptAtom(type, version), m_styles(10)
{
}

PptBPTMacCharStyleAtom::~PptBPTMacCharStyleAtom()
{
    deleteStyles();
}

PPT_RECORD_ACCEPT(PptBPTMacCharStyleAtom)
PPT_RECORD_ACCEPT(PptBPTMacMasterCharStyleAtom)
PPT_RECORD_ACCEPT(PptBPTMacDefaultCharStyleAtom)

void PptBPTMacCharStyleAtom::deleteStyles()
{
    for (uint32_t i = 0; i < m_styles.m_count; ++i)
        delete m_styles.at(i);
    // The count is reset so that the freed pointers are not deleted again and new styles start at
    // index 0.
    m_styles.m_count = 0;
}

PptBPTMacCharStyleAtom& PptBPTMacCharStyleAtom::operator=(const PptBPTMacCharStyleAtom& other)
{
    // Without this test, deleteStyles would empty the source before it is copied.
    if (this == &other)
        return *this;
    PptAtom::operator=(other);
    deleteStyles();
    // Each copy goes into a fresh style, so nothing of a former value or flattened style can
    // remain in it.
    for (uint32_t i = 0; i < other.m_styles.m_count; ++i)
        addNewStyle() = *other.m_styles.at(i);
    return *this;
}

PptBPTMacCharStyle& PptBPTMacCharStyleAtom::addNewStyle()
{
    PptBPTMacCharStyle* style = new PptBPTMacCharStyle();
    try
    {
        // Until this succeeds the list does not own the style, hence the delete when it throws.
        m_styles.push_back(style);
    }
    catch (...)
    {
        delete style;
        throw;
    }
    return *style;
}

bool PptBPTMacCharStyleAtom::removeStyle(const PptBPTMacCharStyle& style)
{
    // Matches by address, not by content: an equal style held elsewhere is not removed. After a
    // true result the caller's reference is dangling, and later styles have moved down one index.
    for (uint32_t i = 0; i < m_styles.m_count; ++i)
        if (m_styles.at(i) == &style)
        {
            delete m_styles.at(i);
            m_styles.erase(i);
            return true;
        }
    return false;
}
