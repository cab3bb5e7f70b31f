#pragma once
#include <cstdint>

#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

class SC_BaseRun;
class SC_BaseRunList;
class Scribent_DOM;

// anchor < p <= end.
bool PosInRun(const SC_BaseRun& run, uint32_t p);
// b lies within a.
bool RunContains(const SC_BaseRun& a, const SC_BaseRun& b);

// Inserts a run into a list over text already there, cutting back or
// removing the runs it overlaps.
class SC_BaseRunInserter
{
public:
    void operator()(Scribent_DOM& document, SC_BaseRunList& list, const ORX::Smart_ptr<SC_BaseRun>& run) const;
};

} // namespace SCEngine
} // namespace ORX
