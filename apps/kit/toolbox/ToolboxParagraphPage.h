#pragma once
#include "apps/kit/toolbox/ToolboxProtocols.h"
#include "platform/runtime/PfValue.h"
#include "platform/ui/PfView.h"

namespace pf {
class Button;
class SegmentedControl;
}
class AlignmentDragComponent;

// The keys of the alignment dictionaries the pages send: alignment codes of
// the drag control as integers, the wrap state as a boolean.
extern const char16_t* const ToolboxHorAlignmentKey; // "HorAlignment"
extern const char16_t* const ToolboxVerAlignmentKey; // "VertAlignment"
extern const char16_t* const ToolboxWrapKey;         // "WrapState"

// The word-processor or presentation screen as the paragraph page's owner.
// The optional calls are made only when responds() names them:
// "setHorizontalAlignment:", "setAlignments:" (verticalAlignment is asked
// only with vertical alignment supported).
class ToolboxParagraphProtocol
{
public:
    virtual ~ToolboxParagraphProtocol() = default;
    virtual bool responds(const char* /*selector*/) const { return false; }
    virtual int horizontalAlignment() = 0;
    virtual int verticalAlignment() { return 1; }
    // Asked once, when the page is made.
    virtual bool isVerticalAlignSupported() = 0;
    // A number: the horizontal code.
    virtual void setHorizontalAlignment(const pf::Value& /*alignment*/) {}
    // {"VertAlignment", "HorAlignment"}.
    virtual void setAlignments(const pf::Value& /*alignments*/) {}
    virtual void increaseFirstLineIndent() = 0;
    virtual void decreaseFirstLineIndent() = 0;
    virtual void increaseParagraphIndent() = 0;
    virtual void decreaseParagraphIndent() = 0;
    // 2 round, 3 square, 4 check-mark bullets.
    virtual void changeBulletType(int type) = 0;
    virtual int bulletType() = 0;
};

// The paragraph page of the word-processor and presentation toolboxes: the
// alignment well (horizontal only unless the owner aligns text vertically in
// its box), first-line and paragraph indent steppers and bullet buttons
// (round; square and check mark as well with extended bullets). Without a
// text selection every control is disabled and dimmed.
class ToolboxParagraphPage : public pf::View, public ToolboxItemProtocol
{
public:
    static pf::Ref<ToolboxParagraphPage> create(const pf::Weak<ToolboxParagraphProtocol>& owner,
                                                bool useExtendedBullets);
    const char* className() const override { return "ToolboxParagraphPage"; }

    void setDelegate(ToolboxProtocol* toolbox) override { m_toolbox = toolbox; }
    std::u16string title() override;
    double contentHeightForOrientation(bool) override { return m_verticalAlignSupported ? 150 : 110; }
    bool responds(const char* selector) const override;
    bool fullSize() override { return false; }
    void fullSizeItemHidden() override {}
    void documentSelectionChanged() override;
    double dragComponentHeight() const { return m_verticalAlignSupported ? 110 : 70; }

    AlignmentDragComponent& dragComponent() const { return *m_dragComponent; }
    pf::SegmentedControl& firstLineIndentSegmentedControl() const { return *m_firstLineIndent; }
    pf::SegmentedControl& paragraphIndentSegmentedControl() const { return *m_paragraphIndent; }
    pf::Button& roundBulletButton() const { return *m_roundBullet; }
    // Null without extended bullets.
    pf::Button* squareBulletButton() const { return m_squareBullet.get(); }
    pf::Button* markBulletButton() const { return m_markBullet.get(); }
    bool extendedBulletsSupport() const { return m_extendedBullets; }
    bool verticalAlignSupported() const { return m_verticalAlignSupported; }

    // To the owner (nothing without one; the alignment setters only when
    // the owner has them).
    void increaseFirstLineIndent();
    void decreaseFirstLineIndent();
    void increaseParagraphIndent();
    void decreaseParagraphIndent();
    void changeBulletType(int type);
    void setAlignments(const pf::Value& alignments);
    void setHorizontalAlignment(const pf::Value& alignment);
    // The owner's (1, 1 and 0 without one; vertical 1 also without
    // vertical alignment).
    int horizontalAlignment();
    int verticalAlignment();
    int bulletType();

    void changeAlignment();
    void firstLineIndentControlPressed();
    void indentControlPressed();
    void buttonRoundBulletPressed() { changeBulletType(2); }
    void buttonSquareBulletPressed() { changeBulletType(3); }
    void buttonMarkBulletPressed() { changeBulletType(4); }

    void layoutSubviews() override;

    ToolboxParagraphPage() = default;

private:
    pf::Ref<AlignmentDragComponent> m_dragComponent;
    pf::Ref<pf::SegmentedControl> m_firstLineIndent, m_paragraphIndent;
    pf::Ref<pf::Button> m_roundBullet, m_squareBullet, m_markBullet;
    pf::Weak<ToolboxParagraphProtocol> m_owner;
    ToolboxProtocol* m_toolbox = nullptr;
    bool m_extendedBullets = false;
    bool m_verticalAlignSupported = false;
};
