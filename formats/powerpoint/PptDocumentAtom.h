#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"
#include "foundation/geometry/CsPoint.h"

// The presentation's page geometry and document options (type 1001). Sizes
// are in master units (1/576 inch) as stored. The file's server zoom and
// right-to-left flag are not kept.
class PptDocumentAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x03E9 };

    PptDocumentAtom() : PptAtom(RecordType, 0) { clearFields(); }
    explicit PptDocumentAtom(const EshHeader& header) : PptAtom(header) { clearFields(); }
    bool accept(EshVisitor& visitor) override;

    CsPoint<int32_t> m_slideSize; // width, height
    CsPoint<int32_t> m_notesSize;
    uint32_t m_notesMasterPersist;
    uint32_t m_handoutMasterPersist;
    int16_t m_firstSlideNumber;
    uint32_t m_slideSizeType;
    uint8_t m_saveWithFonts;
    uint8_t m_omitTitlePlace;
    uint8_t m_showComments;

private:
    void clearFields();
};
