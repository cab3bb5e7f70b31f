#pragma once
// A sheet's view settings: WINDOW2, SCL, PANE and SELECTION, gathered per
// window, and the table of a sheet's windows.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "foundation/containers/ChVector.h"

class XlMsoDrawingSelection;
class XlRef;

// The pane codes of PANE and SELECTION records. Files may hold any value, so
// the type is fixed to int: an unknown code is a defined value that the
// presentation maps to a slot.
enum XlSplitPaneEnum : int
{
    kXlPaneLowerRight = 0,
    kXlPaneUpperRight = 1,
    kXlPaneLowerLeft = 2,
    kXlPaneUpperLeft = 3
};

class XlWindow2 : public XlRecord
{
public:
    XlWindow2();
    explicit XlWindow2(XlHeader& header);
    ~XlWindow2() override {}
    bool accept(XlDataModelVisitor& visitor) override;

    // Checks the version code against the body length (8003 on a
    // mismatch): version 9 takes 18, turns 10 into 8 and 14 into 0.
    void verifyVersion();
    uint16_t getOptions() const;
    void setOptions(uint16_t w);

    int32_t gridlineColour;
    int16_t pageBreakZoom;
    int16_t normalZoom;
    uint8_t showFormulas;
    uint8_t showGridlines;
    uint8_t showHeadings;
    uint8_t frozen;
    uint8_t showZeros;
    uint8_t defaultGridlineColour;
    uint8_t rightToLeft;
    uint8_t showOutlineSymbols;
    uint8_t frozenWithoutSplit;
    uint8_t selected;
    uint8_t active;
    uint8_t pageBreakPreview;
    uint16_t topRow;
    int16_t leftColumn;
};

class XlScl : public XlRecord
{
public:
    XlScl() : XlRecord(0x00A0, 4, 9), numerator(1), denominator(1) {}
    explicit XlScl(XlHeader& header) : XlRecord(header), numerator(0), denominator(0) {}
    ~XlScl() override {}
    bool accept(XlDataModelVisitor& visitor) override;

    int16_t numerator;
    int16_t denominator;
};

// PLV: whether the sheet shows in the page layout view, and that view's
// zoom in percent (a future record: its own id opens the body).
class XlPageLayoutView : public XlRecord
{
public:
    XlPageLayoutView() : XlRecord(0x088B, 16, 9) {}
    explicit XlPageLayoutView(XlHeader& header) : XlRecord(header) {}
    ~XlPageLayoutView() override {}
    bool accept(XlDataModelVisitor& visitor) override;

    uint16_t zoom = 100;
    uint8_t pageLayout = 0;
    uint8_t rulerShown = 1;
    uint8_t whitespaceHidden = 0;
};

class XlPane : public XlRecord
{
public:
    XlPane() : XlRecord(0x0041, 10, 9) { setDefaults(); }
    explicit XlPane(XlHeader& header) : XlRecord(header) { setDefaults(); }
    ~XlPane() override {}
    bool accept(XlDataModelVisitor& visitor) override;

    // 0 no split, 1 vertical split only, 2 horizontal split only, 3 both.
    int getSplitType() const;
    // Every field at its default: such a pane is never written.
    bool isDefault() const;

    uint16_t x;
    uint16_t y;
    uint16_t topRow;
    uint16_t leftColumn;
    uint32_t activePane;

private:
    void setDefaults()
    {
        x = y = topRow = leftColumn = 0xFFFF;
        activePane = 3;
    }
};

class XlSelection : public XlRecord
{
public:
    XlSelection() : XlRecord(0x001D, 9, 9) { setDefaults(); }
    explicit XlSelection(XlHeader& header) : XlRecord(header) { setDefaults(); }
    ~XlSelection() override;
    bool accept(XlDataModelVisitor& visitor) override;

    // Null throws 1003; past the count 1005.
    void appendSelectionArea(XlRef* r);
    XlRef* getSelectionArea(unsigned long i);
    void clearSelectionAreas();
    unsigned long getPersistLength() const { return 9ul + 6ul * areas.m_count; }

    ChVector<XlRef*> areas;
    uint16_t activeRow;
    int16_t activeColumn;
    int16_t activeArea;
    uint32_t pane;
    uint8_t ownsAreas;

private:
    void setDefaults();
    XlSelection(const XlSelection&) = delete;
    XlSelection& operator=(const XlSelection&) = delete;
};

class XlSheetPresentation : public XlObject
{
public:
    XlSheetPresentation() : window(nullptr), zoom(nullptr), pane(nullptr), selections{}, layoutView(nullptr) {}
    ~XlSheetPresentation() override { reset(); }

    void takeWindowInfo(XlWindow2* w);
    void takeZoomInfo(XlScl* z);
    void takePaneInfo(XlPane* p);
    void takeLayoutView(XlPageLayoutView* v);
    // Panes other than 0, 1, 2 count as 3.
    XlSelection* getSelection(XlSplitPaneEnum p) const;
    void setSelection(XlSplitPaneEnum p, XlSelection* s);
    // Stores the selection in its pane's slot, or merges its areas into the
    // selection already there. Null is ignored.
    void takeSelection(XlSelection* s);
    void reset();
    void setDefault();

    XlWindow2* window;
    XlScl* zoom;
    XlPane* pane;
    XlSelection* selections[4];
    XlPageLayoutView* layoutView;

private:
    XlSheetPresentation(const XlSheetPresentation&) = delete;
    XlSheetPresentation& operator=(const XlSheetPresentation&) = delete;
};

class XlSheetPresentationTable : public XlObject
{
public:
    XlSheetPresentationTable() : presentations(10), drawingSelection(nullptr) {}
    ~XlSheetPresentationTable() override { reset(); }

    // Null throws 1003; past the count 1005.
    void appendSheetPresentationr(XlSheetPresentation* p);
    XlSheetPresentation* getSheetPresentation(unsigned long i);
    // Deletes the previous drawing selection and takes this one.
    void takeGraphicsSelection(XlMsoDrawingSelection* s);
    // Deletes every presentation and the drawing selection.
    void reset();
    // One presentation with a default window.
    void setDefault();

    ChVector<XlSheetPresentation*> presentations;
    XlMsoDrawingSelection* drawingSelection;

private:
    XlSheetPresentationTable(const XlSheetPresentationTable&) = delete;
    XlSheetPresentationTable& operator=(const XlSheetPresentationTable&) = delete;
};
