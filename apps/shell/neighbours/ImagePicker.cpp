/*
 * Wraps the platform's picture list as an editor's picker page and forwards a chosen, non-null
 * picture to the delegate.
 */
#include "apps/shell/neighbours/ImagePicker.h"

pf::Ref<ImagePicker> ImagePicker::create()
{
    pf::Ref<ImagePicker> picker = pf::make<ImagePicker>();
    picker->m_list = pf::make<pf::ImagePickerController>();
    // Weak, because the picker owns the list and a strong reference back would keep both alive.
    picker->m_list->setDelegate(pf::Weak<pf::ImagePickerControllerDelegate>(picker));
    return picker;
}

pf::Ref<pf::ViewController> ImagePicker::controller()
{
    return m_list;
}

void ImagePicker::imagePickerControllerDidFinishPickingImage(pf::ImagePickerController&, const pf::ImageRef& image)
{
    pf::Ref<ZVImagePickerDelegate> d = m_delegate.lock();
    if (d && image)
        d->imagePickerDidFinishPickingImage(*this, image);
}
