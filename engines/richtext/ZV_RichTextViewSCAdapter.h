#pragma once
#include <vector>

#include "engines/richtext/ZV_CursorSelection.h"
#include "engines/richtext/ZV_EditHelper.h"
#include "engines/richtext/ZV_Geometry.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace RTEngine {

class DocumentView;
class ZV_DomAdapter;
class ZV_FontFactory;
class ZV_iDevice;
class ZV_iTwipsPixelsMapper;

// The one object through which an application drives a view of a document:
// it owns the document view (and with it the main-text view, the header and
// footer views and the paginator) and forwards every operation to it or to
// its main-text view. Used from one thread at a time.
class ZV_RichTextViewSCAdapter
{
public:
    ZV_RichTextViewSCAdapter(ZV_DomAdapter& adapter, const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper,
                             const ORX::Smart_ptr<ZV_FontFactory>& fonts, const Rectangle<kViewSpace>& area);
    virtual ~ZV_RichTextViewSCAdapter();
    ZV_RichTextViewSCAdapter(const ZV_RichTextViewSCAdapter&) = delete;
    ZV_RichTextViewSCAdapter& operator=(const ZV_RichTextViewSCAdapter&) = delete;

    void SetDrawingArea(const Rectangle<kViewSpace>& area);
    void SetScaleFactor(float scale);
    float GetScaleFactor() const;
    void SetPrintLayoutMode(bool on);
    void Draw(ZV_iDevice& device);
    Point<kViewSpace> Scroll(int dx, int dy);
    void SetHScroll(int x);
    void GetHScrollSpanAndFocus(int& span, int& focus);
    void ScrollToCursor();
    void ScrollTo(unsigned pos);
    int FirstVisibleChar();
    bool IsCursorInCurrentLayout();
    bool IsCursorInView();
    void UpdateOnScreenCursorPosition(ZV_iDevice& device);
    void SetCursorVisibility(ZV_iDevice& device, bool visible);
    void SetCursorDocPos(unsigned pos, bool extend, bool scroll);
    // One keyboard move of the caret (CursorSelectionMgr::MoveCursor's
    // directions), the text scrolled to it.
    void MoveMainTextCursor(int direction, bool extend);
    void SetMainTextSelection(unsigned anchor, unsigned cursor);
    ZV_CursorSelection MainTextCursorSelection() const;
    int XyPosToDocPos_MainTextL(const Point<kViewSpace>& p);
    bool DocPosToXyPos_MainText(int pos, Point<kViewSpace>& out);
    void GetTextMetricsAtChar_MainText(int pos, unsigned& lineHeight, unsigned& ascent);
    int GetTableHorizontalOffset() const;
    bool IsCharPosInTable(int pos) const;
    ZV_CursorSelection GetCharRangeForReplacement() const;
    void GetCharRangeCollnForRemoval(std::vector<ZV_CursorSelection>& out) const;
    bool CanCharBeRemoved(ZV_EditHelper::RemoveDir direction) const;
    bool IsRangeReplacementAllowed() const;

    // Told after the document changed, before the next Draw.
    virtual void Update_ReformatAll();
    virtual void Update_DrawAreaChanged();
    virtual void Update_ScaleFactorChanged(unsigned pos);
    virtual void Update_FormatChangedInMainText(unsigned begin, unsigned end);
    virtual void Update_RangeRemovedInMainText(unsigned pos, unsigned length);
    virtual void Update_CharRemovedInMainText(bool forward);
    virtual void Update_CharInsertedInMainText(unsigned pos, unsigned count);
    virtual void Update_ParagraphInsertedInMainText(unsigned pos, unsigned count);
    virtual void Update_RangeInsertedInMainText(unsigned pos, unsigned length, unsigned advance);
    virtual void Update_RangeCollnInsertedInMainText(const std::vector<ZV_CursorSelection>& inserted,
                                                     const std::vector<ZV_CursorSelection>& second);

    DocumentView& documentView() const { return *m_view; }

private:
    ZV_DomAdapter& m_adapter;
    DocumentView* m_view;
};

} // namespace RTEngine
} // namespace ORX
