#include "engines/presentation/model/PZ_Slide.h"

#include "formats/powerpoint/PptSlideAtoms.h"

namespace ORX {
namespace PZEngine {

// The persist record belongs to the presentation's slide list.
PZ_Slide::~PZ_Slide() {}

PZ_Slide* PZ_Slide::NewL()
{
    return new PZ_Slide;
}

void PZ_Slide::SetSlideAtom(PptAtom* atom)
{
    PZ_SlideBase::SetSlideAtom(atom);
    giveNotesId();
}

const PptSlideAtom* PZ_Slide::GetPptSlideAtom() const
{
    return dynamic_cast<const PptSlideAtom*>(GetSlideAtom());
}

void PZ_Slide::SetNoteSlide(const Smart_ptr<PZ_Notes>& notes)
{
    m_notes = notes;
    giveNotesId();
}

void PZ_Slide::giveNotesId()
{
    const PptSlideAtom* atom = GetPptSlideAtom();
    if (m_notes && atom)
        m_notes->SetSlideId(atom->m_notesId);
}

} // namespace PZEngine
} // namespace ORX
