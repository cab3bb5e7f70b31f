#pragma once
#include "platform/runtime/PfObject.h"

#include <functional>

class ZelvaneAppDelegate;

// The suite's entry: the application delegate launched on the platform's
// application (the windowed host calls it when no script is given; app-run
// for each `launch`), and the end of the application's scope when its
// process ends.
namespace ZelvaneMain {
// Defines the viewer classes, makes the delegate and runs the launch.
pf::Ref<ZelvaneAppDelegate> launch();
// Run by each launch after the stand-in viewers are defined: the host
// defines the real viewers it links over them (none: the stand-ins stay).
void setViewerClassDefinitions(std::function<void()> define);
// Ends what belongs to one run of the application: the platform
// application's delegate and state, and the shell's singletons.
void endScope();
} // namespace ZelvaneMain
