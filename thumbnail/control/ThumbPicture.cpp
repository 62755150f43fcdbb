/*
 * Wraps a QImage in a late-bound picture object for property reads, and takes the image out again
 * when a picture is assigned.
 */
#include "ThumbPicture.h"

namespace thumbctrl {
namespace {

constexpr int16_t kPictureNone = 0;
constexpr int16_t kPictureBitmap = 1;

constexpr com::Member<CThumbPicture> kPictureMembers[] = {
    {3, "Type", com::kPropertyGet, com::ValueType::Int16, {},
     [](CThumbPicture& p, std::span<com::Variant>, com::Variant& r) {
       // A null image reports type 0, and its width and height read as 0.
       r = com::Variant::Int16(p.Bitmap().isNull() ? kPictureNone : kPictureBitmap);
     }},
    {4, "Width", com::kPropertyGet, com::ValueType::Int32, {},
     [](CThumbPicture& p, std::span<com::Variant>, com::Variant& r) { r = com::Variant::Long(p.Bitmap().width()); }},
    {5, "Height", com::kPropertyGet, com::ValueType::Int32, {},
     [](CThumbPicture& p, std::span<com::Variant>, com::Variant& r) { r = com::Variant::Long(p.Bitmap().height()); }},
};

}  // namespace

std::span<const com::Member<CThumbPicture>> CThumbPicture::Members() { return kPictureMembers; }

com::Ref<com::IDispatch> NewPicture(const QImage& image) {
  return com::Ref<com::IDispatch>(new CThumbPicture(image));
}

// Returns a QImage by value; Qt shares the pixels by reference count, so the result outlives the
// picture object.
QImage BitmapOf(const com::Ref<com::IDispatch>& picture) {
  if (!picture) return {};
  // Asking for the interface, not casting, is what lets a foreign object be refused.
  com::Ref<IThumbPicture> p = com::QueryAs<IThumbPicture>(picture.get());
  if (!p) rt::Raise(rt::kInvalidPropertyValue);
  return p->Bitmap();
}

}  // namespace thumbctrl
