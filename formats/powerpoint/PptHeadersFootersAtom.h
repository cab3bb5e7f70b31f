#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"
#include "formats/powerpoint/PptTypes.h"

// Which header and footer placeholders a slide, notes page or master shows
// (type 4058). The six flags are bits 0 to 5 of the file's flags word.
class PptHeadersFootersAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FDA };

    PptHeadersFootersAtom() : PptAtom(RecordType, 0) { clearFields(); }
    explicit PptHeadersFootersAtom(const EshHeader& header) : PptAtom(header) { clearFields(); }
    bool accept(EshVisitor& visitor) override;

    // Whether a master placeholder of this kind is shown: date (7), slide
    // number (8), footer (9), header (10); false for every other kind.
    bool isRendered(PptPlaceholder kind) const;

    uint16_t m_formatId;
    bool m_hasDate;
    bool m_hasTodayDate;
    bool m_hasUserDate;
    bool m_hasSlideNumber;
    bool m_hasHeader;
    bool m_hasFooter;

private:
    void clearFields();
};
