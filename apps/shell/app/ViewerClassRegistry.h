#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/runtime/PfObject.h"

namespace pf {
class ViewController;
}

// A class of document viewer: its name and how to make one.
struct ViewerClass
{
    std::string name;
    std::function<pf::Ref<pf::ViewController>()> create;
    // Its viewers show another document in place (reload).
    bool reloads = false;
};

// Which viewer class shows a document of a type (exact type identifier, no
// conformance between types), and the table of viewer classes by name
// (each viewer registers its class name, so that the launch finds it by
// name). One shared instance for the life of the process; main thread.
class ViewerClassRegistry
{
public:
    static ViewerClassRegistry& sharedRegistry();

    // With a class, stores it for the type (replacing any other); with none,
    // removes the type. An empty type identifier is a programming error.
    void registerViewerClass(const ViewerClass* viewerClass, const std::string& uti);
    // None for an empty type identifier or an unregistered type.
    const ViewerClass* registeredClassForUTI(const std::string& uti) const;
    bool hasClassForUTI(const std::string& uti) const { return registeredClassForUTI(uti) != nullptr; }
    // Forgets every registration (a new launch of the application).
    void reset() { m_registeredTypeIDs.reset(); }

    // The classes by name: a second definition of a name replaces the first.
    static void defineClass(const std::string& name, std::function<pf::Ref<pf::ViewController>()> create,
                            bool reloads = false);
    // None for an unknown name.
    static const ViewerClass* classNamed(const std::string& name);

private:
    std::unique_ptr<std::map<std::string, const ViewerClass*>> m_registeredTypeIDs; // made by the first registration
};
