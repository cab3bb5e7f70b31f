#pragma once
// The phone's sheet view: the sheet view that the phone's spreadsheet screen
// shows. It fills the colour table before the common set-up, reports
// selection changes to the screen, ends an in-place edit the phone's way and
// lays the grid out again when the status bar changes height.
#include "apps/spreadsheet/gui/sheet/SheetView.h"

// What the phone view tells its screen controller.
class rOza_SheetViewOwner
{
public:
    virtual ~rOza_SheetViewOwner() = default;
    virtual void selectionDidChange() = 0;
    virtual void cellEditStateChanged() = 0;
};

class rOza_SheetView : public SheetView
{
public:
    explicit rOza_SheetView(ORX::TB_App::TabulorController* controller);
    const char* className() const override { return "rOza_SheetView"; }

    // Fills the 23 colours in index order, then builds the view tree.
    void doInit();
    // The screen controller (not retained: it owns this view).
    rOza_SheetViewOwner* rOzaViewController() const { return m_owner; }
    void setROzaViewController(rOza_SheetViewOwner* owner) { m_owner = owner; }

    void selectionDidChanged() override;
    // Ends an open edit when the editor accepts its text; the answer says
    // whether it did (yes without an editor, and then the screen hears
    // nothing). The flag has no effect here.
    bool tryStopCellEdit(bool force) override;
    // The frames as layoutSubviews sets them, then the used area and the
    // content and headings resized and redrawn: around status-bar changes.
    void relayoutSubviewsProperly();
    // A new size (the screen's frame set after the view was built) lays the
    // content out for it as a status-bar change does.
    void layoutSubviews() override;

private:
    rOza_SheetViewOwner* m_owner = nullptr;
    pf::Size m_laidOutSize;
};
