#pragma once
#include <memory>
#include <string>

namespace pf {
class Bundle;
}

// The process-wide shared resource bundle: the kit's images and texts. Set
// once while the application finishes launching, then only read.
extern std::shared_ptr<pf::Bundle> gSharedResBundle;

// Sets gSharedResBundle to the folder "SharedRes.bundle" of the main bundle;
// false (and the bundle left unset) when there is none.
bool ZVLoadSharedResBundle();

// The shared bundle's translation of a key (the key itself when there is no
// bundle or no translation).
std::u16string ZVSharedLocalizedString(const std::u16string& key);

// A bundle's text with each "%@" replaced by argument.
std::u16string ZVFillFormat(const std::u16string& format, const std::u16string& argument);
