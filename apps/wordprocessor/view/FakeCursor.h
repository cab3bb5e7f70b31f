#pragma once
// The caret of the page preview's drawing device: it draws no caret.
#include "engines/richtext/iPhoneCursor.h"

namespace ORX {
namespace SC_App {

class FakeCursor final : public RTEngine::iPhoneCursor
{
public:
    void Show(int, int, unsigned) override {}
    void Hide() override {}
};

} // namespace SC_App
} // namespace ORX
