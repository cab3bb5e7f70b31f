#pragma once
// Reaches every field of every record class of the factory table. fill()
// gives each field a value that differs from the one it had, changing owned
// objects (strings, runs, styles, byte blocks) in place; so a default record
// becomes one whose every field is non-default, and filling a source again
// shows whether its clone shares anything with it. list() names every field
// with its value ("name=value"); comparing the lists of a source and its clone
// compares them field by field. A name that starts with '~' is a field that
// its class's copy assignment leaves alone on purpose.
#include <string>
#include <vector>

class EshObject;

namespace ppttest {

void fillFields(EshObject& record);
// {"unprobed"} for a record that reaches no operation of the probe.
std::vector<std::string> listFields(EshObject& record);

} // namespace ppttest
