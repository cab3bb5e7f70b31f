#pragma once
#include <cstdint>

#include "engines/wordprocessing/model/SC_ParaUpdateProps.h"

namespace ORX {
namespace SCEngine {

class SC_CursorRange;
class Scribent_DOM;
typedef int32_t Story_t;

// Applies a paragraph update to every paragraph touching the range (a caret:
// its own paragraph; a range ending at a paragraph's start leaves that one
// out), each through what the policy makes of the update, by commands of
// the caller's transaction.
template <class Policy>
class SC_ParagraphProps_Updater
{
public:
    void operator()(Scribent_DOM& document, Story_t story, SC_ParaUpdateProps props,
                    const SC_CursorRange& range) const;
};

extern template class SC_ParagraphProps_Updater<SC_ParaUpdatePolicy_UpdateAll>;
extern template class SC_ParagraphProps_Updater<SC_ParaUpdatePolicy_SmartListUpdate>;

} // namespace SCEngine
} // namespace ORX
