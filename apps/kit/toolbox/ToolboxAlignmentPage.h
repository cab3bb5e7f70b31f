#pragma once
#include "apps/kit/toolbox/ToolboxParagraphPage.h"

namespace pf {
class Label;
class Switch;
}

// The spreadsheet screen as the alignment page's owner.
class ToolboxAlignmentProtocol
{
public:
    virtual ~ToolboxAlignmentProtocol() = default;
    virtual int horizontalAlignment() = 0;
    virtual int verticalAlignment() = 0;
    virtual bool textWrapped() = 0;
    virtual void resetAlignmentToDefault() = 0;
    // {"VertAlignment", "HorAlignment", "WrapState"}.
    virtual void setAlignmentsAndWrap(const pf::Value& values) = 0;
};

// The spreadsheet toolbox's page for the cells' alignment: the alignment
// well, a Default button and the wrap-text switch with its caption. It is
// never disabled; every change sends all three values.
class ToolboxAlignmentPage : public pf::View, public ToolboxItemProtocol
{
public:
    static pf::Ref<ToolboxAlignmentPage> create(const pf::Weak<ToolboxAlignmentProtocol>& owner);
    const char* className() const override { return "ToolboxAlignmentPage"; }

    void setDelegate(ToolboxProtocol* toolbox) override { m_toolbox = toolbox; }
    std::u16string title() override;
    double contentHeightForOrientation(bool) override { return 110; }
    bool responds(const char* selector) const override;
    bool fullSize() override { return false; }
    void fullSizeItemHidden() override {}
    void documentSelectionChanged() override;

    static std::u16string defaultButtonName();
    static std::u16string wrapTextLabelTitle();

    AlignmentDragComponent& dragComponent() const { return *m_dragComponent; }
    pf::Button& resetToDefaultButton() const { return *m_resetButton; }
    pf::Label& wrapTextLabel() const { return *m_wrapLabel; }
    pf::Switch& wrapControl() const { return *m_wrapControl; }

    void resetAlignmentToDefault();
    void setAlignmentsAndWrap(const pf::Value& values);
    // The owner's, 1 without one.
    int horizontalAlignment();
    int verticalAlignment();

    void changeAlignment();
    void buttonDefaultPressed();

    void layoutSubviews() override;

    ToolboxAlignmentPage() = default;

private:
    pf::Ref<AlignmentDragComponent> m_dragComponent;
    pf::Ref<pf::Button> m_resetButton;
    pf::Ref<pf::Label> m_wrapLabel;
    pf::Ref<pf::Switch> m_wrapControl;
    pf::Weak<ToolboxAlignmentProtocol> m_owner;
    ToolboxProtocol* m_toolbox = nullptr;
};
