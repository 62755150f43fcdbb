#pragma once
// The picture objects of the Picture and Image properties: a bitmap behind a
// late-bound face with its type and size.
#include <QImage>
#include <span>

#include "HoopthumbIds.h"
#include "MemberTable.h"

namespace thumbctrl {

class IThumbPicture : public com::IDispatch {
 public:
  static constexpr com::Guid kIid = kIidThumbPicture;
  virtual const QImage& Bitmap() const = 0;
};

class CThumbPicture final : public com::DispatchObject<CThumbPicture, IThumbPicture> {
 public:
  static constexpr const char* kProgId = "VorlaThumbnail.Picture";
  static std::span<const com::Member<CThumbPicture>> Members();
  explicit CThumbPicture(QImage image) : image_(std::move(image)) {}
  const QImage& Bitmap() const override { return image_; }

 private:
  QImage image_;
};

// A picture object holding `image` (an empty one for an empty image).
com::Ref<com::IDispatch> NewPicture(const QImage& image);
// The bitmap of a picture object; an empty object gives an empty image, and
// anything that is not a picture raises 380 (invalid property value).
QImage BitmapOf(const com::Ref<com::IDispatch>& picture);

}  // namespace thumbctrl
