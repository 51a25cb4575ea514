#pragma once
// Where a picture thumbnail comes from and how large it is: the picture, upright, is cut to the nearest of the
// four standard aspect ratios (44/15, 4/3, 3/4 and 20/33, compared in single precision), keeping the centre,
// and the cut is stretched to 256 x 128 (ratio 2 or more), 128 x 256 (ratio 0.5 or less) or 256 x 256.

namespace Parvel::Services::CameraAlbum {

struct ThumbnailPlan {
    // The cut, in the upright picture, counted from its top-left corner.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int outputWidth = 0;
    int outputHeight = 0;
    bool cutFailed = false;  // the cut would leave nothing, so the whole picture is used
};

// The plan for an upright picture of positive sides.
ThumbnailPlan PlanPictureThumbnail(int width, int height);

}  // namespace Parvel::Services::CameraAlbum
