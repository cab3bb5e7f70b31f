/*
 * Holds two tables: viewer classes by name, filled through defineClass(), and type identifiers
 * mapped to classes, filled through registerViewerClass(). The second stores bare pointers, which
 * the launch takes from the first, where the objects are owned. Dropping the type mappings leaves
 * the named classes in place.
 */
#include "apps/shell/app/ViewerClassRegistry.h"

#include "apps/shell/helpers/ZVAssert.h"

namespace {

std::map<std::string, std::unique_ptr<ViewerClass>>& classTable()
{
    // Made on first use, so a definition from another file's static initialiser finds it ready.
    static std::map<std::string, std::unique_ptr<ViewerClass>> table;
    return table;
}

} // namespace

ViewerClassRegistry& ViewerClassRegistry::sharedRegistry()
{
    static ViewerClassRegistry registry;
    return registry;
}

void ViewerClassRegistry::registerViewerClass(const ViewerClass* viewerClass, const std::string& uti)
{
    ZV_ASSERT(!uti.empty(), "a viewer class is registered for a type identifier");
    if (!viewerClass)
    {
        // Before the first registration there is no map and so nothing to remove.
        if (m_registeredTypeIDs)
            m_registeredTypeIDs->erase(uti);
        return;
    }
    if (!m_registeredTypeIDs)
        m_registeredTypeIDs = std::make_unique<std::map<std::string, const ViewerClass*>>();
    (*m_registeredTypeIDs)[uti] = viewerClass;
}

const ViewerClass* ViewerClassRegistry::registeredClassForUTI(const std::string& uti) const
{
    if (uti.empty() || !m_registeredTypeIDs)
        return nullptr;
    const auto it = m_registeredTypeIDs->find(uti);
    return it == m_registeredTypeIDs->end() ? nullptr : it->second;
}

void ViewerClassRegistry::defineClass(const std::string& name, std::function<pf::Ref<pf::ViewController>()> create,
                                      bool reloads)
{
    // operator[] adds an empty slot for a new name, filled just below.
    auto& slot = classTable()[name];
    if (!slot)
        slot = std::make_unique<ViewerClass>();
    // The same object stays, so registrations made with it stay valid.
    slot->name = name;
    slot->create = std::move(create);
    slot->reloads = reloads;
}

const ViewerClass* ViewerClassRegistry::classNamed(const std::string& name)
{
    const auto it = classTable().find(name);
    return it == classTable().end() ? nullptr : it->second.get();
}
