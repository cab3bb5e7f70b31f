#pragma once
#include <cstdint>
#include <vector>

#include "engines/presentation/model/PZ_Notes.h"
#include "engines/presentation/model/PZ_SlideBase.h"
#include "formats/powerpoint/PptTypes.h"
#include "foundation/engine/ObjectOrNothing.h"

class EshHeader;
class PptContainer;
class PptSlideAtom;
class PptSlidePersistAtom;
class PptTextOnSlide;

template <class T>
class CsRect;

// Slide layouts (a slide record's geometry); the ones new slides get
// placeholders for are named, any other value is a layout too.
enum PptSlideLayoutType : int32_t
{
    PptSlideLayout_titleSlide = 0,
    PptSlideLayout_titleBody = 1,
    PptSlideLayout_titleOnly = 7,
    PptSlideLayout_twoColumns = 8,
    PptSlideLayout_blank = 16
};

namespace ORX {
namespace PZEngine {

class Postconstructable;
class PZ_Presentation;
class PZ_RichText;
class PZ_RichTextBase;
struct MetaFieldT;
struct UrlInfoT;
enum TTextMode : int32_t;

// A slide. Its persist record lives in the presentation's slide list and is
// not deleted with the slide. A slide may have a notes page, whose id is
// the notes id that the slide record names.
//
// The slide's outline texts are the text records the slide list keeps for
// it, where placeholder shapes hold their text: the persist record first,
// then per outline text a header followed by its text, style, special-info,
// slide-number and hyperlink records. Outline text k starts at the k-th
// header (from 0) and runs to the next one. The title and body placeholders
// are linked to their outline texts by the outline reference of their text
// box; the links are recomputed after every change of the children.
class PZ_Slide : public PZ_SlideBase
{
public:
    // A placeholder and the number of its outline text.
    struct OutlineText
    {
        uint32_t m_outlineIndex;
        uint32_t m_shapeIndex;
    };

    PZ_Slide();
    ~PZ_Slide() override;

    // A new, empty slide for the caller's Smart_ptr.
    static PZ_Slide* NewL();

    // A complete new slide of the layout on the master, not yet in the
    // presentation: its records, drawing, background, programmable tag and
    // outline list, and for layouts 0, 1, 7 and 8 one placeholder text shape
    // per placeholder, linked to the master's title or body placeholder and
    // to an empty outline text of its own. The slide takes the next slide id
    // and persist reference. CsException 1005 for a master id that names no
    // master, 1004 when the reference leaves no shape ids below the drawing
    // limit; nothing is made then.
    static Smart_ptr<PZ_Slide> createSlide(PZ_Presentation& presentation, PptSlideLayoutType layout,
                                           int32_t masterId);
    // The shape id of the master's first shape whose client data holds a
    // placeholder record of the kind; 0 when none does.
    static uint32_t findPlaceholderShapeId(const PZ_Slide& master, PptPlaceholder kind);
    // Appends a rectangle text box placeholder of the kind at rect (left,
    // top, right, bottom) to the slide, its text in a new outline text of
    // the type whose number is the shape's position.
    static void appendTextShapeOnSlide(uint32_t masterShapeId, const CsRect<int32_t>& rect, bool forceDash,
                                       PptPlaceholder kind, PptTextType textType, PZ_Slide& slide);
    // A header carrying only the record type.
    static EshHeader getTypedHeader(uint16_t type);

    // Stores the slide record; a notes page takes the notes id it names.
    void SetSlideAtom(PptAtom* atom) override;
    // The slide record as a SlideAtom; null when there is none or the
    // record is of another type.
    const PptSlideAtom* GetPptSlideAtom() const;

    const Smart_ptr<PZ_Notes>& GetNoteSlide() const { return m_notes; }
    // Stores the notes page; it takes the notes id of the slide record.
    void SetNoteSlide(const Smart_ptr<PZ_Notes>& notes);
    // For the notes list of a file being written: gives the notes page new
    // ids where it has none and describes it in the persist record. Nothing
    // without a notes page.
    void setNotesSlidePersistAtom(PZ_Presentation& presentation, PptSlidePersistAtom& persist);

    // As the base does; the placeholder links are recomputed afterwards.
    using PZ_SlideBase::DeleteChild;
    void InsertChild(PZ_Object& object, uint32_t index) override;
    void DeleteChild(uint32_t index) override;
    PZ_Object* GiveUpChildOwnership(uint32_t index) override;

    uint32_t GetOutlineTextCount() const { return m_outlineTextCount; }
    void SetOutlineTextCount(uint32_t count);
    // The outline text records; null when the slide has none.
    PptTextOnSlide* GetOutlineText() const { return m_outlineTexts; }
    // Takes the list and deletes the former one.
    void SetOutlineText(PptTextOnSlide* list);
    // Adds a child header per outline text record, in order, to the slide
    // list container being written.
    void SetOutlineTextHeaders(PptContainer& slideList) const;
    // The text type of the i-th header; -1 when there are fewer.
    PptTextType getOutlineTextType(uint32_t index) const;

    // The placeholder links, brought up to date first.
    void ensureOutlineTextsUpToDate() const;
    const ObjectOrNothing<OutlineText>& GetOutlineTitle() const;
    const std::vector<OutlineText>& GetOutlineBodies() const;

    // Appends outline text index (text, formatting, slide-number fields and
    // hyperlinks) to the rich text.
    void appendOutline(uint32_t index, PZ_RichTextBase& text, const PZ_Presentation& presentation,
                       TTextMode mode) const;
    // Replaces outline text index by the rich text; an empty rich text
    // removes the text's records but keeps its header. A missing header is
    // appended. CsException 1005 for a negative index or without an outline
    // text list.
    void setOutline(int index, const PZ_RichText& text, const PZ_Presentation& presentation);
    // The outline text of the title placeholder, or of body placeholder i
    // (in outline order). CsException 1005, changing nothing, when the slide
    // has no such placeholder.
    void SetOutlineTitle(const PZ_RichText& text, const PZ_Presentation& presentation);
    void SetOutlineBody(int body, const PZ_RichText& text, const PZ_Presentation& presentation);
    // Replaces the slide-number records of outline text index by one per
    // position, where the first old one stood or else at the text's end;
    // given the other fields too, their records are replaced as well and
    // all of them written in the order of their positions.
    void SetSlideNumberAtoms(const std::vector<int>& positions, int index,
                             const std::vector<MetaFieldT>* others = nullptr);
    // Sets the range record after each hyperlink of outline text index from
    // the link with its id (0..0 when the links lack it); nothing is added
    // or removed.
    void SetUrlAtoms(const std::vector<UrlInfoT>& links, int index);

    // Objects waiting for their last construction step, served last in,
    // first out; the queue does not own them. Pop answers null when empty.
    void PushToPostconstructionQueue(Postconstructable* object);
    Postconstructable* PopFromPostconstructionQueue();

    // Moves the comments that the reader left in the slide's binary tag to
    // the end of the slide's objects, in their order.
    void MoveComments();

    // Whether the slide show passes the slide by: its slide show record
    // carries the hidden flag. Editing and the filmstrip keep it.
    bool IsHidden() const;

private:
    void giveNotesId();

    Smart_ptr<PZ_Notes> m_notes;
    uint32_t m_outlineTextCount;
    PptTextOnSlide* m_outlineTexts;
    std::vector<Postconstructable*> m_postconstruction;
    mutable ObjectOrNothing<OutlineText> m_outlineTitle;
    mutable std::vector<OutlineText> m_outlineBodies;
    mutable bool m_outlineTextsChanged;
};

} // namespace PZEngine
} // namespace ORX
