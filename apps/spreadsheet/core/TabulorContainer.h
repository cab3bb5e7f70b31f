#pragma once
// What the spreadsheet core asks of the screen around it: the screen
// controller's calls (formula bar, font picker, alignment, running
// operation, undo controls) and the sheet view's (selection, redraw,
// row and column positions, cell editor, scrolling). Every call runs on the
// main thread: the core posts it there through PerformOnMainThread.
//
// Edits may run on a serial operation queue while the main thread draws
// from the same workbook. An operation on the queue holds its document's
// work lock (TabulorWorkLock) for its whole run and lets it go only while
// it waits for the main thread; main-thread readers take the lock with
// tryLock and retry on a later run-loop turn when the queue holds it.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pf {
class RecursiveLock;
}

namespace ORX {
namespace TB_App {

class TabulorSheetView
{
public:
    virtual ~TabulorSheetView() {}
    virtual void selectionDidChanged() = 0;
    virtual void selectionInvalidate() = 0;
    virtual void invalidateCache() = 0;
    virtual void invalidate() = 0;
    // All column (row) positions from the first.
    virtual void CalcColsPositions() = 0;
    // Column positions from column on.
    virtual void CalcColsPositions(unsigned short column) = 0;
    virtual void CalcRowsPositions() = 0;
    // Row positions of rows top to bottom and after. Unsigned: row 65,535
    // does not fit a signed 16-bit value.
    virtual void CalcRowsPositions(unsigned short top, unsigned short bottom) = 0;
    virtual void resizeCellEditView() = 0;
    virtual void scrollToActiveCellIfNeeded() = 0;
};

class TabulorContainer
{
public:
    TabulorContainer() : m_alive(std::make_shared<bool>(true)) {}
    virtual ~TabulorContainer() { *m_alive = false; }
    TabulorContainer(const TabulorContainer&) = delete;
    TabulorContainer& operator=(const TabulorContainer&) = delete;

    virtual void updateFormulaBar() = 0;
    virtual void updateFontPicker() = 0;
    virtual void applyAlignment() = 0;
    virtual void updateAlignmentComponent() = 0;
    virtual void stopOperation() = 0;
    virtual void registerUndoOperation() = 0;
    virtual void resetUndoOperationStack() = 0;
    // Null while the screen has no sheet view.
    virtual TabulorSheetView* sheetView() = 0;
    // An alert with one button and no delegate (the paste errors); on the
    // main thread. The screen's is the suite's alert view.
    virtual void showAlert(const std::u16string& title, const std::u16string& message,
                           const std::u16string& button);

    // False once the container is gone: a call posted without waiting checks
    // it on the main thread before it runs.
    std::shared_ptr<bool> aliveFlag() const { return m_alive; }

private:
    std::shared_ptr<bool> m_alive;
};

// Runs fn on the main thread. With wait, the caller waits for it (on the
// main thread it runs at once), letting its document's work lock go while
// it waits; without, fn runs on a later turn of the main run loop, also
// when the caller is the main thread.
void PerformOnMainThread(const std::function<void()>& fn, bool wait);
// As above, for a call of container: posted calls are dropped when the
// container is gone by the time they would run. Nothing for a null one.
void PerformOnContainer(TabulorContainer* container, const std::function<void(TabulorContainer&)>& fn, bool wait);
// A call of the container's sheet view (nothing without one).
void PerformOnSheetView(TabulorContainer* container, const std::function<void(TabulorSheetView&)>& fn, bool wait);

// Held by an operation that runs off the main thread for its whole run: it
// holds the lock, and PerformOnMainThread lets it go (every level) while the
// thread waits for the main thread, then takes it again.
class TabulorWorkLock
{
public:
    explicit TabulorWorkLock(pf::RecursiveLock& lock);
    ~TabulorWorkLock();
    TabulorWorkLock(const TabulorWorkLock&) = delete;
    TabulorWorkLock& operator=(const TabulorWorkLock&) = delete;

private:
    pf::RecursiveLock& m_lock;
    bool m_tracked;
};

// The container of the tests and of zelvane sheet-edit: it records every
// call with the thread it ran on and where it came from ("main" direct,
// "queue waited", "main posted", ...), and can hand each line on as it
// happens.
class RecordingContainer : public TabulorContainer, public TabulorSheetView
{
public:
    RecordingContainer() {}
    ~RecordingContainer() override;

    void updateFormulaBar() override { record("updateFormulaBar"); }
    void updateFontPicker() override { record("updateFontPicker"); }
    void applyAlignment() override { record("applyAlignment"); }
    void updateAlignmentComponent() override { record("updateAlignmentComponent"); }
    void stopOperation() override { record("stopOperation"); }
    void registerUndoOperation() override { record("registerUndoOperation"); }
    void resetUndoOperationStack() override { record("resetUndoOperationStack"); }
    TabulorSheetView* sheetView() override { return this; }
    // Recorded as: alert "TITLE" "MESSAGE".
    void showAlert(const std::u16string& title, const std::u16string& message,
                   const std::u16string& button) override;

    void selectionDidChanged() override { record("sheetView.selectionDidChanged"); }
    void selectionInvalidate() override { record("sheetView.selectionInvalidate"); }
    void invalidateCache() override { record("sheetView.invalidateCache"); }
    void invalidate() override { record("sheetView.invalidate"); }
    void CalcColsPositions() override { record("sheetView.CalcColsPositions"); }
    void CalcColsPositions(unsigned short column) override;
    void CalcRowsPositions() override { record("sheetView.CalcRowsPositions"); }
    void CalcRowsPositions(unsigned short top, unsigned short bottom) override;
    void resizeCellEditView() override { record("sheetView.resizeCellEditView"); }
    void scrollToActiveCellIfNeeded() override { record("sheetView.scrollToActiveCellIfNeeded"); }

    // The calls as "NAME" (what the tests compare) and, when traced, as
    // "NAME THREAD [<- ORIGIN]" handed to the sink.
    std::vector<std::string> takeCalls();
    void setSink(std::function<void(const std::string&)> sink);

private:
    void record(const std::string& call);

    std::mutex m_mutex;
    std::vector<std::string> m_calls;
    std::function<void(const std::string&)> m_sink;
};

} // namespace TB_App
} // namespace ORX
