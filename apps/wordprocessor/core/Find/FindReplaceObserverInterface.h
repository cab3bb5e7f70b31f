#pragma once
#include <cstdint>
#include <vector>

class CsString;

namespace ORX {
namespace SC_App {

// Why a search step found nothing.
enum Search_t : int32_t
{
    // The end of the text was reached going down; wrapping to the top is offered.
    kSearchWrapDown = 0,
    // The start of the text was reached going up; wrapping to the bottom is offered.
    kSearchWrapUp = 1,
    kSearchNotFound = 2,
};

// Where the find engine reports its results, and the undoable replacements
// (PrepareReplace or PrepareReplaceAll, DoReplace one or more times, then
// Finish, or OperationFailed).
class FindReplaceObserverInterface
{
public:
    virtual void OccurenceFound(uint32_t position, uint32_t length) = 0;
    virtual void OccurencesFound(const std::vector<uint32_t>& positions, uint32_t length) = 0;
    virtual void OccurenceNotFound(Search_t why) = 0;
    virtual void DoReplace(const CsString& text, uint32_t position, uint32_t length) = 0;
    virtual void PrepareReplace(const CsString& text, uint32_t position, uint32_t length) = 0;
    virtual void PrepareReplaceAll() = 0;
    virtual void Finish() = 0;
    virtual void OperationFailed() = 0;
    virtual ~FindReplaceObserverInterface() {}
};

} // namespace SC_App
} // namespace ORX
