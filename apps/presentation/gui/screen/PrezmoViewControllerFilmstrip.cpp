// The presentation screen's side of the filmstrip: the orientation it is
// laid out for, and the refresh after a queued edit, so that the strip
// never shows a slide as it was before the edit.
#include "apps/presentation/gui/screen/PrezmoViewController.h"

#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/gui/filmstrip/FilmstripView.h"
#include "apps/presentation/gui/point/PointView.h"
#include "platform/runtime/PfThread.h"
#include "platform/ui/PfApplication.h"

#include <algorithm>

int PrezmoViewController::currentOrientation() const
{
    return int(pf::Application::shared().statusBarOrientation());
}

void PrezmoViewController::filmstripAfterOperation(const std::string& name)
{
    FilmstripView* strip = m_pointView ? m_pointView->filmstripView() : nullptr;
    if (!strip || !m_controller)
        return;
    const int selected = m_controller->GetSelectedSlideIndex();
    if (name == "undo" || name == "redo")
    {
        // An undo may bring back any slide as it was (a reorder's undo moves
        // them all): every thumbnail is made again.
        const int count = m_controller->GetSlidesCount();
        for (int i = 0; i < count; ++i)
            strip->setItemHasChanged(i);
    }
    else if (selected >= 0)
        strip->setItemHasChanged(selected);
    strip->updateFilmstrip(true);
    if (selected >= 0)
        strip->scrollToItem(selected, true);
}

const std::vector<int>& PrezmoViewController::filmstripSlideIds() const
{
    if (!m_controller || !m_workThreadLock || !m_workThreadLock->tryLock())
        return m_filmstripSlideIds;
    struct Unlock
    {
        pf::RecursiveLock& lock;
        ~Unlock() { lock.unlock(); }
    } unlock{*m_workThreadLock};
    const int count = m_controller->GetSlidesCount();
    m_filmstripSlideIds.resize(size_t(std::max(0, count)));
    m_filmstripSlidesHidden.resize(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i)
    {
        m_filmstripSlideIds[size_t(i)] = m_controller->GetSlideIdBySlideIndex(i);
        m_filmstripSlidesHidden[size_t(i)] = m_controller->IsSlideHidden(i);
    }
    return m_filmstripSlideIds;
}

bool PrezmoViewController::isSlideHidden(int index) const
{
    filmstripSlideIds();
    return index >= 0 && size_t(index) < m_filmstripSlidesHidden.size() && m_filmstripSlidesHidden[size_t(index)];
}
