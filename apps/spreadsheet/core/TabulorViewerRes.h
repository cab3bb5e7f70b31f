#pragma once
// The spreadsheet viewer's resource bundle: its localised texts (currency
// symbols, save messages).
#include <memory>
#include <string>

namespace pf {
class Bundle;
}

// Set once while the spreadsheet screen is set up, then only read.
extern std::shared_ptr<pf::Bundle> gTabulorViewerBundle;

// Sets gTabulorViewerBundle to the folder "TabulorViewerRes" of the main
// bundle, or to path when one is given; false (the bundle left as it was)
// when there is no such folder.
bool ZVLoadTabulorViewerBundle(const std::string& path = std::string());

// The bundle's text for key with an empty default value: the key itself when
// there is no bundle or no such text.
std::u16string TabulorLocalizedString(const std::u16string& key);

// The bundle's text for key with each "%@" replaced by argument.
std::u16string TabulorLocalizedFormat(const std::u16string& key, const std::u16string& argument);
