#pragma once
// The rich-text view's typed edits waiting for the document's work-thread
// lock: kept in order and applied, all of them, the next time the lock is
// free, so that no keystroke is lost while a command or a save holds it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace ORX {
namespace SC_App {

struct EditRequest
{
    enum Kind
    {
        // Text at the selection (location kNotFound, length 0); an empty
        // text deletes backwards.
        kInsert,
        // Text over the range (location, length).
        kReplace,
        // Marked text: its place is taken when the request is applied.
        kMark,
        kUnmark,
        // A caret key: location holds the move's direction (0 left, 1
        // right, 2 up, 3 down, 6 the line's start, 7 its end), length 1
        // extends the selection (Shift).
        kMove,
        // The Delete key: the selection, or the character after the caret.
        kDeleteForward,
    };
    static constexpr uint32_t kNotFound = 0x7FFFFFFF;
    Kind kind = kInsert;
    uint32_t location = kNotFound;
    uint32_t length = 0;
    std::u16string text;
};

class EditQueue
{
public:
    // More waiting requests than this means the lock is stuck: a
    // programming error.
    static constexpr size_t kLimit = 4096;

    void push(EditRequest request);
    bool empty() const { return m_requests.empty(); }
    size_t size() const { return m_requests.size(); }
    // Hands every request to apply, oldest first, and forgets them.
    void drain(const std::function<void(const EditRequest&)>& apply);
    void clear() { m_requests.clear(); }

private:
    std::deque<EditRequest> m_requests;
};

} // namespace SC_App
} // namespace ORX
