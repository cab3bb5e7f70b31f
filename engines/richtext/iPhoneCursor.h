#pragma once

namespace ORX {
namespace RTEngine {

// The caret of the application's text view: shown with its top at (x, y),
// or hidden.
class iPhoneCursor
{
public:
    virtual void Show(int x, int y, unsigned height) = 0;
    virtual void Hide() = 0;

protected:
    ~iPhoneCursor() {}
};

} // namespace RTEngine
} // namespace ORX
