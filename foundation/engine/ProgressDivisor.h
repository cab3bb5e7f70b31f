#pragma once
#include <cstdint>

namespace ORX {

// Receives the fraction of a long operation that is done, 0.0 to 1.0.
class ProgressUpdater
{
public:
    virtual ~ProgressUpdater() {}
    virtual void updateProgress(double fraction) = 0;
};

// Turns the steps of a long file operation into fractions of the whole and
// reports each to a sink. A plain value whose fields callers set directly,
// usually {sink, 1, 0, number of top-level steps}; a copy counts on its own
// and reports to the same sink. The reported fraction is current / total.
struct ProgressDivisor
{
    // current += n * weight (wrapping in 32 bits), clamped to total, then
    // current / total goes to the sink. Nothing is reported without a sink.
    void increment(uint32_t n);

    // Makes every later step count k times as much of the whole: divides
    // current and total by k when both are divisible, else multiplies the
    // weight (wrapping). Reports nothing. k = 0 throws CsException 1004 and
    // changes nothing.
    void multiply(uint32_t k);

    ProgressUpdater* m_updater; // not owned
    uint32_t m_weight;          // counts added by one step
    uint32_t m_current;         // counts done
    uint32_t m_total;           // counts of the whole work
};

} // namespace ORX
