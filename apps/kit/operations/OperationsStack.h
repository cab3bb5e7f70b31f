#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/PfObject.h"

// Who runs a long operation and how it is cancelled, paused and resumed.
// The owner is not retained; a selector is a call on the owner (empty:
// none).
class CancelOperationData : public pf::Object
{
public:
    using Completion = std::function<void()>;
    using CancelSelector = std::function<void(pf::Object& owner, Completion completion)>;
    using Selector = std::function<void(pf::Object& owner)>;

    CancelOperationData(const pf::Ref<pf::Object>& owner, CancelSelector cancel, const std::u16string& tag)
        : currentOperationOwner(owner), cancelOperationSelector(std::move(cancel)), operationTag(tag)
    {
    }

    pf::Weak<pf::Object> currentOperationOwner;
    CancelSelector cancelOperationSelector;
    std::u16string operationTag;
    bool needsUserPrompt = false;
    std::u16string userPromptText;
    std::u16string userPromptTitle;
    Selector pauseOperationSelector;
    Selector resumeOperationSelector;
    bool canOpenExternalFile = true;
};

// The application's register of long operations in progress, last pushed
// on top. Main thread only.
class OperationsStack : public pf::Object
{
public:
    static OperationsStack& defaultStack();

    void startOperationWithData(const pf::Ref<CancelOperationData>& data);
    // The current operation's data, or null.
    pf::Ref<CancelOperationData> lastObject() const;
    bool isOperationInProgress() const { return !m_stack.empty(); }
    bool tagMatchesToLastOperation(const std::u16string& tag) const;
    // Whether any operation on the stack, not only the current one, has
    // the tag.
    bool hasOperationWithTag(const std::u16string& tag) const;
    // Sends the current data's cancel selector to its owner with the
    // completion, which the owner calls when cancelled. Nothing is popped.
    void cancelCurrentOperation(CancelOperationData::Completion completion);
    void pauseCurrentOperation();
    void resumeCurrentOperation();
    // Shows the completion message, when one is set, in an alert titled by
    // the current data's prompt title (on the main thread, waiting until it
    // is shown), clears it, and pops the current operation whatever its tag.
    void finishOperation(const pf::Object* finisher);
    void setOperationCompletionMessage(const std::u16string& message) { m_message = message, m_hasMessage = true; }
    const std::u16string* operationCompletionMessage() const { return m_hasMessage ? &m_message : nullptr; }
    size_t depth() const { return m_stack.size(); }

private:
    std::vector<pf::Ref<CancelOperationData>> m_stack;
    std::u16string m_message;
    bool m_hasMessage = false;
};

// One unit of editor work: a call on a target (not retained) with an
// argument (retained), and an optional completion call.
class Operation : public pf::Object
{
public:
    using Work = std::function<void(pf::Object& target, const pf::Ref<pf::Object>& argument)>;
    using Callback = std::function<void(pf::Object& target)>;

    static pf::Ref<Operation> createWithTarget(const pf::Ref<pf::Object>& target, Work work,
                                               const pf::Ref<pf::Object>& argument, Callback callback);
    Operation(const pf::Ref<pf::Object>& target, Work work, const pf::Ref<pf::Object>& argument, Callback callback)
        : m_target(target), m_work(std::move(work)), m_arg(argument), m_callback(std::move(callback))
    {
    }
    // Runs the work on the calling thread.
    void start();
    // Runs the completion, if any, on the calling thread.
    void performCallback();
    const pf::Ref<pf::Object>& arg() const { return m_arg; }

private:
    pf::Weak<pf::Object> m_target;
    Work m_work;
    pf::Ref<pf::Object> m_arg;
    Callback m_callback;
};
