#include "apps/presentation/gui/screen/PrezmoOperation.h"

void PrezmoOperation::start()
{
    if (!m_work)
        return;
    try
    {
        m_work();
    }
    catch (...)
    {
        // The controller's edits leave both undo lists as they were when the
        // engine fails; the screen updates its views all the same.
        m_failed = true;
    }
}

void PrezmoOperation::performCallback()
{
    if (m_callback)
        m_callback();
}
