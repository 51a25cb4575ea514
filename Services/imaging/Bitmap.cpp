/*
 * Asks FreeImage for the held bitmap's sides, and reports 0 when no bitmap is held.
 */
#include "Bitmap.h"

#include <FreeImage.h>

namespace Imaging {

unsigned Bitmap::GetWidth() const { return m_Bitmap ? FreeImage_GetWidth(m_Bitmap.get()) : 0; }

unsigned Bitmap::GetHeight() const { return m_Bitmap ? FreeImage_GetHeight(m_Bitmap.get()) : 0; }

}  // namespace Imaging
