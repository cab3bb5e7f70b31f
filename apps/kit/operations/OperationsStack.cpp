/*
 * Keeps a last-in, first-out register of running operations and forwards cancel, pause and resume
 * to the owner of the newest one. Owners are held weakly, so each forwarded call first locks the
 * owner and does nothing when it is gone. An operation is pushed at its start and popped by
 * finishOperation, which first shows a pending completion message under that operation's title.
 * Operation works apart from the stack: it bundles a call on a weakly held target with an argument
 * and a callback.
 */
#include "apps/kit/operations/OperationsStack.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/base/ZVSharedRes.h"
#include "platform/runtime/PfRunLoop.h"

OperationsStack& OperationsStack::defaultStack()
{
    static pf::Ref<OperationsStack> stack = pf::make<OperationsStack>();
    return *stack;
}

void OperationsStack::startOperationWithData(const pf::Ref<CancelOperationData>& data)
{
    // Null is dropped here, so the other methods dereference an entry without checking it.
    if (data)
        m_stack.push_back(data);
}

pf::Ref<CancelOperationData> OperationsStack::lastObject() const
{
    return m_stack.empty() ? nullptr : m_stack.back();
}

bool OperationsStack::tagMatchesToLastOperation(const std::u16string& tag) const
{
    return !m_stack.empty() && m_stack.back()->operationTag == tag;
}

bool OperationsStack::hasOperationWithTag(const std::u16string& tag) const
{
    for (const pf::Ref<CancelOperationData>& data : m_stack)
        if (data->operationTag == tag)
            return true;
    return false;
}

void OperationsStack::cancelCurrentOperation(CancelOperationData::Completion completion)
{
    // This reference keeps the data, and the selector stored in it, alive even if the owner pops
    // the entry during the call.
    pf::Ref<CancelOperationData> data = lastObject();
    if (!data || !data->cancelOperationSelector)
        return;
    // The completion goes to the owner only; with no live owner it is not called.
    if (pf::Ref<pf::Object> owner = data->currentOperationOwner.lock())
        data->cancelOperationSelector(*owner, std::move(completion));
}

void OperationsStack::pauseCurrentOperation()
{
    pf::Ref<CancelOperationData> data = lastObject();
    if (data && data->pauseOperationSelector)
        if (pf::Ref<pf::Object> owner = data->currentOperationOwner.lock())
            data->pauseOperationSelector(*owner);
}

void OperationsStack::resumeCurrentOperation()
{
    pf::Ref<CancelOperationData> data = lastObject();
    if (data && data->resumeOperationSelector)
        if (pf::Ref<pf::Object> owner = data->currentOperationOwner.lock())
            data->resumeOperationSelector(*owner);
}

void OperationsStack::finishOperation(const pf::Object*)
{
    if (m_hasMessage)
    {
        pf::Ref<CancelOperationData> data = lastObject();
        const std::u16string title = data ? data->userPromptTitle : std::u16string();
        const std::u16string message = m_message;
        // On the main thread (at once when called there: waiting on itself
        // would never end).
        pf::RunLoop::main().performAndWait([title, message] {
            pf::Ref<ZVAlertView> alert = pf::make<ZVAlertView>(title, message, pf::Weak<pf::AlertViewDelegate>(),
                                                               ZVSharedLocalizedString(u"OK"),
                                                               std::vector<std::u16string>());
            alert->show();
        });
        m_message.clear();
        m_hasMessage = false;
    }
    // Popped last, because the alert's title comes from this entry. On an empty stack this does
    // nothing.
    if (!m_stack.empty())
        m_stack.pop_back();
}

pf::Ref<Operation> Operation::createWithTarget(const pf::Ref<pf::Object>& target, Work work,
                                               const pf::Ref<pf::Object>& argument, Callback callback)
{
    return pf::make<Operation>(target, std::move(work), argument, std::move(callback));
}

void Operation::start()
{
    if (!m_work)
        return;
    // Work on a dead target is skipped. The callback is not chained to it: performCallback is a
    // separate call.
    if (pf::Ref<pf::Object> t = m_target.lock())
        m_work(*t, m_arg);
}

void Operation::performCallback()
{
    if (!m_callback)
        return;
    if (pf::Ref<pf::Object> t = m_target.lock())
        m_callback(*t);
}
