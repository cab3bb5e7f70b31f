#include "platform/controllers/PfImagePickerController.h"

#include "platform/controls/PfAlertView.h"
#include "platform/controls/PfImageView.h"
#include "platform/controls/PfLabel.h"
#include "platform/foundation/Utf.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/photos/PfPhotoLibrary.h"
#include "platform/ui/PfColor.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace pf {

namespace {

bool isPhotoName(const std::string& name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return false;
    std::string ext = name.substr(dot + 1);
    for (char& ch : ext)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return ext == "png" || ext == "jpg" || ext == "jpeg";
}

} // namespace

ImagePickerController::ImagePickerController() : TableViewController(TableView::Style::Plain)
{
    setTitle(u"Photos");
}

std::string ImagePickerController::photosFolder()
{
    return PhotoLibrary::rootFolder();
}

std::vector<std::string> ImagePickerController::photoFiles(const std::string& folder)
{
    std::vector<std::string> out;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec)
        return out;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec))
    {
        if (ec)
            break;
        const std::string name = it->path().filename().string();
        // Only plain files (links to them too) of the folder itself.
        if (name.empty() || name[0] == '.' || !isPhotoName(name) || !it->is_regular_file(ec))
            continue;
        out.push_back(it->path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

ImageRef ImagePickerController::pictureAtPath(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0 || uint64_t(size) > kMaxFileBytes)
        return nullptr;
    in.seekg(0);
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return nullptr;
    // The decoder refuses a picture too large on a side from its header.
    return Image::withBitmap(pg::Image::fromData(bytes.data(), bytes.size()));
}

void ImagePickerController::loadView()
{
    TableViewController::loadView();
    tableView().setRowHeight(kRowHeight);
    reloadPhotos();
}

void ImagePickerController::viewWillAppear(bool animated)
{
    TableViewController::viewWillAppear(animated);
    reloadPhotos();
}

void ImagePickerController::reloadPhotos()
{
    m_photos = photoFiles(photosFolder());
    m_thumbnails.assign(m_photos.size(), nullptr);
    m_thumbnailTried.assign(m_photos.size(), false);
    if (isViewLoaded())
        tableView().reloadData();
}

ImageRef ImagePickerController::thumbnailAt(size_t index)
{
    if (index >= m_photos.size())
        return nullptr;
    if (m_thumbnailTried[index])
        return m_thumbnails[index];
    m_thumbnailTried[index] = true;
    ImageRef picture = pictureAtPath(m_photos[index]);
    if (!picture)
        return nullptr;
    // The picture fitted into the square, keeping its proportions.
    const Size s = picture->size();
    if (s.w <= 0 || s.h <= 0)
        return nullptr;
    const double k = std::min(kThumbnailSide / s.w, kThumbnailSide / s.h);
    const pg::Rect r{(kThumbnailSide - s.w * k) / 2, (kThumbnailSide - s.h * k) / 2, s.w * k, s.h * k};
    if (!ImageContext::begin(Size{kThumbnailSide, kThumbnailSide}, false, 2))
        return nullptr;
    if (pg::Context* c = pg::currentContext())
        picture->drawInRect(*c, r);
    m_thumbnails[index] = ImageContext::imageFromCurrentContext();
    ImageContext::end();
    return m_thumbnails[index];
}

int ImagePickerController::tableViewNumberOfRowsInSection(TableView&, int)
{
    return int(m_photos.size());
}

Ref<TableViewCell> ImagePickerController::tableViewCellForRowAtIndexPath(TableView& t, const IndexPath& p)
{
    Ref<TableViewCell> cell = t.dequeueReusableCellWithIdentifier("photo");
    if (!cell)
        cell = TableViewCell::create(TableViewCell::Style::Default, "photo");
    const size_t index = size_t(p.row);
    if (index < m_photos.size())
    {
        const std::string name = std::filesystem::path(m_photos[index]).filename().string();
        std::u16string text;
        if (!zvplatform::utf::Utf8ToUtf16(name.data(), name.size(), text))
            text = u"?";
        cell->textLabel().setText(text);
        cell->imageView().setImage(thumbnailAt(index));
    }
    return cell;
}

double ImagePickerController::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath&)
{
    return kRowHeight;
}

void ImagePickerController::tableViewDidSelectRowAtIndexPath(TableView& t, const IndexPath& p)
{
    t.deselectRowAtIndexPath(p, false);
    pickPhotoAtIndex(size_t(p.row));
}

void ImagePickerController::pickPhotoAtIndex(size_t index)
{
    if (index >= m_photos.size())
        return;
    ImageRef picture = pictureAtPath(m_photos[index]);
    if (!picture)
    {
        auto alert = make<AlertView>(u"Photos", u"The picture cannot be read.", Weak<AlertViewDelegate>(), u"OK",
                                     std::vector<std::u16string>{});
        alert->show();
        return;
    }
    Ref<ImagePickerControllerDelegate> d = m_delegate.lock();
    if (d)
        d->imagePickerControllerDidFinishPickingImage(*this, picture);
}

} // namespace pf
