/*
 * Keeps a character run's format together with the font and shift cached for it.
 */
#include "formats/metafile/driver/iPhoneCharacterRun.h"

#include "formats/metafile/driver/iPhoneFont.h"

iPhoneCharacterRun::iPhoneCharacterRun(MfiPhoneGdiDeviceDriver* driver, uint32_t count,
                                       const CHARACTER_FORMAT& format)
    : MfGdiCharacterRun(count, format), m_driver(driver), m_shift(0)
{
}

// Defined where iPhoneFont is complete, which unique_ptr needs to delete it.
iPhoneCharacterRun::~iPhoneCharacterRun() {}

void iPhoneCharacterRun::SetCharacterFormat(const CHARACTER_FORMAT& format)
{
    m_format = format;
}

// The copy starts with no cached font and a shift of 0.
MfGdiCharacterRun* iPhoneCharacterRun::clone() const
{
    return new iPhoneCharacterRun(m_driver, m_count, m_format);
}

void iPhoneCharacterRun::setFont(iPhoneFont* font, int32_t shift)
{
    m_font.reset(font);
    m_shift = shift;
}
