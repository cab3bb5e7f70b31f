#pragma once
// The word processor's find engine: searches the text of a model for a
// string, down or up from a start position, in chunks of 1024 UTF-16 units
// that overlap by the string's length, and reports each step to an observer:
// a match, an offer to wrap around at an end of the text, or nothing found.
// The wrap count and whether anything was found since the start (or the last
// wrap) decide between the wrap offer and "not found".
#include "foundation/base/CsString.h"

#include <cstdint>

namespace ORX {
namespace SC_App {

class FindPerformerInterface;
class FindReplaceModelInterface;
class FindReplaceObserverInterface;

class FindReplace
{
public:
    // The units read per step.
    static constexpr uint32_t kChunk = 1024;

    FindReplace();

    // Not owned.
    void SetFindReplaceModel(FindReplaceModelInterface* model) { m_model = model; }
    void SetFindReplaceObserver(FindReplaceObserverInterface* observer) { m_observer = observer; }
    // Without a performer, units are compared as they are (lower-cased by
    // the C library for ASCII when case is ignored).
    void SetFindPerformer(FindPerformerInterface* performer) { m_performer = performer; }
    // 0 down (forward), 1 up (backward).
    void SetSearchDirection(uint16_t direction) { m_direction = direction; }
    // A new search from position: no wrap yet, nothing found yet.
    void SetStartPos(uint32_t position);
    void SetSearchString(const CsString& text);
    // Accepting a wrap offer: going down the search goes on from the top,
    // going up from the last unit.
    void WrapSearch();
    // One step; its result goes to the observer. A string of kChunk units or
    // more cannot move through the chunks: it is reported not found.
    void DoFindNext();

    uint32_t StartPos() const { return m_startPos; }
    uint32_t CurrentPos() const { return m_currentPos; }
    uint32_t WrapCount() const { return m_wrapCount; }

private:
    // One pass from the current position; the match's position in *found and
    // the units of text it covers in *matchLength.
    bool search(uint32_t* found, uint32_t* matchLength);
    int32_t fallbackFind(const unsigned short* text, uint32_t length, bool backwards) const;

    uint32_t m_startPos = 0;
    uint32_t m_currentPos = 0;
    uint32_t m_wrapCount = 0;
    FindReplaceModelInterface* m_model = nullptr;
    FindReplaceObserverInterface* m_observer = nullptr;
    FindPerformerInterface* m_performer = nullptr;
    CsString m_search;
    bool m_matchCase = false;
    uint16_t m_direction = 0;
    bool m_lastFound = false;
    // The units of text the last match covered.
    uint32_t m_lastMatchLength = 0;
    bool m_foundSinceStart = false;
};

} // namespace SC_App
} // namespace ORX
