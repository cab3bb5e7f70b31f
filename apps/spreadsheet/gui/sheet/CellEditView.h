#pragma once
// The in-place editor over the active cell: a framed box holding a text
// view that shows the cell's editing text in the cell's font, colour, fill
// and alignment at the current zoom. It grows downwards with its text (up
// to maxHeight), keeps itself inside the visible part of the sheet and
// hands the finished text to the screen controller, which writes it into
// the cell. It keeps no document state of its own.
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "platform/controls/PfTextView.h"
#include "platform/ui/PfColor.h"

#include <string>

class SheetView;
namespace pf {
class ScrollView;
}

class CellEditView : public pf::View, public pf::TextViewDelegate
{
public:
    static constexpr double kMaxHeight = 96;
    static constexpr double kFrameMargin = 7;
    static constexpr double kTextMargin = 7;
    static constexpr double kMinWidth = 50;
    static constexpr double kMaxFontSize = 42;
    static constexpr double kGrowExtra = 14;

    // Creates the editor over the cell rectangle (zoomed sheet
    // coordinates), inserts it into parentView, focuses it with the cell's
    // text and fits it to the text.
    static pf::Ref<CellEditView> create(const pg::Rect& cellRect, SheetView* documentView,
                                        pf::ScrollView* parentView,
                                        const ORX::TB_Engine::TCellRefEx& referenceCell);
    CellEditView();
    ~CellEditView() override;
    const char* className() const override { return "CellEditView"; }

    double maxHeight() const { return kMaxHeight; }
    // Multiplies the font size by the zoom step's factor (at most 42).
    void scale(double factor);
    // Lays the editor over a new cell rectangle.
    void resize(const pg::Rect& cellRect);
    // Fits the box to the text.
    void updateInputFrame();
    // Scrolls the sheet so that the box is visible.
    void scrollParentViewToFit();
    // The sheet's scroll offset moved.
    void parentViewDidScroll();
    // The sheet's scroll view got a new frame (old and new): the editor
    // follows the active cell.
    void parentViewFrameChanged(const pg::Rect& oldFrame, const pg::Rect& newFrame);

    bool isChanged() const;
    std::u16string text() const;
    void setText(const std::u16string& text);
    // Hands the text to the screen controller; its answer.
    bool applyContent();
    // Ends editing, with the text applied when changed and apply is set;
    // false when the text was refused (the editor stays).
    bool removeAndApplyContent(bool apply);
    // The formula bar's cancel while editing here: an unchanged editor
    // clears the cell, a changed one goes back to its starting text.
    void cancelChangesOrClear();
    void refresh();
    // Detaches the editor: no delegate, focus back to the screen.
    void removeEditor();
    bool isRemoved() const { return m_removed; }

    pf::TextView* textView() const { return m_textView.get(); }
    SheetView* sheetView() const { return m_sheetView; }
    double minHeight() const { return m_minHeight; }
    double fontSize() const { return m_fontSize; }
    const pg::Rect& rectToFit() const { return m_rectToFit; }
    const pf::Color& fillColor() const { return m_fillColor; }
    const std::u16string& origText() const { return m_origText; }

    void drawRect(const pg::Rect& r) override;
    // Touch ends on the editor stay here.
    void touchesEnded(const pf::TouchSet&, pf::Event*) override {}
    // Touches only over the edited cell itself: the box's margin and its
    // growth, which reach over the neighbouring cells, leave those to the
    // sheet (a tap there stores the edit and moves on).
    bool pointInside(pg::Point p) const override;
    // The desktop keyboard: Escape cancels the edit, Alt+Return types a
    // line break (Return and Tab store the text, through the text view's
    // delegate).
    bool performKeyCommand(const std::string& key, unsigned modifiers) override;
    bool textViewShouldChangeTextInRangeReplacementText(pf::TextView& v, size_t location, size_t length,
                                                        const std::u16string& text) override;

    void textViewDidChange(pf::TextView& v) override;
    void scrollViewDidScroll(pf::ScrollView& v) override;

private:
    pg::Rect limitedFrame(const pg::Rect& cellRect) const;
    void applyFont();

    pf::Ref<pf::TextView> m_textView;
    pf::ScrollView* m_parentView = nullptr;
    SheetView* m_sheetView = nullptr;
    pf::Color m_fillColor = pf::Color::white(1);
    double m_minHeight = 0;
    pg::Rect m_rectToFit;
    // The edited cell in the scroll view's coordinates.
    pg::Rect m_cellRect;
    double m_fontSize = 0;
    std::string m_fontName;
    bool m_bold = false;
    bool m_italic = false;
    std::u16string m_origText;
    bool m_removed = false;
    // A line break typed with Alt+Return goes into the text.
    bool m_typingLineBreak = false;
};
