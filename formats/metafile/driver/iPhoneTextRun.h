/*
 * Character and paragraph runs carry a bare pointer to the driver they were made with, and clone()
 * lets code that holds just the base class copy them without losing the derived type.
 */
#pragma once
#include "formats/metafile/MfGdiTextRun.h"

class MfiPhoneGdiDeviceDriver;

// Character and paragraph runs made by the platform driver.
class iPhoneCharacterRun : public MfGdiCharacterRun
{
public:
    iPhoneCharacterRun(MfiPhoneGdiDeviceDriver* driver, uint32_t count, const CHARACTER_FORMAT& format)
        : MfGdiCharacterRun(count, format), m_driver(driver)
    {
    }
    // The copy is new and shares the driver pointer, which neither run deletes.
    MfGdiCharacterRun* clone() const override { return new iPhoneCharacterRun(m_driver, m_count, m_format); }
    MfiPhoneGdiDeviceDriver* m_driver;
};

class iPhoneParagraphRun : public MfGdiParagraphRun
{
public:
    iPhoneParagraphRun(MfiPhoneGdiDeviceDriver* driver, uint32_t count, const PARAGRAPH_FORMAT& format)
        : MfGdiParagraphRun(count, format), m_driver(driver)
    {
    }
    MfGdiParagraphRun* clone() const override { return new iPhoneParagraphRun(m_driver, m_count, m_format); }
    MfiPhoneGdiDeviceDriver* m_driver;
};
