#pragma once
#include <string>

#include "platform/runtime/PfObject.h"
#include "platform/runtime/PfValue.h"
#include "platform/ui/PfApplication.h"

namespace pf {

class Window;

// What the application tells its delegate: the launch with its options
// (the launch URL under ApplicationLaunchOptionsURLKey, the program that
// asked under ApplicationLaunchOptionsSourceApplicationKey), URLs opened
// after it, and the lifecycle changes, each as its notification is posted.
class ApplicationDelegate : public Object
{
public:
    virtual bool applicationDidFinishLaunchingWithOptions(Application& app, const Value& options)
    {
        (void)app, (void)options;
        return true;
    }
    // A URL another program asks us to open; false refuses it.
    virtual bool applicationOpenURLSourceApplicationAnnotation(Application& app, const std::u16string& url,
                                                               const std::u16string& sourceApplication,
                                                               const Value& annotation)
    {
        (void)app, (void)url, (void)sourceApplication, (void)annotation;
        return false;
    }
    virtual void applicationWillResignActive(Application& app) { (void)app; }
    virtual void applicationDidEnterBackground(Application& app) { (void)app; }
    virtual void applicationWillEnterForeground(Application& app) { (void)app; }
    virtual void applicationDidBecomeActive(Application& app) { (void)app; }
    virtual void applicationWillTerminate(Application& app) { (void)app; }
    virtual void applicationDidReceiveMemoryWarning(Application& app) { (void)app; }
    // The delegate's main window, when it keeps one.
    Ref<Window> window;
};

} // namespace pf
