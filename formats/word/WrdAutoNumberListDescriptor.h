#pragma once
// The older auto-numbering of a paragraph (ANLD): one level descriptor, the
// number text (at most 32 units on disk) and three small settings.
#include "formats/word/WrdObject.h"
#include "foundation/base/CsString.h"

#include <cstdint>

class WrdAutoNumberLevelDescriptor;

class WrdAutoNumberListDescriptor : public WrdObject
{
public:
    static const uint32_t s_bMaxNumberOfCharacters = 32;

    // Owns the level descriptor (a fresh one when null); resets.
    explicit WrdAutoNumberListDescriptor(WrdAutoNumberLevelDescriptor* level);
    ~WrdAutoNumberListDescriptor() override;
    virtual WrdAutoNumberListDescriptor* clone() const;
    virtual void reset();
    WrdAutoNumberListDescriptor& operator=(const WrdAutoNumberListDescriptor& other);
    bool operator==(const WrdAutoNumberListDescriptor& other) const;
    bool operator!=(const WrdAutoNumberListDescriptor& other) const { return !(*this == other); }

    const WrdAutoNumberLevelDescriptor& getLevelDescriptor() const { return *m_pLevelDescriptor; }
    WrdAutoNumberLevelDescriptor& getLevelDescriptorReference() { return *m_pLevelDescriptor; }

    CsString text;
    uint8_t restartHeading : 1;
    uint8_t number1;
    uint8_t numberAcross;

private:
    WrdAutoNumberListDescriptor(const WrdAutoNumberListDescriptor&) = delete;
    WrdAutoNumberLevelDescriptor* m_pLevelDescriptor;
};
