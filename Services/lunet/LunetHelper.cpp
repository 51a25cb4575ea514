#include "LunetHelper.h"

#include "ondrel/FontResource.h"
#include "ondrel/GLESText.h"

#include "platform/TextDraw.h"

namespace Parvel::Services::Lunet {

namespace {

// The rectangle DT_CALCRECT | DT_WORDBREAK gives for the string in the node's font from (0, 0), wrapped at the
// integer part of the node's width.
platform::Rect Measure(ondrel::GLESText& text, const Bstrlib::BString& s) {
    ondrel::FontResource font;
    font.Load(text.GetFontPath(), text.GetFontName(), text.GetFontSize(), text.GetBold(), text.GetItalic(),
              text.GetUnderline(), text.GetStrikeout());
    const platform::Rect bounds{0, 0, text.GetSize().width.ToInt(), 0};
    return platform::MeasureText(font, Bstrlib::View(s), bounds, platform::DT_CALCRECT | platform::DT_WORDBREAK);
}

}  // namespace

int LunetHelper::GetStringWidth(ondrel::GLESText* text, const Bstrlib::BString& s) {
    return text != nullptr ? Measure(*text, s).right : 0;
}

int LunetHelper::GetStringHeight(ondrel::GLESText* text, const Bstrlib::BString& s) {
    return text != nullptr ? Measure(*text, s).bottom : 0;
}

}  // namespace Parvel::Services::Lunet
