#pragma once
// The picker of pictures the shell hands an editor that asks for one: the
// photo library's list of pictures (the platform's picker over the
// pictures folder) as the page an editor shows, and the editor as its
// delegate, told of the chosen picture.
#include "platform/controllers/PfImagePickerController.h"
#include "platform/runtime/PfObject.h"
#include "platform/ui/PfImage.h"

class ZVImagePickerProtocol;

// What a picker tells its delegate; every method is optional.
class ZVImagePickerDelegate
{
public:
    virtual ~ZVImagePickerDelegate() = default;
    virtual bool responds(const char* selector) const
    {
        (void)selector;
        return false;
    }
    virtual void imagePickerDidFinishPickingImage(ZVImagePickerProtocol& picker, const pf::ImageRef& image)
    {
        (void)picker, (void)image;
    }
    virtual void imagePickerDidCancelPicking(ZVImagePickerProtocol& picker) { (void)picker; }
};

// A picker: the view controller of its page and its delegate.
class ZVImagePickerProtocol
{
public:
    virtual ~ZVImagePickerProtocol() = default;
    virtual pf::Ref<pf::ViewController> controller() = 0;
    virtual void setDelegate(const pf::Weak<ZVImagePickerDelegate>& delegate) = 0;
};

class ImagePicker : public pf::Object, public ZVImagePickerProtocol, public pf::ImagePickerControllerDelegate
{
public:
    // A new picker over the photo library's list.
    static pf::Ref<ImagePicker> create();

    pf::Ref<pf::ViewController> controller() override;
    void setDelegate(const pf::Weak<ZVImagePickerDelegate>& delegate) override { m_delegate = delegate; }
    pf::ImagePickerController& photoList() { return *m_list; }

    void imagePickerControllerDidFinishPickingImage(pf::ImagePickerController& list,
                                                    const pf::ImageRef& image) override;

private:
    pf::Ref<pf::ImagePickerController> m_list;
    pf::Weak<ZVImagePickerDelegate> m_delegate;
};
