/*
 * Draws a string as a quad whose texture holds only the text's coverage; the colour is applied
 * when the quad is drawn. The font, format and size handlers just raise flags: fontDirty_ for a
 * new font, needsRender_ for new pixels and changed_ for a new box. Update acts on them through
 * RenderText, which fills the texture, the vertices and the texture coordinates. Render only reads
 * these, so a new string shows after the next Update.
 */
#include "ondrel/GLESText.h"

#include "render/DrawState.h"

#include "ondrel/Locale.h"
#include "ondrel/Movie.h"
#include "ondrel/NameHash.h"
#include "ondrel/RenderContext.h"
#include "platform/TextDraw.h"

#include <GLES/gl.h>

namespace ondrel {

namespace {

constexpr GLfixed kOne = 0x10000;

}  // namespace

void* GLESText::s_pvSwigType = nullptr;

const OptionTable& GLESText::HorizontalAlignmentOptions() {
    // The numbers are the draw flags themselves, as in the two tables below, so DrawFormat can OR
    // the chosen values together without translating them.
    static const OptionTable options{{u"Left", static_cast<std::int32_t>(platform::DT_LEFT)},
                                                  {u"Center", static_cast<std::int32_t>(platform::DT_CENTER)},
                                                  {u"Right", static_cast<std::int32_t>(platform::DT_RIGHT)}};
    return options;
}

const OptionTable& GLESText::VerticalAlignmentOptions() {
    static const OptionTable options{{u"Top", static_cast<std::int32_t>(platform::DT_TOP)},
                                                  {u"Center", static_cast<std::int32_t>(platform::DT_VCENTER)},
                                                  {u"Bottom", static_cast<std::int32_t>(platform::DT_BOTTOM)}};
    return options;
}

const OptionTable& GLESText::TrimmingOptions() {
    static const OptionTable options{
        {u"Clip", 0},
        {u"End Ellipsis", static_cast<std::int32_t>(platform::DT_END_ELLIPSIS)},
        {u"Word Ellipsis", static_cast<std::int32_t>(platform::DT_WORD_ELLIPSIS)}};
    return options;
}

GLESText::ColdPart::ColdPart()
    : string(Bstrlib::BString(u"Text")),
      fontSize(tarnwell::fixed::FromInt(12)),
      horizontalAlignment(0, HorizontalAlignmentOptions()),
      verticalAlignment(0, VerticalAlignmentOptions()),
      trimming(static_cast<std::int32_t>(platform::DT_END_ELLIPSIS), TrimmingOptions()),
      size(SizePair{tarnwell::fixed::FromInt(200), tarnwell::fixed::FromInt(50)}),
      color(Color(255, 255, 255, 255)) {}

GLESText::GLESText() : textCold_(MakePooled<ColdPart>()) {
    textCold_->string.SetAnimatable(true);
    textCold_->color.SetAnimatable(true);
    PropertyList* properties = GetPropertyList();
    // The list receives the addresses of properties inside textCold_, so that block has to stay in
    // place while the list is in use. Each key is the hash of the name, so changing a name changes
    // the key.
    properties->Add(NameHash(u"String"), &textCold_->string);
    properties->Add(NameHash(u"Font Path"), &textCold_->fontPath);
    properties->Add(NameHash(u"Font Name"), &textCold_->fontName);
    properties->Add(NameHash(u"Font Size"), &textCold_->fontSize);
    properties->Add(NameHash(u"Bold"), &textCold_->bold);
    properties->Add(NameHash(u"Italic"), &textCold_->italic);
    properties->Add(NameHash(u"Underline"), &textCold_->underline);
    properties->Add(NameHash(u"Strikeout"), &textCold_->strikeout);
    properties->Add(NameHash(u"Cache"), &textCold_->cache);
    properties->Add(NameHash(u"Horizontal Alignment"), &textCold_->horizontalAlignment);
    properties->Add(NameHash(u"Vertical Alignment"), &textCold_->verticalAlignment);
    properties->Add(NameHash(u"Trimming"), &textCold_->trimming);
    properties->Add(NameHash(u"Multiline"), &textCold_->multiline);
    properties->Add(NameHash(u"Size"), &textCold_->size);
    properties->Add(NameHash(u"Color"), &textCold_->color);
    types_.AddType(u"GLESText");
    typeName_ = u"GLESText";
}

GLESText::~GLESText() {
    if (IsLoaded()) {
        // Inside a destructor a virtual call would not reach a derived class's override, so a
        // derived class has to undo its own loading before this runs.
        GLESText::OnUnload();
        SetLoaded(false);
    }
}

const char16_t* GLESText::GetType() { return u"GLESText"; }

void GLESText::ConnectHandlers(bool connect) {
    // One list serves both directions, so whatever OnLoad connects OnUnload also disconnects. A
    // property left out, such as cache, is simply read at the next rendering.
    const auto hook = [this, connect](auto& property, auto handler) {
        if (connect) {
            property.OnValueChanged.Connect(this, handler);
        } else {
            property.OnValueChanged.Disconnect(this, handler);
        }
    };
    hook(textCold_->fontPath, &GLESText::OnFontPathChanged);
    hook(textCold_->fontSize, &GLESText::OnFontSizeChanged);
    hook(textCold_->string, &GLESText::OnStringChanged);
    hook(textCold_->horizontalAlignment, &GLESText::OnFormatIntChanged);
    hook(textCold_->verticalAlignment, &GLESText::OnFormatIntChanged);
    hook(textCold_->trimming, &GLESText::OnFormatIntChanged);
    hook(textCold_->multiline, &GLESText::OnFormatBoolChanged);
    hook(textCold_->size, &GLESText::OnSizeChanged);
    hook(textCold_->color, &GLESText::OnColorChanged);
    for (BoolProperty* style : {&textCold_->bold, &textCold_->italic, &textCold_->underline, &textCold_->strikeout}) {
        hook(*style, &GLESText::OnFontStyleChanged);
    }
}

void GLESText::OnLoad() {
    Node::OnLoad();
    ConnectHandlers(true);
    // The handlers hear only of later changes, so the current string and colour are taken over by
    // hand here.
    stringEmpty_ = textCold_->string.Get().length() == 0;
    OnColorChanged(textCold_->color.Get());
    // Sends the next Update of a shown text down the path that renders from scratch.
    changed_ = true;
    fontDirty_ = true;
}

void GLESText::OnUnload() {
    ConnectHandlers(false);
    // With no remembered answer, Render asks the string itself whether it is empty.
    stringEmpty_.reset();
    font_.reset();
    DeleteTexture();
    textureWidth_ = 0;
    textureHeight_ = 0;
    Node::OnUnload();
}

void GLESText::MarkFontDirty() { fontDirty_ = true; }
void GLESText::OnFontPathChanged(const Bstrlib::BString& /*value*/) { MarkFontDirty(); }
void GLESText::OnFontSizeChanged(const tarnwell::fixed& /*value*/) { MarkFontDirty(); }
void GLESText::OnFontStyleChanged(const bool& /*value*/) { MarkFontDirty(); }

void GLESText::OnStringChanged(const Bstrlib::BString& value) {
    stringEmpty_ = value.length() == 0;
    // Setting the same string again costs no new rendering.
    if (value != lastString_) {
        needsRender_ = true;
        lastString_ = value;
    }
}

void GLESText::OnFormatIntChanged(const std::int32_t& /*value*/) { needsRender_ = true; }
void GLESText::OnFormatBoolChanged(const bool& /*value*/) { needsRender_ = true; }
// A new box may need a texture of other dimensions, so Update drops the old one and sets
// needsRender_ itself.
void GLESText::OnSizeChanged(const SizePair& /*value*/) { changed_ = true; }

void GLESText::OnColorChanged(const Color& value) {
    // The texture holds no colour, so an animated colour needs neither a new rendering nor a new
    // upload.
    colour_[0] = render::ColorComponent(value.r);
    colour_[1] = render::ColorComponent(value.g);
    colour_[2] = render::ColorComponent(value.b);
}

void GLESText::Update(UpdateContext& uc) {
    Node::Update(uc);
    if (IsLoaded() && GetEffectiveVisible() && GetRenderOpacity() != 0) {
        // With a texture in hand and the box unchanged, RenderText returns early unless a handler
        // asked for new pixels.
        if (!changed_ && texture_ != 0) {
            RenderText();
            return;
        }
        DeleteTexture();
        // Forced because the last rendering cleared the flag: a texture given up while the text
        // was hidden would otherwise not come back.
        needsRender_ = true;
        changed_ = false;
        RenderText();
        return;
    }
    // A text that is not shown holds no texture memory, and is drawn again when it shows.
    DeleteTexture();
}

// Zero in texture_ means that there is none, so repeated calls do nothing. The GL context has to
// be current on the calling thread.
void GLESText::DeleteTexture() {
    if (texture_ != 0) {
        const GLuint name = texture_;
        glDeleteTextures(1, &name);
        texture_ = 0;
    }
}

const Locale* GLESText::GetTextLocale() {
    Movie* movie = GetMovie();
    return movie != nullptr ? movie->GetLocale() : nullptr;
}

void GLESText::Render(RenderContext* context) {
    const bool empty = stringEmpty_.has_value() ? *stringEmpty_ : textCold_->string.Get().length() == 0;
    if (!GetEffectiveVisible() || GetRenderOpacity() == 0 || empty) {
        return;
    }
    GLState untracked;
    GLState& gl = render::StateOf(context, untracked);
    render::LoadModelView(GetWorldTransform());
    glVertexPointer(3, GL_FIXED, 0, vertices_);
    gl.SetVertexArray(true);
    // With the colour array off, the glColor4x calls below set the colour of the whole quad.
    gl.SetColorArray(false);
    gl.SetDepthTest(0);
    // A sprite drawn before may cull faces or leave further texture units on: the text relies on neither.
    gl.SetCullFace(0);
    gl.DisableUnitsFrom(1);
    if (texture_ == 0) {
        return;
    }
    gl.SetTexEnv(0, GLState::TexEnv::Mode, GL_MODULATE);
    gl.EnableTexture(0, texture_, &texCoords_[0][0]);

    const GLfixed opacity = GetRenderOpacity();
    // Two passes give background * (1 - coverage * opacity) + colour * coverage * opacity. For red
    // at full coverage and half opacity over a grey of 0.8, the first pass leaves 0.4 in each
    // channel and the second adds 0.5 to red, giving 0.9, 0.4, 0.4. Black skips the second pass,
    // which would add nothing. White skips the first: where opaque text covers fully, the sum is
    // clamped to white anyway.
    const bool black = colour_[0] == 0 && colour_[1] == 0 && colour_[2] == 0;
    const bool white = colour_[0] == 65535 && colour_[1] == 65535 && colour_[2] == 65535;
    if (!white) {
        // Darkens the background by the coverage times the opacity.
        glColor4x(opacity, opacity, opacity, kOne);
        gl.SetBlend(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    if (!black) {
        // Adds the colour times the coverage times the opacity.
        glColor4x(colour_[0], colour_[1], colour_[2], opacity);
        gl.SetBlend(GL_SRC_ALPHA, GL_ONE);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
}

void GLESText::GetBounds(RectF& bounds) {
    const SizePair& size = textCold_->size.Get();
    // The box hangs down from the origin with y pointing up, hence the negated height: 200 by 50
    // gives 200 and -50.
    bounds = RectF{tarnwell::fixed(), tarnwell::fixed(), size.width, -size.height};
}

void GLESText::GetBounds(Vector3 (&corners)[4]) {
    // These are the corners RenderText last laid out, without the world transform, so a new size
    // shows here only after the next rendering.
    for (int i = 0; i < 4; ++i) {
        corners[i] = Vector3(tarnwell::fixed::FromRaw(vertices_[i][0]), tarnwell::fixed::FromRaw(vertices_[i][1]),
                             tarnwell::fixed::FromRaw(vertices_[i][2]));
    }
}

tarnwell::SwigScriptObject GLESText::CreateScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

}  // namespace ondrel
