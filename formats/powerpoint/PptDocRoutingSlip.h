#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"
#include "foundation/base/CsString.h"
#include "foundation/containers/ChVector.h"

// The document's mail routing slip (type 1030), carried from the file read
// to the file written. The strings hold the file's 8-bit characters widened.
// It cannot be copied: assignment (and so cloning) throws CsException 1009.
class PptDocRoutingSlip : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0406 };
    enum : uint32_t { FlagCount = 6 };

    class RecipientElement : public ChAutoPointable
    {
    public:
        RecipientElement(const CsString& text, int16_t number, uint8_t flags)
            : m_number(number), m_flags(flags), m_text(text)
        {
        }

        int16_t m_number;
        uint8_t m_flags;
        CsString m_text;
    };

    PptDocRoutingSlip();
    explicit PptDocRoutingSlip(const EshHeader& header);
    ~PptDocRoutingSlip() override;

    bool accept(EshVisitor& visitor) override;
    virtual PptDocRoutingSlip& operator=(const PptDocRoutingSlip& other);

    // The three values to 0, the six flags false; strings and recipients stay.
    void reset();
    void addRecipient(const CsString& text, int16_t number, uint8_t flags);
    uint32_t getRecipientCount() const { return m_recipients.m_count; }
    // CsException 1005 for an index outside the list.
    CsString& getRecipientStringReference(int16_t index);
    uint8_t getRecipientFlags(int16_t index) const;
    int16_t getRecipientNumber(int16_t index) const;

    int32_t m_value1;
    int32_t m_value2;
    int32_t m_value3;
    // Flag 0 is set when bit 0 of the file's flags word is clear; flags 1 to
    // 5 are bits 1 to 5 as they are.
    bool m_flags[FlagCount];
    CsString m_firstText;
    CsString m_nextToLastText;
    CsString m_lastText;

private:
    PptDocRoutingSlip(const PptDocRoutingSlip&) = delete;
    const RecipientElement& recipient(int16_t index) const;

    ChVector<RecipientElement*> m_recipients;
};
