#pragma once
// Carries the progress of a presentation load or save from the work thread
// that runs the filter to the screen on the main thread, and the screen's
// cancellation of that thread back into the filter.
#include <string>

#include "engines/presentation/model/iPZMFilter.h"
#include "foundation/engine/ProgressDivisor.h"

namespace ORX {
namespace PZ_App {

// What shows the progress (the presentation screen); called on the main
// thread.
class ProgressReceiver
{
public:
    virtual ~ProgressReceiver() = default;
    // 0.0 to 1.0.
    virtual void setPercentComplete(float fraction) = 0;
    virtual void setStatusMessage(const std::u16string& message) = 0;
};

class ProgressObject;

// The fraction-based face of the progress object, for writers and
// converters that report through a ProgressUpdater.
class PZ_ProgressUpdater : public ProgressUpdater
{
public:
    explicit PZ_ProgressUpdater(ProgressObject& owner) : m_owner(&owner) {}
    // The owner's Update with the fraction as a whole percentage, truncated
    // (0.999 gives 99; a negative fraction 0).
    void updateProgress(double fraction) override;

private:
    ProgressObject* m_owner;
};

class ProgressObject : public PZEngine::iPZMFilter::iPZMFilterProgress
{
public:
    // The receiver is not owned; null makes every report a no-op, except
    // for cancellation.
    explicit ProgressObject(ProgressReceiver* receiver);
    ProgressObject(const ProgressObject&) = delete;
    ProgressObject& operator=(const ProgressObject&) = delete;

    // Throws CsException 0 when the calling thread (a pf::Thread) has been
    // cancelled; else hands percentage / 100 to the receiver on the main
    // thread, the caller waiting until it ran.
    void Update(unsigned int percentage) override;
    ProgressUpdater& getProgressUpdate() override { return m_updater; }
    // The receiver's status message, on the main thread with the caller
    // waiting.
    void Warn(const CsString& message) override;

private:
    ProgressReceiver* m_receiver;
    PZ_ProgressUpdater m_updater;
};

} // namespace PZ_App
} // namespace ORX
