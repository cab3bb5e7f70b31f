#pragma once
// The cell alignment panel of the spreadsheet screen: a sample text dragged
// to one of the alignment positions, a wrap switch with its label and a
// "Default" button. It keeps no alignment of its own: it shows what the
// screen sets into it and, whenever the user changes something, asks its
// delegate to apply its values to the selection. Its values survive a
// relaunch in the screen's restore archive.
#include "apps/kit/dialogs/AlignmentDragComponent.h"
#include "apps/kit/drawing/StateStorage.h"

namespace pf {
class Button;
class Label;
class Switch;
} // namespace pf

// What the panel asks of the screen; each call is made only when responds()
// names it ("applyAlignment", "alignmentComponentRequestGeneralType",
// "alignmentComponentWasShown", "alignmentComponentWasHidden").
class AlignmentComponentDelegate
{
public:
    virtual ~AlignmentComponentDelegate() = default;
    virtual bool responds(const char* selector) const = 0;
    // Read the panel's values and apply them to the selection.
    virtual void applyAlignment() = 0;
    // Where general alignment puts the active cell's content: 0 left, 1
    // right, 2 centre.
    virtual int alignmentComponentRequestGeneralType() = 0;
    virtual void alignmentComponentWasShown() = 0;
    virtual void alignmentComponentWasHidden() = 0;
};

class AlignmentComponent : public BaseControlsComponent, public StateStorable
{
public:
    static const char* const kIsWrapKey;   // "IsWrapKey"
    static const char* const kHorAlignKey; // "HorAlignKey"
    static const char* const kVerAlignKey; // "VerAlignKey"

    static pf::Ref<AlignmentComponent> create(const pg::Rect& frame);
    ~AlignmentComponent() override;
    const char* className() const override { return "AlignmentComponent"; }

    void setDelegate(AlignmentComponentDelegate* d) { m_delegate = d; }
    AlignmentComponentDelegate* delegate() const { return m_delegate; }

    // Horizontal 0 left, 1 centre, 2 right, 3 general; vertical 0 top, 1
    // centre, 2 bottom. Setting them tells the delegate nothing.
    int horizontalAlignment() const;
    int verticalAlignment() const;
    int generalType() const;
    void setGeneralType(int type);
    void setHorizontalAlignmentVerticalAlignment(int h, int v);
    bool wrapping() const;
    void setWrapping(bool wrap);

    // Asks the delegate to apply the values (the controls' action).
    void changeAlignment();
    // The "Default" button: general and bottom, placed by the delegate's
    // general type; the wrap switch stays.
    void defaultOn();

    void componentWasShown() override;
    void componentWasHidden() override;
    void layoutSubviews() override;

    // Written and read without telling the delegate.
    void saveStateWithCoder(pf::Coder& coder) override;
    void loadStateWithCoder(pf::Coder& coder) override;

    AlignmentDragComponent& dragComponent() const { return *m_dragComponent; }
    pf::Switch& wrapSwitch() const { return *m_wrapSwitch; }
    pf::Label& wrapLabel() const { return *m_wrapLabel; }
    pf::Button& defaultButton() const { return *m_defaultButton; }

private:
    void setUp(const pg::Rect& frame);
    bool tells(const char* selector) const { return m_delegate && m_delegate->responds(selector); }

    pf::Ref<AlignmentDragComponent> m_dragComponent;
    pf::Ref<pf::Switch> m_wrapSwitch;
    pf::Ref<pf::Label> m_wrapLabel;
    pf::Ref<pf::Button> m_defaultButton;
    AlignmentComponentDelegate* m_delegate = nullptr; // not retained
};
