/*
 * Keeps one process-wide map from class names to factories, guarded by a mutex, so that make can
 * turn a name back into a new object; registering a name again replaces its factory.
 */
#include "platform/store/PfCoder.h"

#include <mutex>

namespace pf {

namespace {

struct Registry
{
    std::mutex mutex;
    std::map<std::string, Coding::Factory> factories;
};

Registry& registry()
{
    static Registry* r = new Registry; // used by registrars of other files' statics, and never freed
    return *r;
}

} // namespace

void Coding::registerClass(const std::string& name, Factory factory)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.factories[name] = std::move(factory);
}

Ref<Coding> Coding::make(const std::string& name)
{
    Factory factory;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.factories.find(name);
        if (it == r.factories.end())
            return nullptr;
        // Copied out so that the factory runs unlocked and may use the registry itself.
        factory = it->second;
    }
    return factory();
}

bool Coding::isRegistered(const std::string& name)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.factories.count(name) != 0;
}

} // namespace pf
