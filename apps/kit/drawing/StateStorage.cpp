/*
 * Moves an object's state between memory and a keyed archive file, the object itself choosing what
 * it encodes and decodes. CsException from finishing or writing an archive, or from opening one,
 * stays inside.
 */
#include "apps/kit/drawing/StateStorage.h"

#include "foundation/base/CsException.h"
#include "platform/store/PfKeyedArchiver.h"
#include "platform/store/PfKeyedUnarchiver.h"

#include <memory>

bool StateStorage::archiveWithRootObject(StateStorable& root, const std::string& path)
{
    pf::KeyedArchiver archiver;
    root.saveStateWithCoder(archiver);
    try
    {
        return pf::KeyedArchiver::writeFile(path, archiver.finishEncoding());
    }
    catch (const CsException&)
    {
        return false; // what the reader would refuse is not written
    }
}

void StateStorage::unarchiveWithRootObject(StateStorable& root, const std::string& path)
{
    std::unique_ptr<pf::KeyedUnarchiver> unarchiver;
    try
    {
        unarchiver = pf::KeyedUnarchiver::fromFile(path);
    }
    catch (const CsException&)
    {
    }
    // Loading therefore runs even without a readable file, and the root's old values meet an
    // archive without keys.
    if (!unarchiver)
    {
        pf::KeyedArchiver empty;
        unarchiver = std::make_unique<pf::KeyedUnarchiver>(empty.finishEncoding());
    }
    root.loadStateWithCoder(*unarchiver);
    unarchiver->finishDecoding();
}
