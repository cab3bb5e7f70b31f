#pragma once
#include <functional>
#include <memory>
#include <string>

namespace zelvane {

struct ScriptLine;

// The photo library's commands of app-run (the library's folder is
// $ZELVANE_PHOTOS, else the desktop's pictures folder; the album map lives
// in the application root). The manager of the photo repositories is made
// by the first of them and prints its reports as they come:
// "photos: added|removed NAME at I", "photos: moved NAME from I to J",
// "photos: NAME displayName|icon" and "photos: changes notification".
//   photos                   the albums in order: "photo I ID "NAME" COUNT",
//                            then "photos: N albums, P passes"
//   photo-items N            the pictures of album N: "photo-item M "NAME"
//                            TYPE BYTES WxH"
//   photo-preview N M OUT    the M-th picture's preview through its
//                            repository, as OUT.png in --out DIR:
//                            "photo-preview N M WxH", or "photo-preview N M
//                            failed DOMAIN CODE "REASON""
//   photo-hold on|off        holds the library's enumeration steps (a pass
//                            under way waits until off)
//   item-preview REPO PATH W H mask|nomask fit|fill
//                            a file-list item's presentation of the item
//                            (REPO a repository's short name and PATH a URI,
//                            or REPO album:N and PATH the picture's number),
//                            updates enabled until it settles: a line
//                            "item-preview image WxH|none dirty=0|1
//                            running=0|1" after each change; the
//                            presentation is held until item-preview
//                            release
//   item-preview release     lets the held presentation go (the item stays)
//   item-previews            "item-previews: N presentations" of the item
class AppRunPhotos
{
public:
    AppRunPhotos(std::string out, std::function<void(const std::string&)> say);
    ~AppRunPhotos();
    AppRunPhotos(const AppRunPhotos&) = delete;
    AppRunPhotos& operator=(const AppRunPhotos&) = delete;

    bool command(const std::string& cmd, ScriptLine& line, bool running);
    // The process ended: the manager and the held item go without reports.
    void processEnded();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace zelvane
