#pragma once
// The word processor's resource bundle "ScribentRes": its localised texts
// (save messages) and its images (the picture shown for an inserted photo
// that cannot be encoded).
#include <memory>
#include <string>

namespace pf {
class Bundle;
}

// Set once while the word-processor screen is set up, then only read.
extern std::shared_ptr<pf::Bundle> gScribentViewerBundle;

// Sets gScribentViewerBundle to the folder "ScribentViewerRes" of the main
// bundle, or to path when one is given (and to that path again on later
// calls without one); false (the bundle left as it was) when there is no
// such folder.
bool ZVLoadScribentViewerBundle(const std::string& path = std::string());

// The screens' use of the bundle: the first screen made loads it when it
// is not there, each counts itself, and the last one to go releases it.
extern int gScribentViewerBundleRefCounter;
void ZVRetainScribentViewerBundle();
void ZVReleaseScribentViewerBundle();

// The bundle's text for key with an empty default value: the key itself when
// there is no bundle or no such text.
std::u16string ScribentLocalizedString(const std::u16string& key);

// The bundle's text for key with each "%@" replaced by argument.
std::u16string ScribentLocalizedFormat(const std::u16string& key, const std::u16string& argument);
