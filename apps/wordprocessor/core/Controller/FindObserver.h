#pragma once
// The user-facing side of a search: a match becomes the selection and the
// caret area is redrawn; the wrap offers and "not found" go to the screen.
// Every message to the view or the screen runs on the main thread, waited
// for.
#include "apps/wordprocessor/core/Find/FindObserverInterface.h"

namespace ORX {
namespace SC_App {

class ScribentController;

class FindObserver : public FindObserverInterface
{
public:
    explicit FindObserver(ScribentController& controller) : m_controller(controller) {}
    void ItemFound(uint32_t position, uint32_t length) override;
    // An empty selection at the first position.
    void ItemsFound(const std::vector<uint32_t>& positions, uint32_t length) override;
    void WrapSearchUp() override;
    void WrapSearchDown() override;
    void ItemNotFound() override;

private:
    ScribentController& m_controller;
};

} // namespace SC_App
} // namespace ORX
