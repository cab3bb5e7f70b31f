#pragma once
// The phone's word-processor screen: the class the shell registers for
// word-processing documents on the phone. A subclass of the word-processor
// screen ScribentViewController, which does all document work (load, save,
// autosave, export, commands); this class lays out the phone's 320-point
// screen with a toolbar at the bottom whose Format command slides up a
// two-page toolbox (font, paragraph), refitting the text view above it at
// every step, and makes the "Actions operations" command the shake's
// stand-in.
#include "apps/wordprocessor/screen/ScribentViewController.h"

class Toolbar;
class ZVStatusObserverForUndoRedo;
class rOza_ScribentToolboxModel;

class rOza_ScribentViewController : public ScribentViewController
{
public:
    rOza_ScribentViewController();
    ~rOza_ScribentViewController() override;
    const char* className() const override { return "rOza_ScribentViewController"; }

    // Defines the class by its name in the shell's viewer table.
    static void defineViewerClass();

    void loadView() override;
    void viewDidLoad() override;
    void teardownViewer() override;

    // The base list, with command 6 as the shake's stand-in.
    void initCommandList() override;
    // Command 1 opens the toolbox instead of the Format group.
    void createFormatGroupController(CommandList& list) override;
    void showToolbox();
    rOza_ScribentToolboxModel* toolboxModel() const { return m_toolboxModel.get(); }
    // The text view's bottom edge meets the top of the frame.
    void fitRichTextViewSize(const pg::Rect& frame);
    // The caret moved: the toolbox pages follow.
    void documentSelectionChanged();
    // While a full-size toolbox item shows: its title on the navigation
    // bar, black tint, no back button, a done-style right button.
    void showFullSizeItemTitle(const std::u16string& title);
    void hideFullSizeItemTitle();
    bool fullSizeItemShown() const { return m_oldNavigationTitle.has_value(); }
    void setScreenControlsEnabled(bool enabled);

    void onActionDone() override;
    void keyboardWillBeHidden(const pf::Notification& n) override;
    void motionEnded(pf::MotionType motion, pf::Event* event) override;
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o) override;

    static const pf::Color& navigationTint();

protected:
    void buildViews() override;
    pf::Ref<ORX::SC_App::CustomTextView> makeHiddenTextView() override;
    pf::Ref<ORX::SC_App::RichTextView> makeRichTextView(const pg::Rect& frame) override;

private:
    // The double-height status bar (portrait only): a shrinking bar is
    // handled before the change, a growing one after it.
    static pg::Rect currentStatusBarFrame();
    void appWillChangeStatusBarOrientation(const pf::Notification& n);
    void appWillChangeStatusBarFrame(const pf::Notification& n);
    void appDidChangeStatusBarFrame();
    bool statusBarPortrait() const;
    void placeBelowStatusBar(const pg::Rect& bar);

    pg::Rect m_prevStatusBarRect{};
    int m_futureInterfaceOrientation = 1;
    // Groups the status-bar observations.
    const int m_statusBarOwner = 0;
    std::shared_ptr<rOza_ScribentToolboxModel> m_toolboxModel;
    pf::Ref<ZVStatusObserverForUndoRedo> m_statusObserverForUndoRedo;
    std::optional<std::u16string> m_oldNavigationTitle;
    int m_oldDoneButtonStyle = 0;
};
