#pragma once
// The field records of a shape's text box, listed and added: a text with
// date, header and footer fields made from handouts.ppt's first text box.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engines/presentation/objects/GenericObject.h"
#include "engines/presentation/objects/PZ_Object.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptFieldAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "foundation/base/CsString.h"

namespace field_records {

using namespace ORX;

// The shape's client text box.
inline PZEngine::PZ_Object& clientTextBox(PZEngine::PZ_Object& shape)
{
    for (uint32_t i = 0; i < shape.NumChildren(); ++i)
        if (shape.GetChild(i)->GetShapeType() == PptEshClientTextBox::RecordType)
            return *shape.GetChild(i);
    throw std::runtime_error("no client text box");
}

// The field records of the shape's text box in their order: a letter for
// the kind (n slide number, d date and time, g generic date, h header, f
// footer, r date with its own format) and the position.
inline std::string fieldRecords(PZEngine::PZ_Object& shape)
{
    PZEngine::PZ_Object& box = clientTextBox(shape);
    std::string out;
    for (uint32_t i = 0; i < box.NumChildren(); ++i)
    {
        const EshObject* record = box.GetChild(i)->getEshObject();
        std::string kind;
        if (dynamic_cast<const PptSlideNumberMCAtom*>(record))
            kind = "n";
        else if (const PptDateTimeMCAtom* date = dynamic_cast<const PptDateTimeMCAtom*>(record))
            kind = date->m_formatIndex == 3 ? "d" : "d?";
        else if (dynamic_cast<const PptGenericDateMCAtom*>(record))
            kind = "g";
        else if (dynamic_cast<const PptHeaderMCAtom*>(record))
            kind = "h";
        else if (dynamic_cast<const PptFooterMCAtom*>(record))
            kind = "f";
        else if (dynamic_cast<const PptRTFDateTimeMCAtom*>(record))
            kind = "r";
        int64_t at = 0;
        if (!kind.empty() && PptMetaCharacterPosition(*record, at))
            out += (out.empty() ? "" : " ") + kind + std::to_string(at);
    }
    return out;
}

template <class T>
inline void appendRecord(PZEngine::PZ_Object& box, T* record, int32_t position)
{
    record->m_position = decltype(record->m_position)(position);
    box.InsertChild(*new PZEngine::GenericObject(*record), box.NumChildren());
}

// handouts.ppt's first text box with a field of each other kind beside its
// slide-number field, as PowerPoint stores them: a '*' in the text for each
// and a record with the '*''s position after the text's records. The text
// keeps the length of its paragraphs, so that its runs stay as they are.
inline const char16_t kFieldsText[] = u"Sans text, page *, d *, f *, g *\rSerif *, * with a hyperlink";

inline void addOtherFields(PZEngine::PZ_Object& shape)
{
    PZEngine::PZ_Object& box = clientTextBox(shape);
    for (uint32_t i = 0; i < box.NumChildren(); ++i)
        if (PptTextCharsAtom* chars = dynamic_cast<PptTextCharsAtom*>(box.GetChild(i)->getEshObject()))
        {
            chars->m_text = CsString();
            for (const char16_t* c = kFieldsText; *c; ++c)
                chars->m_text.append(static_cast<unsigned short>(*c));
        }
    PptDateTimeMCAtom* date = new PptDateTimeMCAtom;
    date->m_formatIndex = 3;
    appendRecord(box, date, 21);
    appendRecord(box, new PptFooterMCAtom, 26);
    appendRecord(box, new PptGenericDateMCAtom, 31);
    appendRecord(box, new PptHeaderMCAtom, 39);
    appendRecord(box, new PptRTFDateTimeMCAtom, 42);
}

} // namespace field_records
