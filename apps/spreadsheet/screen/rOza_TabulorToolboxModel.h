#pragma once
// What the phone spreadsheet screen's toolbox pages read and change, and
// the screen's side of the toolbar's and toolbox's transitions: the phone
// screen keeps one of these for as long as it lives. Font, alignment, reset
// and border changes over the whole sheet (all 65,536 rows and 256
// columns) run as the screen's background operation; any other selection is
// changed at once.
#include "apps/kit/toolbar/Toolbar.h"
#include "apps/kit/toolbox/ToolboxAlignmentPage.h"
#include "apps/kit/toolbox/ToolboxBorderPage.h"
#include "apps/kit/toolbox/ToolboxFontPage.h"
#include "apps/kit/toolbox/ToolboxProtocols.h"
#include "apps/spreadsheet/panels/ToolboxCellPage.h"

#include <string>

class rOza_TabulorViewController;
struct CellBorderState;

class rOza_TabulorToolboxModel : public pf::Object,
                                 public ToolboxDelegateProtocol,
                                 public ToolboxFontProtocol,
                                 public ToolboxCellProtocol,
                                 public ToolboxAlignmentProtocol,
                                 public ToolboxBorderProtocol,
                                 public ToolbarDelegate
{
public:
    explicit rOza_TabulorToolboxModel(rOza_TabulorViewController& screen) : m_screen(screen) {}


    // Border styles between the engine and the border page (the binary
    // format's line styles 0-13 on both sides): engine to page keeps 0-13
    // and gives -1 for anything else; page to engine keeps 1-13 and gives 0
    // (no line) for anything else.
    static int convertStyle(int engineStyle);
    static int convertStyleToTBorderStyles(int pageStyle);
    // Engine colours hold red in the low byte. A colour in a grey space
    // (its red, green and blue equal) packs the grey into all three.
    static pf::Color colorFromEngine(uint32_t rgb);
    static uint32_t engineFromColor(const pf::Color& colour);
    // The page's borders from a border state, and a border state (only the
    // given positions set) from the page's borders; positions outside 0-4
    // are skipped.
    static BorderMap bordersFromState(const CellBorderState& state);
    static void stateFromBorders(const BorderMap& borders, CellBorderState& state);
    // Toolbox page values of an engine alignment: horizontal 0 left, 1
    // centre, 2 right (general placed by the general type: 1 right, 2
    // centre, else left); vertical 0 top, 1 centre, 2 bottom.
    static int pageHorizontal(int engineHorizontal, int generalType);
    static int pageVertical(int engineVertical);
    static int engineHorizontal(int pageHorizontal);
    static int engineVertical(int pageVertical);

    bool responds(const char* selector) const override;

    // ToolboxDelegateProtocol.
    void toolboxShowFullSizeItem(pf::View& item) override;
    void toolboxHideFullSizeItem() override;
    void toolboxShowFullSizeItemDidFinish() override;
    void toolboxHideFullSizeItemWillStart() override;
    void toolboxControlWillChange(const pg::Rect& frame) override;
    void toolboxControlDidChange() override;
    bool fillableSelectionAvailable() override { return false; }
    bool textableSelectionAvailable() override { return true; }

    // ToolboxFontProtocol.
    std::u16string fontName() override;
    uint32_t fontSize() override;
    void setFontNameWithFontSize(const std::u16string& name, uint32_t size) override;
    int isBold() override;
    int isItalic() override;
    // Underline is not offered on this screen.
    int isUnderline() override { return -1; }
    void toggleBold() override;
    void toggleItalic() override;
    void toggleUnderline() override {}
    std::optional<pf::Color> fontColor() override;
    void setFontColor(const pf::Color& colour) override;
    bool highlightColorSupported() override { return false; }
    std::optional<pf::Color> highlightColor() override { return std::nullopt; }
    void setHighlightColor(const pf::Color& colour) override { setCellColor(colour); }

    // ToolboxCellProtocol.
    std::optional<pf::Color> cellColor() override;
    void setCellColor(const pf::Color& colour) override;
    void setCellTransparent() override;
    std::u16string numberFormat() override;
    void showNumberFormatDialog() override;

    // ToolboxAlignmentProtocol.
    int horizontalAlignment() override;
    int verticalAlignment() override;
    bool textWrapped() override;
    void resetAlignmentToDefault() override;
    void setAlignmentsAndWrap(const pf::Value& values) override;

    // ToolboxBorderProtocol.
    std::optional<BorderMap> borderProperties() override;
    void setBorders(const BorderMap& borders) override;
    bool isSelectedMultipleRows() override;
    bool isSelectedMultipleColumns() override;

    // ToolbarDelegate: the sheet view follows the toolbar's top.
    pf::View* view() override;
    void switchToToolboxPhase1WillStart(const pg::Rect& frame) override;
    void switchToToolboxPhase2Animation() override;
    void switchToToolboxPhase2Finished() override;
    void switchToToolbarPhase1WillStart(const pg::Rect& frame) override;
    void switchToToolbarPhase2Animation() override;
    void switchToToolbarPhase2Finished() override;

    const std::u16string& oldNavigationTitle() const { return m_oldNavigationTitle; }

private:
    // Whether the selection covers the whole sheet; a change of it then
    // runs as the screen's background operation.
    bool selectionIsWholeSheet() const;
    // Runs change on the selection: behind the overlay for the whole sheet,
    // else at once; then done (on the main thread).
    void runChange(const std::function<void()>& change, const std::function<void()>& done, bool wholeSheet);
    void applyAlignment(int h, int v, bool wrap, bool reset);
    void selectionDidChange();

    rOza_TabulorViewController& m_screen;
    std::u16string m_oldNavigationTitle;
    int m_oldDoneButtonStyle = 0;
    bool m_fullSizeShown = false;
};
