#pragma once
// The application's handle on the selected shape of a slide: its geometry
// in slide units, moves, resizes and turns (live while a gesture lasts, one
// undo step when it ends), its fill and its place in the slide's stacking
// order. Each operation asks for the capability it needs and does nothing
// (or answers a neutral value) when the shape lacks it. The setters never
// throw: a change that fails leaves the shape as it was before the call,
// records no undo step, is logged and answers false.
//
// The controller keeps the slide alive while it lives, so that the shape it
// was made for stays valid after its slide left the presentation.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "apps/presentation/core/PrezmoDocumentController.h"
#include "foundation/engine/ObjectOrNothing.h"
#include "foundation/engine/Smart_ptr.h"

class CsColour;
class PptCharProperty;
class PptCharRun;
class PptParaProperty;
class PptParaRun;

// The shape controller's notification of text editing starting or
// finishing: its user information's "TextEditMode" is true or false.
extern const char* const TextEditModeChangedNotification;
extern const char* const TextEditModeKey;

namespace ORX {
namespace PZEngine {
class PZ_Object;
class PZ_Presentation;
class PZ_Slide;
class ZV_PPT_RichText;
}
namespace PZ_App {

// A range of shape text in UTF-16 code units; a length of -1 means the
// whole text.
struct PzTextRange
{
    int32_t location = 0;
    int32_t length = 0;
};

class PrezmoShapeController
{
public:
    PrezmoShapeController(PrezmoDocumentController& controller, PZEngine::PZ_Slide& slide,
                          PZEngine::PZ_Object& object);
    // Finishes any text editing first.
    ~PrezmoShapeController();
    PrezmoShapeController(const PrezmoShapeController&) = delete;
    PrezmoShapeController& operator=(const PrezmoShapeController&) = delete;

    PZEngine::PZ_Object& GetShape() const { return m_shape; }
    PrezmoDocumentController& GetDocumentController() const { return m_controller; }
    PZEngine::PZ_Slide& GetSlide() const { return *m_slide; }
    PZEngine::PZ_Presentation& GetPresentation() const { return m_presentation; }

    bool IsStyledTextable() const;
    bool IsStyledRotatable() const;
    bool IsStyledFillable() const;

    // Geometry in slide units; (0, 0) and 0 for a shape that is not
    // visible. The rotation is answered in radians.
    PzPoint GetCenter() const;
    PzSize GetSize() const;
    float GetRotation() const;

    // Turning, in degrees: live steps with undoable false, the end of the
    // gesture with undoable true (one step back to the start rotation).
    void StartRotation();
    bool SetRotation(float degrees, bool undoable);
    void CancelRotation();
    // A move: undoable records one step from where the shape is now.
    bool SetCenter(const PzPoint& centre, bool undoable);
    // Never undoable.
    bool SetSize(const PzSize& size);
    // Resizing: live steps of centre and size, then one step back to the
    // start centre and size (ApplyResizing) or the start put back.
    void StartResizing();
    void RuntimeResize(const PzPoint& centre, const PzSize& size);
    void CancelResizing();
    bool ApplyResizing();
    // Where the running resize or rotation started (degrees).
    PzPoint GetStartCenter() const { return m_startCenter; }
    PzSize GetStartSize() const { return m_startSize; }
    float GetStartRotation() const { return m_startRotation; }
    // One step holding the move and the size change.
    bool SetCenterAndSize(const PzPoint& centre, const PzSize& size);

    // The primary fill colour (a scheme colour as the slide's scheme gives
    // it, alpha included; an RGB colour keeps the caller's alpha); false
    // when there is none.
    bool GetShapeFillColor(CsColour& colour) const;
    // Alpha 0: no fill; any other alpha an opaque fill of the colour.
    bool SetShapeFillColor(const CsColour& colour);
    // The selected shape's index in the slide's stacking order, and a move
    // to another index as one undo step selecting the shape at its place.
    int GetShapeZOrder() const;
    bool SetShapeZOrder(int index);

    // Text editing. While it lasts the shape's text ends with U+000B (the
    // caret's place after the last character, whose format text typed at the
    // end takes) and its number fields show as their digits; the character
    // operations change the shape at once without undo steps, and finishing
    // records everything as one step (nothing when the text did not change).
    // A number field whose digits the editing left whole is a field again
    // when it finishes, at the place the text around it moved it to.
    void StartTextEditing();
    void FinishTextEditing();
    bool IsTextEditing() const { return m_editing; }
    void InsertChar(uint32_t position, uint16_t character, const PptCharRun* run);
    // Replaces the range by the text (line feeds become paragraph breaks),
    // in the format of the first replaced character.
    void InsertText(const PzTextRange& range, const std::u16string& text);
    // Removes the range, or the character before its location when it is
    // empty.
    void RemoveChars(const PzTextRange& range);
    // Inserts the rich text with its runs and fields; while editing, its
    // slide numbers show as digits as the others do.
    void InsertPptRichText(uint32_t position, const PZEngine::ZV_PPT_RichText* text);
    int GetTextLength() const;
    // The code units of the range that lie inside the text.
    std::u16string CopyText(int start, int length) const;
    // A copy of the range (the character before an empty range's location),
    // with a line feed after whole paragraphs copied without their break;
    // the slide numbers shown as digits while editing are fields in it,
    // with the slide's number.
    boost::shared_ptr<PZEngine::ZV_PPT_RichText> Copy(const PzTextRange& range) const;
    boost::shared_ptr<PZEngine::ZV_PPT_RichText> GetRichText() const;
    boost::shared_ptr<PptCharRun> GetCharRun(uint32_t position) const;
    void GetParaPosFromCharPos(int position, int& first, int& last) const;
    void GetWordPosFromCharPos(int position, int& first, int& last) const;
    // Posts "DocumentIsDirtyNotification" with the new value on a change.
    void setTextDirty(bool dirty);
    bool IsTextDirty() const { return m_textDirty; }
    // A changed copy of the text back to the shape: at once while editing
    // (joining the editing's step), else as an undo step of its own.
    void CreateSetTextCommandIfNeeded(PZEngine::ZV_PPT_RichText& text);
    void SetSelectedTextRange(const PzTextRange& range) { m_selectedRange = range; }
    const PzTextRange& GetSelectedTextRange() const { return m_selectedRange; }

    // Formatting of ranges (start, length; -1: the whole text). Getters merge
    // the runs of the range; sizes are in twentieths of a point, bit 31 set
    // when they differ. The setters answer false, the shape as it was, when
    // the change fails.
    int IsBold(int start, int length) const;
    int IsItalic(int start, int length) const;
    int IsUnderline(int start, int length) const;
    std::u16string GetFontName(int start, int length) const;
    uint32_t GetFontSize(int start, int length) const;
    bool GetTextColor(CsColour& colour, int start, int length) const;
    bool SetBold(int start, int length, bool on);
    bool SetItalic(int start, int length, bool on);
    bool SetUnderline(int start, int length, bool on);
    bool SetFontColor(const CsColour& colour, int start, int length);
    // An empty name keeps the font, a size below 20 keeps the size; a font
    // the presentation lacks is added.
    bool SetFont(const std::u16string& name, int size, int start, int length);
    // The index of the font added to the presentation's table; -1 when none
    // can be added.
    int AddFont(const std::u16string& name);
    int32_t GetVerticalAlignment() const;
    int32_t GetHorizontalAlignment() const;
    bool SetAlignment(int32_t anchor, int32_t alignment);
    // Bullets off when the range (the selection while editing, else the
    // whole text) counts as bulleted, on otherwise.
    void BulletAction();
    // Steps of 200 master units: the left margin up to 1200, the first line
    // up to 1000 beyond it, neither below 0.
    void ChangeParagraphIndents(bool firstLineOnly, bool increase);
    bool UpdateAttribute(const PptCharRun& run, int start, int length);
    bool UpdateParaAttribute(PZEngine::ZV_PPT_RichText& text, const PptParaRun& run, int start, int length);
    void GetMergedCharRun(PZEngine::ZV_PPT_RichText& text, PptCharProperty& out, int start, int length) const;
    void GetMergedParaRun(PZEngine::ZV_PPT_RichText& text, PptParaProperty& out, int start, int length) const;

private:
    typedef PrezmoDocumentController::CommandPtr CommandPtr;

    // Records the command as one undo step between two snapshots of the
    // current selection, shows it and marks the document changed.
    void record(const CommandPtr& command);

    // A new copy of the shape's text; null without styled text.
    std::unique_ptr<PZEngine::ZV_PPT_RichText> copyText() const;
    // The copy made the shape's text at once, the text marked changed.
    void applyInPlace(PZEngine::ZV_PPT_RichText& text);
    // Moves the number fields shown as digits while editing by an edit that
    // replaced count units at position by inserted ones; a field whose
    // digits the edit touched is left as the text it now is.
    void followEdit(uint32_t position, uint32_t count, uint32_t inserted);
    // Runs a change of the shape's text and anchor; on a failure both are
    // put back, the failure logged and false answered.
    template <class F>
    bool guardedText(const char* what, F change);

    PZEngine::PZ_Presentation& m_presentation;
    PrezmoDocumentController& m_controller;
    Smart_ptr<PZEngine::PZ_Slide> m_slide;
    PZEngine::PZ_Object& m_shape;
    bool m_editing;
    bool m_textDirty;
    PzSize m_startSize;
    PzPoint m_startCenter;
    float m_startRotation;
    PzTextRange m_selectedRange;
    std::unique_ptr<PZEngine::ZV_PPT_RichText> m_preEditText;
    // The presentation's count of hyperlink entries made when editing
    // started: those the text's links got while editing are taken back at
    // its end, and the editing's step makes them again, so that undoing it
    // takes them back too.
    size_t m_hyperlinksAtEditStart = 0;
    // The presentation's font count when the editing began, and before a
    // font change outside editing (kNoFontCount: none under way).
    static constexpr uint32_t kNoFontCount = 0xFFFFFFFFu;
    uint32_t m_fontsAtEditStart = 0;
    uint32_t m_fontsBeforeCommand = kNoFontCount;
    // The number fields shown as digits while editing: where their digits
    // start and how many there are.
    std::vector<std::pair<uint32_t, uint32_t>> m_shownFields;
    ObjectOrNothing<int32_t> m_startTextAnchor;
};

} // namespace PZ_App
} // namespace ORX
