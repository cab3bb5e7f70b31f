#pragma once

#include "engines/presentation/model/PZ_Notes.h"
#include "engines/presentation/model/PZ_SlideBase.h"

class PptSlideAtom;

namespace ORX {
namespace PZEngine {

// A slide. Its persist record lives in the presentation's slide list and is
// not deleted with the slide. A slide may have a notes page, whose id is
// the notes id that the slide record names.
class PZ_Slide : public PZ_SlideBase
{
public:
    PZ_Slide() {}
    ~PZ_Slide() override;

    // A new, empty slide for the caller's Smart_ptr.
    static PZ_Slide* NewL();

    // Stores the slide record; a notes page takes the notes id it names.
    void SetSlideAtom(PptAtom* atom) override;
    // The slide record as a SlideAtom; null when there is none or the
    // record is of another type.
    const PptSlideAtom* GetPptSlideAtom() const;

    const Smart_ptr<PZ_Notes>& GetNoteSlide() const { return m_notes; }
    // Stores the notes page; it takes the notes id of the slide record.
    void SetNoteSlide(const Smart_ptr<PZ_Notes>& notes);

private:
    void giveNotesId();

    Smart_ptr<PZ_Notes> m_notes;
};

} // namespace PZEngine
} // namespace ORX
