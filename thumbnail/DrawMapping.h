#pragma once
// How a design of DesignWidth x DesignHeight units is mapped into a rectangle
// of pixels in the three drawing modes: 0 a world transform that fits the
// design, 2 the printer mapping, anything else the control's normal mode.
// Modes other than 0 use an isotropic mapping (a window of design units onto a
// viewport of pixels with equal scales), which shrinks the viewport along the
// axis that would otherwise stretch.
#include <cstdint>

#include "ThumbCanvas.h"

namespace thumb {

struct MappingRequest {
  int32_t width = 0;   // of the rectangle, in pixels
  int32_t height = 0;
  int32_t designWidth = 0;
  int32_t designHeight = 0;
  int16_t drawMode = 1;
  int32_t borderSize = 0;  // pixels; may be set to 0 when it leaves no room
  int32_t pixelOffsetX = 0;
  int32_t pixelOffsetY = 0;
  double printerRatioX = 1.0;
  double printerRatioY = 1.0;
};

// Window origin and extent in design units, viewport extent in pixels, as set
// before the isotropic shrink.
struct IsotropicMapping {
  int32_t windowOriginX = 0, windowOriginY = 0;
  int32_t windowExtentX = 1, windowExtentY = 1;
  int32_t viewportExtentX = 1, viewportExtentY = 1;
};

// For modes other than 0; sets request.borderSize to 0 when the margin leaves
// one pixel or less. Width and height must be positive.
IsotropicMapping ComputeIsotropicMapping(MappingRequest& request);
// The pixel mapping of an isotropic window and viewport (viewport origin 0).
ThumbMapping ApplyIsotropic(const IsotropicMapping& mapping);
// Mode 0: pixel = s * unit + half the free area, in single precision.
ThumbMapping ComputeWorldMapping(const MappingRequest& request);
// The mapping for the request's mode.
ThumbMapping ComputeMapping(MappingRequest& request);

}  // namespace thumb
