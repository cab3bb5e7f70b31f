#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"
#include "foundation/base/ChAutoPointable.h"
#include "foundation/containers/ChVector.h"

// The spelling and language information of a run of characters. The record's
// mask says which values it holds: 0x1 spelling, 0x2 language, 0x4
// alternate language.
class PptSpecialInfo : public ChAutoPointable
{
public:
    enum : uint32_t { SpellingPresent = 0x1, LanguagePresent = 0x2, AltLanguagePresent = 0x4, NoLanguage = 0xFFFF };

    PptSpecialInfo()
        : m_length(0), m_hasSpelling(false), m_hasLanguage(false), m_hasAltLanguage(false), m_spelling(0),
          m_language(NoLanguage), m_altLanguage(NoLanguage)
    {
    }
    PptSpecialInfo(const PptSpecialInfo&) = default;
    PptSpecialInfo& operator=(const PptSpecialInfo&) = default;

    uint32_t m_length;
    bool m_hasSpelling;
    bool m_hasLanguage;
    bool m_hasAltLanguage;
    uint32_t m_spelling;
    uint32_t m_language;
    uint32_t m_altLanguage;
};

// The spelling and language runs of a text block (type 4010).
class PptTextSpecInfoAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FAA };

    PptTextSpecInfoAtom() : PptAtom(RecordType, 0), m_runs(10) {}
    explicit PptTextSpecInfoAtom(const EshHeader& header) : PptAtom(header), m_runs(10) {}
    PptTextSpecInfoAtom(const PptTextSpecInfoAtom&) = delete;
    bool accept(EshVisitor& visitor) override;
    PptTextSpecInfoAtom& operator=(const PptTextSpecInfoAtom& other);

    ChVector<PptSpecialInfo> m_runs;
};
