#pragma once
// How the presentation verbs tell a .pptx input from a .ppt one, and what
// they say when a .pptx would have to be saved.
#include <memory>
#include <string>

#include <cstdio>

class MfiPhoneGdiDeviceDriver;

namespace ORX {
namespace PptFilter { struct PptOpenListing; }
namespace PZEngine { class iPZMFilter; }
}

namespace zelvane {

class VerbPassword;

// Whether the file at path goes through the .pptx filter: a zip package (or
// an encrypted one) named .pptx or .ppsx. Everything else is read as .ppt.
bool isPptxInput(const std::string& path);

// Lets the filter decrypt an encrypted package (with its open password, or
// the format's fixed one) into a file that replaces *file, which stays the caller's to
// close. Empty when the file can be read, else the line to fail with
// ("PATH: password needed", "PATH: unsupported encryption", ...). Throws
// the filter's CsException.
std::string openPresentationInput(ORX::PZEngine::iPZMFilter& filter, FILE*& file, const std::string& path);

// The 1 x 1 bitmap a .pptx is finished on after loading (its post-construction
// pass measures texts with it), as ppt-render loads; throws CsException 1
// when none can be made.
std::unique_ptr<MfiPhoneGdiDeviceDriver> scratchBitmap();

// "PATH: .pptx presentations are opened read-only and cannot be saved".
std::string pptxReadOnly(const std::string& path);

// The listing of ppt-open: size, pages with their objects, fonts,
// pictures, sounds, hyperlinks and dropped records. With shapes, each
// object with a shape record is followed by a line "type T bounds L T R B
// rot R flip H|V|HV|- adj A0 A1 ..." (T "group" for a group; an adjust
// value not given "-"), and a placeholder by "slot N".
std::string pptOpenListing(const ORX::PptFilter::PptOpenListing& listing, bool shapes = false);

// pptx-open PATH: the file loaded through the filter CreatePresentationFilter
// chooses (an encrypted package opened with the password when one is
// given), listed as ppt-open lists, then one "warning TEXT" line per
// warning of the load. A failure is one line with the .pptx meaning of its
// code; returns the exit status.
int runPptxOpen(const std::string& path, const VerbPassword* password = nullptr, bool shapes = false);

} // namespace zelvane
