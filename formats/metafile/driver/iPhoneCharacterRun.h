#pragma once
#include <memory>

#include "formats/metafile/MfGdiTextRun.h"

class MfiPhoneGdiDeviceDriver;
class iPhoneFont;

// A character run made by the platform driver. A text flow caches the run's
// font (and the baseline shift it was made with) while it lays out.
class iPhoneCharacterRun : public MfGdiCharacterRun
{
public:
    iPhoneCharacterRun(MfiPhoneGdiDeviceDriver* driver, uint32_t count, const CHARACTER_FORMAT& format);
    ~iPhoneCharacterRun() override;
    iPhoneCharacterRun(const iPhoneCharacterRun&) = delete;
    iPhoneCharacterRun& operator=(const iPhoneCharacterRun&) = delete;

    void SetCharacterFormat(const CHARACTER_FORMAT& format) override;
    MfGdiCharacterRun* clone() const override;

    iPhoneFont* getFont() const { return m_font.get(); }
    // Takes the font, deleting the previous one.
    void setFont(iPhoneFont* font, int32_t shift);
    int32_t getShift() const { return m_shift; }

    MfiPhoneGdiDeviceDriver* m_driver;

private:
    std::unique_ptr<iPhoneFont> m_font;
    int32_t m_shift;
};
