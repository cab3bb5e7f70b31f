#pragma once
// The progress of a read or write that nobody watches.
#include "foundation/engine/ProgressDivisor.h"

namespace ORX {
namespace PptFilter {

class NoProgress : public ProgressUpdater
{
public:
    void updateProgress(double) override {}
};

} // namespace PptFilter
} // namespace ORX
