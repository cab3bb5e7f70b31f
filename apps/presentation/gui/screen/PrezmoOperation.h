#pragma once
// One queued edit of the presentation screen: the work it does on the
// serial queue's thread with the screen's work lock held, and the callback
// run on the main thread once it has finished. Its name is what the screen
// tells a script ("New Slide" queues "onInsertNewSlide").
#include "platform/runtime/PfObject.h"

#include <functional>
#include <string>

class PrezmoOperation : public pf::Object
{
public:
    using Work = std::function<void()>;

    PrezmoOperation(std::string name, Work work, Work callback = nullptr)
        : m_name(std::move(name)), m_work(std::move(work)), m_callback(std::move(callback))
    {
    }
    static pf::Ref<PrezmoOperation> createWithName(std::string name, Work work, Work callback = nullptr)
    {
        return pf::make<PrezmoOperation>(std::move(name), std::move(work), std::move(callback));
    }

    const std::string& name() const { return m_name; }
    // Runs the work (queue thread); an exception it throws is kept as the
    // operation's failure, never passed on.
    void start();
    void performCallback();
    bool failed() const { return m_failed; }

private:
    std::string m_name;
    Work m_work;
    Work m_callback;
    bool m_failed = false;
};
