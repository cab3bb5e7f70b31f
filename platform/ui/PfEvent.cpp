/*
 * Answers questions about touches: where one lies in a given view, and which touches of an event
 * belong to a view, window or recognizer. Positions are stored in window coordinates and converted
 * on request.
 */
#include "platform/ui/PfEvent.h"

#include "platform/ui/PfGestureRecognizer.h"
#include "platform/ui/PfView.h"
#include "platform/ui/PfWindow.h"

#include <algorithm>

namespace pf {

pg::Point Touch::locationInView(const View* view) const
{
    // Without a view or a window there is nothing to convert, and the stored position is returned
    // as it is.
    if (!view || !m_window)
        return m_location;
    return view->convertPointFromView(m_location, m_window.get());
}

pg::Point Touch::previousLocationInView(const View* view) const
{
    if (!view || !m_window)
        return m_previous;
    return view->convertPointFromView(m_previous, m_window.get());
}

std::vector<GestureRecognizer*> Touch::gestureRecognizers() const
{
    std::vector<GestureRecognizer*> list;
    // Recognizers are held weakly, so destroyed ones drop out here. The returned pointers keep
    // nothing alive.
    for (const auto& w : m_recognizers)
        if (Ref<GestureRecognizer> r = w.lock())
            list.push_back(r.get());
    return list;
}

TouchSet Event::touchesForView(const View* view) const
{
    TouchSet set;
    for (const auto& t : m_touches)
        if (t->view() == view)
            set.push_back(t);
    return set;
}

TouchSet Event::touchesForWindow(const Window* window) const
{
    TouchSet set;
    for (const auto& t : m_touches)
        if (t->window() == window)
            set.push_back(t);
    return set;
}

TouchSet Event::touchesForGestureRecognizer(const GestureRecognizer* recognizer) const
{
    TouchSet set;
    for (const auto& t : m_touches)
    {
        const auto list = t->gestureRecognizers();
        if (std::find(list.begin(), list.end(), recognizer) != list.end())
            set.push_back(t);
    }
    return set;
}

} // namespace pf
