#pragma once
// The presentation viewer's resource bundle: its localised texts.
#include <memory>
#include <string>

namespace pf {
class Bundle;
}

// Set while the first presentation screen is set up, then only read.
extern std::shared_ptr<pf::Bundle> gPrezmoViewerBundle;

// Sets gPrezmoViewerBundle to the folder "PrezmoViewerRes" of the main
// bundle, or to path when one is given; false (the bundle left as it was)
// when there is no such folder.
bool ZVLoadPrezmoViewerBundle(const std::string& path = std::string());

// The bundle's text for key with an empty default value: the key itself when
// there is no bundle or no such text.
std::u16string PrezmoLocalizedString(const std::u16string& key);

// The bundle's text for key with each "%@" replaced by argument.
std::u16string PrezmoLocalizedFormat(const std::u16string& key, const std::u16string& argument);
