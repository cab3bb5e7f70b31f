#pragma once
#include <string>

#include "platform/ui/PfFont.h"
#include "platform/ui/PfView.h"

// Hears the sample being dragged and dropped.
class AlignmentDragViewProtocol
{
public:
    virtual ~AlignmentDragViewProtocol() = default;
    virtual void dragViewWasDragged(pg::Point delta) = 0;
    virtual void dragViewEndDragging() = 0;
};

// The draggable sample text of an alignment well.
class AlignmentDragView : public pf::View
{
public:
    static pf::Ref<AlignmentDragView> create(const pg::Rect& frame, const std::u16string& text);
    const char* className() const override { return "AlignmentDragView"; }

    void setDelegate(const pf::Weak<AlignmentDragViewProtocol>& d) { m_delegate = d; }
    const std::u16string& text() const { return m_text; }
    const pf::Font& font() const { return m_font; }
    float fontSize() const { return m_fontSize; }
    float minFontSize() const { return m_minFontSize; }
    void setDrawingTextFontSizeAndMinimalFontSize(float size, float minSize);
    int alignment() const { return m_alignment; }
    void setAlignment(int a) { m_alignment = a; }
    bool alignGeneral() const { return m_alignGeneral; }
    void setAlignGeneral(bool g);

    // The sample's size fitted to the text within a maximum size, the font
    // shrinking (never below the minimum) for lines too wide; the origin is
    // the view's.
    pg::Rect getAjustedRectToTextWithMaxSize(pf::Size maxSize);
    // The height of the text on the view's width, the font shrinking down
    // to 9 points to fit it on one line.
    float getAjustedHeightToText();

    void drawRect(const pg::Rect& r) override;
    void touchesMoved(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesEnded(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesCancelled(const pf::TouchSet& touches, pf::Event* event) override;

private:
    void endDragging();

    pf::Weak<AlignmentDragViewProtocol> m_delegate;
    std::u16string m_text;
    pf::Font m_font;
    float m_fontSize = 24;
    float m_minFontSize = 16;
    int m_alignment = 0;
    bool m_alignGeneral = false;
};

// A rounded well in which a sample text is dragged to set the horizontal
// (left, centre, right, or general) and vertical (top, centre, bottom)
// alignment. The delegate's change action runs once the dropped sample
// has settled, and only when a value changed; values set from outside are
// never reported.
class AlignmentDragComponent : public pf::View, public AlignmentDragViewProtocol
{
public:
    enum : unsigned short
    {
        kHorizontal = 2,
        kVertical = 4,
    };
    static pf::Ref<AlignmentDragComponent> create(const pg::Rect& frame, const std::u16string& displayText);
    const char* className() const override { return "AlignmentDragComponent"; }
    std::string describeState() const override;

    AlignmentDragView* draggingView() const { return m_draggingView.get(); }
    unsigned short style() const { return m_style; }
    void setStyle(unsigned short s);
    int horizontalAlignment() const { return m_horizontalAlignment; }
    int verticalAlignment() const { return m_verticalAlignment; }
    void setHorizontalAlignment(int h);
    void setVerticalAlignment(int v);
    void setHorizontalAlignmentVerticalAlignment(int h, int v);
    int generalType() const { return m_generalType; }
    void setGeneralType(int t) { m_generalType = t; }
    bool drawGridlines() const { return m_drawGridlines; }
    void setDrawGridlines(bool d) { m_drawGridlines = d; }
    float gridlinesOffset() const { return m_gridlinesOffset; }
    void setGridlinesOffset(float o) { m_gridlinesOffset = o; }
    // The delegate and its change selector; the target is not retained.
    void setChangeAlignmentAction(const pf::Action& a) { m_changeAlignment = a; }
    void setEnabled(bool e);
    const pf::Font& font() const { return m_draggingView->font(); }
    void setDrawingTextFontSizeAndMinimalFontSize(float size, float minSize);

    // Where the sample rests for the current alignment in a well of the
    // base rectangle's size (setting the sample's alignment and general
    // mode on the way).
    pg::Rect resetDraggingRectWithBaseRect(const pg::Rect& base);

    void dragViewWasDragged(pg::Point delta) override;
    void dragViewEndDragging() override;
    void layoutSubviews() override;
    void drawRect(const pg::Rect& r) override;

    // The view and every view below it take touches exclusively.
    static void setExclusiveTouchToViewAndAllSubviews(pf::View& view);

protected:
    // Builds the well in the frame (for create and for subclasses).
    void setUpWell(const pg::Rect& frame, const std::u16string& displayText);

private:
    void moveToRest(bool animated);
    void dropSettled();

    pf::Ref<AlignmentDragView> m_draggingView;
    unsigned short m_style = kHorizontal | kVertical;
    int m_horizontalAlignment = 0, m_verticalAlignment = 0;
    int m_generalType = 0;
    int m_oldHorAlign = 0, m_oldVerAlign = 0;
    bool m_drawGridlines = false;
    float m_gridlinesOffset = 30;
    pf::Action m_changeAlignment;
};

// The base of the sliding panels: it slides up from below its frame in
// 0.3 s and back down, and draws the panel's top edge and gradient.
class BaseControlsComponent : public pf::View
{
public:
    static pf::Ref<BaseControlsComponent> create(const pg::Rect& frame);
    const char* className() const override { return "BaseControlsComponent"; }
    void show();
    void hide();
    virtual void componentWasShown() {}
    // Removes the panel from its superview.
    virtual void componentWasHidden();
    void drawRect(const pg::Rect& r) override;

protected:
    void setUpPanel(const pg::Rect& frame);
};
