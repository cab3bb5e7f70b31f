#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"

// One save of the document (type 4085): where the previous save's edit and
// this save's persist directory are, the document's persist id and the
// persist id seed.
class PptUserEditAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FF5 };

    PptUserEditAtom() : PptAtom(RecordType, 0) { clearFields(); }
    explicit PptUserEditAtom(const EshHeader& header) : PptAtom(header) { clearFields(); }
    bool accept(EshVisitor& visitor) override;

    int32_t m_lastSlideId;
    uint32_t m_version; // release version low 16 bits, minor and major in the high bytes
    uint32_t m_previousOffset;
    uint32_t m_directoryOffset;
    uint32_t m_documentRef;
    uint32_t m_persistIdSeed;
    int32_t m_lastView; // a 16-bit value

private:
    void clearFields();
};
