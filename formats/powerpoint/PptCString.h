#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"
#include "foundation/base/CsString.h"

// A string record (type 4026); its instance says what the string is (a
// comment's author, text or initials, for example).
class PptCString : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FBA };

    PptCString() : PptAtom(RecordType, 0) {}
    explicit PptCString(const EshHeader& header) : PptAtom(header) {}
    bool accept(EshVisitor& visitor) override;

    CsString m_text;
};
