#include "ThumbnailPlan.h"

namespace Parvel::Services::CameraAlbum {
namespace {

// The standard ratios in single precision, as the cut lengths are computed.
constexpr float kPanorama = 44.0f / 15.0f;
constexpr float kLandscape = 4.0f / 3.0f;
constexpr float kPortrait = 3.0f / 4.0f;
constexpr float kTall = 20.0f / 33.0f;

constexpr int kLongSide = 256;
constexpr int kShortSide = 128;

// Truncates a single-precision length. volatile keeps the product in single precision on every compiler.
int Truncated(float length) {
    const volatile float stored = length;
    return static_cast<int>(stored);
}

}  // namespace

ThumbnailPlan PlanPictureThumbnail(int width, int height) {
    ThumbnailPlan plan;
    plan.width = width;
    plan.height = height;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float r = w / h;
    const bool standard = r == kPanorama || r == kLandscape || r == kPortrait || r == kTall;
    if (!standard) {
        if (r > kPanorama) {
            plan.width = Truncated(h * kPanorama);
        } else if (r > kLandscape) {
            plan.width = Truncated(h * kLandscape);
        } else if (r >= 1.0f) {
            plan.height = Truncated(w / kLandscape);
        } else if (r > kPortrait) {
            plan.width = Truncated(h * kPortrait);
        } else if (r > kTall) {
            plan.height = Truncated(w / kPortrait);
        } else {
            plan.height = Truncated(w / kTall);
        }
    }
    // A picture a pixel or so wide may round its cut to nothing: that cut fails and the whole picture is used.
    if (plan.width < 1 || plan.height < 1) {
        plan.cutFailed = true;
        plan.width = width;
        plan.height = height;
    }
    plan.left = (width - plan.width) / 2;
    plan.top = (height - plan.height) / 2;
    plan.outputWidth = r <= 0.5f ? kShortSide : kLongSide;
    plan.outputHeight = r >= 2.0f ? kShortSide : kLongSide;
    return plan;
}

}  // namespace Parvel::Services::CameraAlbum
