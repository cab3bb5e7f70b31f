/*
 * Maps picture signatures to picture types, manages the palette decoded from a bitmap, and passes
 * each picture class to visitors.
 */
#include "formats/officeart/EshBlip.h"

#include "formats/officeart/EshVisitObject.h"

// The header declares these instantiations extern, so their code is supplied here.
template class EshBlipT<EshBitmapBlipInfo>;
template class EshBlipT<EshDibBlipInfo>;
template class EshBlipT<EshMetafileBlipInfo>;

EshBlipTypeEnums EshBlip::Info::getType() const
{
    // Bit 0 is already cleared, so 0x3D4 and 0x3D5 both give emf.
    switch (getSignature())
    {
    case 0x3D4:
        return EshBlipType_emf;
    case 0x216:
        return EshBlipType_wmf;
    case 0x542:
        return EshBlipType_pict;
    case 0x46A:
        return EshBlipType_jpeg;
    case 0x6E2:
        return EshBlipType_cmykJpeg;
    case 0x6E0:
        return EshBlipType_png;
    case 0x7A8:
        return EshBlipType_dib;
    case 0xFFE:
        return EshBlipType_unknown;
    default:
        return EshBlipType_error;
    }
}

EshDibBlipInfo::~EshDibBlipInfo()
{
    delete[] m_palette;
}

void EshDibBlipInfo::setPaletteEntryCount(int32_t count)
{
    delete[] m_palette;
    // Cleared before the allocation, so if new throws, the destructor does not delete the old
    // array again.
    m_palette = nullptr;
    m_paletteCapacity = 0;
    m_paletteUsed = 0;
    if (count > 0)
    {
        m_palette = new PaletteEntry[static_cast<uint32_t>(count)];
        m_paletteCapacity = count;
    }
}

void EshDibBlipInfo::addPaletteEntry(uint8_t red, uint8_t green, uint8_t blue, uint8_t reserved)
{
    // Also covers a palette with no room, where m_palette is null.
    if (m_paletteUsed >= m_paletteCapacity)
        return;
    m_palette[m_paletteUsed++] = PaletteEntry{red, green, blue, reserved};
}

bool EshBitmapBlip::accept(EshVisitor& visitor)
{
    // Here *this has its concrete class, which the base class could not pass on.
    return visitObject(*this, visitor);
}

bool EshDibBlip::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}

bool EshMetafileBlip::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
