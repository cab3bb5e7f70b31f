#pragma once
// The corner cell above the row headings and left of the column headings:
// a tap selects the whole sheet; it draws a small radial shade that turns
// blue while the whole sheet is selected.
#include "platform/ui/PfView.h"

class SheetView;

class UselessCellView : public pf::View
{
public:
    static pf::Ref<UselessCellView> create(const pg::Rect& frame, SheetView* sheetView);
    const char* className() const override { return "UselessCellView"; }

    // Touches on the corner go nowhere else.
    void touchesBegan(const pf::TouchSet&, pf::Event*) override {}
    void touchesMoved(const pf::TouchSet&, pf::Event*) override {}
    void touchesCancelled(const pf::TouchSet&, pf::Event*) override {}
    void touchesEnded(const pf::TouchSet& touches, pf::Event* event) override;
    // What a lift of a touch with that tap count does.
    void tapped(int tapCount);
    void drawRect(const pg::Rect& r) override;

private:
    SheetView* m_sheetView = nullptr; // not retained: the sheet view owns the corner
};
