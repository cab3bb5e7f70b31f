/*
 * Turns search results into what the user sees. The callbacks walk from the controller through its
 * container to the word view; a match is set as the selection through the controller and the view
 * is then asked to redraw, while the wrap and not-found callbacks only pass a message to the
 * screen. When the container, view or screen is missing, no message or redraw is sent.
 */
#include "apps/wordprocessor/core/Controller/FindObserver.h"

#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "apps/wordprocessor/core/Controller/ScribentWordView.h"

namespace ORX {
namespace SC_App {

namespace {

ScribentWordView* findView(ScribentController& controller)
{
    ScribentControllerContainer* container = controller.GetContainer();
    return container ? container->wordView() : nullptr;
}

void tellScreen(ScribentController& controller, void (ScribentSearchMessages::*message)())
{
    ScribentWordView* view = findView(controller);
    ScribentSearchMessages* screen = view ? view->viewController() : nullptr;
    if (screen)
        ScribentPerformOnMainThread([screen, message] { (screen->*message)(); });
}

} // namespace

void FindObserver::ItemFound(uint32_t position, uint32_t length)
{
    ScribentWordView* view = findView(m_controller);
    // The selection is set before the redraw is requested, so the redraw works from the new caret.
    // A match at 10 of length 4 selects 10 to 14.
    m_controller.SetSelectedRange(SCEngine::SC_CursorRange(position, position + length));
    if (view)
        ScribentPerformOnMainThread([view] { view->setNeedsDisplayToCursor(); });
}

void FindObserver::ItemsFound(const std::vector<uint32_t>& positions, uint32_t)
{
    if (positions.empty())
        return;
    ScribentWordView* view = findView(m_controller);
    m_controller.SetSelectedRange(SCEngine::SC_CursorRange(positions.front(), positions.front()));
    if (view)
        ScribentPerformOnMainThread([view] { view->setNeedsDisplayToCursor(); });
}

void FindObserver::WrapSearchUp()
{
    tellScreen(m_controller, &ScribentSearchMessages::showSearchWrapUpMessage);
}

void FindObserver::WrapSearchDown()
{
    tellScreen(m_controller, &ScribentSearchMessages::showSearchWrapDownMessage);
}

void FindObserver::ItemNotFound()
{
    tellScreen(m_controller, &ScribentSearchMessages::showSearchNotFoundMessage);
}

} // namespace SC_App
} // namespace ORX
