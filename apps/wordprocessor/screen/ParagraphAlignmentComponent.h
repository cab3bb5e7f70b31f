#pragma once
// The word processor's paragraph alignment panel: on the left a drag area
// in which the current paragraph's block is dragged left, to the centre or
// right between grey filler text standing for the paragraphs around it; on
// the right the first-line and paragraph indent steppers. It asks its
// delegate (the screen) to apply what the user chose.
#include "apps/kit/dialogs/AlignmentDragComponent.h"
#include "apps/kit/drawing/StateStorage.h"

namespace pf {
class Button;
class Label;
} // namespace pf

// What the panel asks of the screen; each call only where responds() names
// it.
class SCAlignmentComponentDelegate
{
public:
    virtual ~SCAlignmentComponentDelegate() = default;
    virtual bool responds(const char* selector) const = 0;
    virtual void applyAlignment() {}
    virtual void alignmentComponentWasShown() {}
    virtual void alignmentComponentWasHidden() {}
    virtual void increaseParagraphIndent() {}
    virtual void decreaseParagraphIndent() {}
    virtual void increaseFirstLineIndent() {}
    virtual void decreaseFirstLineIndent() {}
};

// The drag area: the kit's well with the filler paragraphs drawn above and
// below the block.
class SCAlignmentDragComponent : public AlignmentDragComponent
{
public:
    static pf::Ref<SCAlignmentDragComponent> create(const pg::Rect& frame, const std::u16string& displayText);
    const char* className() const override { return "SCAlignmentDragComponent"; }
    void drawRect(const pg::Rect& r) override;
};

class SCAlignmentComponent : public BaseControlsComponent, public StateStorable
{
public:
    static const char* const kSCHorAlignKey; // "HorAlignKey"
    static pf::Ref<SCAlignmentComponent> create(const pg::Rect& frame);
    ~SCAlignmentComponent() override;
    const char* className() const override { return "SCAlignmentComponent"; }
    void setDelegate(SCAlignmentComponentDelegate* d) { m_delegate = d; }
    SCAlignmentComponentDelegate* delegate() const { return m_delegate; }
    // 0 left, 1 centre, 2 right; setting it tells the delegate nothing.
    int horizontalAlignment() const;
    void setHorizontalAlignment(int h);

    void incrFirstLineIndentAction();
    void decrFirstLineIndentAction();
    void incrParagraphIndentAction();
    void decrParagraphIndentAction();
    void changeAlignment();
    void componentWasShown() override;
    void componentWasHidden() override;
    void layoutSubviews() override;
    void saveStateWithCoder(pf::Coder& coder) override;
    void loadStateWithCoder(pf::Coder& coder) override;

    SCAlignmentDragComponent& dragComponent() const { return *m_dragComponent; }
    pf::Label& firstLineIndentLabel() const { return *m_firstLineIndentLabel; }
    pf::Label& paragraphIndentLabel() const { return *m_paragraphIndentLabel; }

private:
    void setUp(const pg::Rect& frame);
    bool tells(const char* selector) const { return m_delegate && m_delegate->responds(selector); }

    pf::Ref<SCAlignmentDragComponent> m_dragComponent;
    pf::Ref<pf::Label> m_firstLineIndentLabel, m_paragraphIndentLabel;
    pf::Ref<pf::Button> m_incrFirstLineIndentButton, m_decrFirstLineIndentButton;
    pf::Ref<pf::Button> m_incrParIndentButton, m_decrParIndentButton;
    SCAlignmentComponentDelegate* m_delegate = nullptr; // not retained
};
