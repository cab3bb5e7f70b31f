#pragma once
// The phone screen's answers to the four toolbox pages (font, paragraph,
// shape, arrangement): each request becomes a call on the selected shape's
// controller. A change runs at once under the screen's work lock when it
// is free; while a queued edit holds it, the change is queued behind, so
// the requests keep their order.
#include "apps/kit/toolbox/ToolboxArrangementPage.h"
#include "apps/kit/toolbox/ToolboxFontPage.h"
#include "apps/kit/toolbox/ToolboxParagraphPage.h"
#include "apps/kit/toolbox/ToolboxProtocols.h"
#include "apps/kit/toolbox/ToolboxShapePage.h"
#include "apps/presentation/core/PrezmoShapeController.h"
#include "platform/runtime/PfObject.h"

#include <functional>
#include <string>

class PrezmoViewController;
namespace ORX::PZ_App {
class PrezmoShapeController;
}

class PrezmoToolboxRequests : public pf::Object,
                              public ToolboxFontProtocol,
                              public ToolboxParagraphProtocol,
                              public ToolboxShapeProtocol,
                              public ToolboxArrangementProtocol,
                              public ToolboxDelegateProtocol
{
public:
    explicit PrezmoToolboxRequests(PrezmoViewController* screen) : m_screen(screen) {}
    void forgetScreen() { m_screen = nullptr; }
    bool responds(const char* selector) const override;

    // The character range of a text request: the selection; an empty one
    // grows to the word at the caret (grow) or is the character before it;
    // the whole text (0, -1) when no text is being edited.
    void currentTextSelection(bool grow, int& location, int& length) const;

    // Font page.
    std::u16string fontName() override;
    uint32_t fontSize() override;
    void setFontNameWithFontSize(const std::u16string& name, uint32_t size) override;
    int isBold() override;
    int isItalic() override;
    int isUnderline() override;
    void toggleBold() override;
    void toggleItalic() override;
    void toggleUnderline() override;
    std::optional<pf::Color> fontColor() override;
    void setFontColor(const pf::Color& colour) override;
    bool highlightColorSupported() override { return false; }
    std::optional<pf::Color> highlightColor() override { return std::nullopt; }
    void setHighlightColor(const pf::Color&) override {}

    // Paragraph page.
    int horizontalAlignment() override;
    int verticalAlignment() override;
    bool isVerticalAlignSupported() override { return true; }
    void setAlignments(const pf::Value& alignments) override;
    void increaseFirstLineIndent() override;
    void decreaseFirstLineIndent() override;
    void increaseParagraphIndent() override;
    void decreaseParagraphIndent() override;
    void changeBulletType(int type) override;
    int bulletType() override { return 0; }

    // Shape page.
    std::optional<pf::Color> shapeColor() override;
    void setShapeColor(const pf::Color& colour) override;

    // Arrangement page.
    int countZOrderValues() override;
    int zOrder() override;
    void setZOrder(int zOrder) override;

    // The toolbox's own questions.
    void toolboxShowFullSizeItem(pf::View& item) override;
    void toolboxHideFullSizeItem() override;
    bool fillableSelectionAvailable() override { return shape(false) && shape(false)->IsStyledFillable(); }
    bool textableSelectionAvailable() override { return shape(true) != nullptr; }

    // The folds of the shape model's values onto the toolbox's three.
    static int foldHorizontal(int value);
    static int foldVertical(int anchor);

private:
    // The selected shape's controller when the guard holds (with styled
    // text when text is asked for); null otherwise.
    ORX::PZ_App::PrezmoShapeController* shape(bool text) const;
    // Runs the change under the work lock, or queues it behind the edit
    // that holds it.
    void change(const std::string& name, bool text, std::function<void(ORX::PZ_App::PrezmoShapeController&)> f);
    void redraw() const;

    PrezmoViewController* m_screen;
};
