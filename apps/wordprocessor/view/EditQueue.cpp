#include "apps/wordprocessor/view/EditQueue.h"

#include "apps/shell/helpers/ZVAssert.h"

namespace ORX {
namespace SC_App {

void EditQueue::push(EditRequest request)
{
    ZV_ASSERT(m_requests.size() < kLimit, "Edit queue overflow: the work-thread lock is never free");
    m_requests.push_back(std::move(request));
}

void EditQueue::drain(const std::function<void(const EditRequest&)>& apply)
{
    // A request may queue another (an edit that types): those run too.
    while (!m_requests.empty())
    {
        const EditRequest request = std::move(m_requests.front());
        m_requests.pop_front();
        apply(request);
    }
}

} // namespace SC_App
} // namespace ORX
