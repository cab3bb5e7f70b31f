#pragma once
#include <string>

namespace pf {
class Coder;
}

// An object whose state StateStorage keeps in a file.
class StateStorable
{
public:
    virtual ~StateStorable() = default;
    virtual void saveStateWithCoder(pf::Coder& coder) = 0;
    virtual void loadStateWithCoder(pf::Coder& coder) = 0;
};

// Keeps an object's state in a keyed archive file.
class StateStorage
{
public:
    // The root writes its state into an archive, which replaces the file
    // only once written whole. False when the file cannot be written.
    static bool archiveWithRootObject(StateStorable& root, const std::string& path);
    // The root reads its state from the file's archive; a missing, damaged
    // or foreign file hands it an archive holding nothing.
    static void unarchiveWithRootObject(StateStorable& root, const std::string& path);
};
