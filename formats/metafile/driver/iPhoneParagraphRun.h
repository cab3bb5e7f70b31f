/*
 * Ties a paragraph run to the driver that made it, so that a clone, which repeats the count and
 * format, keeps the same driver pointer; nothing here frees that driver.
 */
#pragma once
#include "formats/metafile/MfGdiTextRun.h"

class MfiPhoneGdiDeviceDriver;

// A paragraph run made by the platform driver.
class iPhoneParagraphRun : public MfGdiParagraphRun
{
public:
    iPhoneParagraphRun(MfiPhoneGdiDeviceDriver* driver, uint32_t count, const PARAGRAPH_FORMAT& format)
        : MfGdiParagraphRun(count, format), m_driver(driver)
    {
    }
    void SetParagraphFormat(const PARAGRAPH_FORMAT& format) override { m_format = format; }
    MfGdiParagraphRun* clone() const override { return new iPhoneParagraphRun(m_driver, m_count, m_format); }

    MfiPhoneGdiDeviceDriver* m_driver;
};
