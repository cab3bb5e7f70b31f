#pragma once
// A numbering revision (NUMRM): who changed a paragraph's number and when,
// the number text and the nine level values it showed before.
#include "formats/word/WrdObject.h"
#include "foundation/base/CsString.h"

#include <cstdint>

class WrdDateTime;

// Number formats (nfc) as stored.
enum NumberFormatEnums : int32_t
{
    eNumberFormatArabic = 0,
    eNumberFormatUpperRoman = 1,
    eNumberFormatLowerRoman = 2,
    eNumberFormatUpperLetter = 3,
    eNumberFormatLowerLetter = 4,
    eNumberFormatOrdinal = 5,
    eNumberFormatNone = 255, // a level that shows no number
};

class WrdNumberRevisionMarkData : public WrdObject
{
public:
    static const uint32_t s_bMaxNumberOfCharactersForTextString = 32;
    static const uint32_t kLevels = 9;

    // Owns the date-time (a fresh one when null); resets.
    explicit WrdNumberRevisionMarkData(WrdDateTime* dateTime);
    ~WrdNumberRevisionMarkData() override;
    virtual WrdNumberRevisionMarkData* clone() const;
    // Makes the date-time when there is none. The arrays are part of the
    // object, so there is nothing else to make.
    void init();
    // Everything 0 but the text, which stays.
    void reset();
    WrdNumberRevisionMarkData& operator=(const WrdNumberRevisionMarkData& other);
    bool operator==(const WrdNumberRevisionMarkData& other) const;
    bool operator!=(const WrdNumberRevisionMarkData& other) const { return !(*this == other); }

    // Index 0-8, unchecked: callers keep it below 9.
    NumberFormatEnums getNumberFormats(uint32_t i) const { return m_numberFormats[i]; }
    void setNumberFormats(uint32_t i, NumberFormatEnums value) { m_numberFormats[i] = value; }
    int32_t getNumberValue(uint32_t i) const { return m_numberValue[i]; }
    void setNumberValue(uint32_t i, int32_t value) { m_numberValue[i] = value; }
    uint8_t getIndexIntoNumberPlaceHolders(uint32_t i) const { return m_indexIntoNumberPlaceHolders[i]; }
    void setIndexIntoNumberPlaceHolders(uint32_t i, uint8_t value) { m_indexIntoNumberPlaceHolders[i] = value; }

    const WrdDateTime& getDateTime() const { return *m_pDateTime; }
    WrdDateTime& getDateTimeReference() { return *m_pDateTime; }

    CsString text;
    uint16_t author;
    uint8_t numberRevisionMark : 1;

private:
    WrdNumberRevisionMarkData(const WrdNumberRevisionMarkData&) = delete;
    WrdDateTime* m_pDateTime;
    NumberFormatEnums m_numberFormats[kLevels];
    int32_t m_numberValue[kLevels];
    uint8_t m_indexIntoNumberPlaceHolders[kLevels];
};
