#pragma once
// The steps after FreeImage decoded an admitted picture that make it the picture the file shows (see the
// kinds of Finish in Admission.h). Each takes the decoded bitmap and gives the finished one, or null when
// the bitmap is not what the admission expected.

#include "image/guard/Admission.h"
#include "ondrel/Image.h"

namespace ondrel::image {

Image::BitmapPtr FinishPicture(Image::BitmapPtr decoded, const Finish& finish);

}  // namespace ondrel::image
