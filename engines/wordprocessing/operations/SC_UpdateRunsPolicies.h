#pragma once
#include <cstdint>

namespace ORX {
namespace SCEngine {

class SC_BaseRunList;
class Scribent_DOM;

// How one run list takes n characters inserted at offset o, through commands
// of the open transaction. At a boundary o between a run A ending there and
// a run B starting there, each policy decides which run grows; a run strictly
// containing o grows when expandable; every run starting after o moves by n
// (one command for all of them). Each returns true when no run took the text.

// Neither A nor B grows.
struct UpdateRuns_ExpandNone
{
    bool operator()(Scribent_DOM& document, SC_BaseRunList& list, uint32_t offset, uint32_t count) const;
};

// B grows when expandable (else it moves); A stays.
struct UpdateRuns_ExpandFront
{
    bool operator()(Scribent_DOM& document, SC_BaseRunList& list, uint32_t offset, uint32_t count) const;
};

// A grows when expandable; B moves.
struct UpdateRuns_ExpandBack
{
    bool operator()(Scribent_DOM& document, SC_BaseRunList& list, uint32_t offset, uint32_t count) const;
};

// Neither A nor B grows, as for ExpandNone, but a run of no length at o moves
// with B, as ExpandBack moves it: the opaque runs at a paragraph's first
// offset, where A ends with the paragraph mark before (a control around
// blocks) and takes nothing of the paragraph.
struct UpdateRuns_ExpandInside
{
    bool operator()(Scribent_DOM& document, SC_BaseRunList& list, uint32_t offset, uint32_t count) const;
};

// A grows when expandable, else B when expandable, else neither.
struct UpdateRuns_ExpandBackOrFront
{
    bool operator()(Scribent_DOM& document, SC_BaseRunList& list, uint32_t offset, uint32_t count) const;
};

} // namespace SCEngine
} // namespace ORX
