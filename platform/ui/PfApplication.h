#pragma once
#include <string>
#include <vector>

#include "platform/graphics/PgTypes.h"
#include "platform/ui/PfResponder.h"

namespace pf {

class GestureRecognizer;
class Window;

extern const char* const ApplicationWillResignActiveNotification;
extern const char* const ApplicationDidEnterBackgroundNotification;
extern const char* const ApplicationWillEnterForegroundNotification;
extern const char* const ApplicationDidBecomeActiveNotification;
extern const char* const ApplicationWillTerminateNotification;
extern const char* const ApplicationDidReceiveMemoryWarningNotification;

// The application: the end of the responder chain, its state (active,
// inactive, background) with the notifications of each change, and the
// delivery of touches to gesture recognizers and views. Main thread only.
class Application : public Responder
{
public:
    enum class State
    {
        Active,
        Inactive,
        Background,
    };
    static Application& shared();

    State applicationState() const { return m_state; }
    // Counted: touches that begin while the count is above 0 are dropped.
    void beginIgnoringInteractionEvents();
    void endIgnoringInteractionEvents();
    bool isIgnoringInteractionEvents() const { return m_ignoring > 0; }

    // State changes, each posting its notification when the state moves:
    // resignActive (active -> inactive), enterBackground (resigning first
    // when active), enterForeground (background -> inactive), becomeActive.
    void resignActive();
    void enterBackground();
    void enterForeground();
    void becomeActive();
    void terminate();
    void memoryWarning();

    // One change of touches, in screen points: what the driver sends.
    struct TouchChange
    {
        int finger;
        int phase; // Touch::Phase
        pg::Point point;
    };
    // False when a change names a finger that is not down (or a down one
    // that is); nothing is delivered then.
    bool sendTouches(const std::vector<TouchChange>& changes);
    bool isFingerDown(int finger) const;
    void sendMotion(MotionType motion);

    // Used by gesture recognizers.
    void recognizerRecognized(GestureRecognizer& recognizer);
    void recognizerFailed(GestureRecognizer& recognizer);
    void recognizerFinished(GestureRecognizer& recognizer);
    // Forgets every touch, held delivery and tap count, and is active
    // again with interaction on (between tests and scenes).
    void reset();

    struct Impl;

private:
    Application();
    ~Application() override;
    void post(const char* name);
    State m_state = State::Active;
    int m_ignoring = 0;
    Impl* m_impl;
};

} // namespace pf
