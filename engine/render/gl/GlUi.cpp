// The UI half of GlRenderer: canvases by sort order, their images, labels and camera views,
// masks as scissor rectangles, then the overlay.

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/CameraView.h"
#include "engine/render/FontFiles.h"
#include "engine/render/Overlay.h"
#include "engine/render/gl/GlDriverClock.h"
#include "engine/render/gl/GlRendererParts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/SelectableLook.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTransition.h"

namespace engine {
namespace {

// Draws canvases and the overlay as batches of tinted, textured triangles. DrawCanvases sets the
// GL state and walks the roots depth first; DrawUiTree works out an object's frame, tint and clip,
// and its visible graphics become vertices in uiPending_. The queued vertices share one texture
// and one clip, so FlushUi must run before uiPendingTexture_ or uiClip_ changes, and again at the
// end of a pass. Labels come from TextCache, which keeps a texture for each combination of text
// and rendering settings and thins out the idle ones in EndFrame.
constexpr int kTextKeepFrames = 120;

// Rects that do not meet give a width or height of 0, not a negative one: x spans 0..100 and
// 150..200 give x0 = 150, x1 = 100 and width 0. Cutting an empty clip again leaves it empty, so
// nothing under such a mask is drawn.
UiRect Intersect(const UiRect& a, const UiRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Compares floats exactly, which suits clips that are copied down the tree unchanged. Two that
// differ only by rounding cost an extra flush, not a wrong picture.
bool SameRect(const UiRect& a, const UiRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

UiRect ScreenRect() {
    const Vec2 screen = Canvas::ScreenSize();
    return {0, 0, screen.x, screen.y};
}

// Canvas units with the origin at the bottom left and y pointing up, which is why image quads
// below take v = 1 at their lower edge.
Mat4 CanvasProjection() {
    const Vec2 screen = Canvas::ScreenSize();
    return glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1.0f, 1.0f);
}

Color Tinted(Color c, Color tint) {
    return {std::clamp(c.r * tint.r, 0.0f, 1.0f), std::clamp(c.g * tint.g, 0.0f, 1.0f),
            std::clamp(c.b * tint.b, 0.0f, 1.0f), std::clamp(c.a * tint.a, 0.0f, 1.0f)};
}

// Scales a frame, and so everything drawn under it, about the middle of its rect.
void ScaleAboutCentre(UiFrame& frame, float factor) {
    if (factor == 1) return;
    Vec2 before = frame.Rect().Center();
    frame.scale *= factor;
    // The new scale may have moved the middle of the rect, so the pivot is shifted back by that
    // drift: a middle that went from 50 to 60 moves the pivot by -10.
    frame.pivotPoint += before - frame.Rect().Center();
}

// Where a radial fill sweeps from: the centre (in 0..1 of the rect) and the start angle.
void RadialStart(FillMethod method, int origin, Vec2& center, float& startDegrees, float& sweepDegrees) {
    // Wraps any origin into 0..3, negative ones too, so the table lookups stay in range: -1 % 4 is
    // -1, plus 4 is 3.
    origin = ((origin % 4) + 4) % 4;
    if (method == FillMethod::Radial360) {
        static const float starts[4] = {-90, 0, 90, 180};
        center = {0.5f, 0.5f};
        startDegrees = starts[origin];
        sweepDegrees = 360;
    } else if (method == FillMethod::Radial180) {
        // The sweep runs clockwise, towards smaller angles. Origin 0 stands at the middle of the
        // bottom edge and goes from 180 (left) over the top to 0 (right).
        static const Vec2 centers[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float starts[4] = {180, 90, 0, -90};
        center = centers[origin];
        startDegrees = starts[origin];
        sweepDegrees = 180;
    } else {
        // Quarter fills stand in a corner. Origin 0 is the bottom left one, sweeping from 90 (up)
        // to 0 (right); the other three go round the corners clockwise.
        static const Vec2 centers[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static const float starts[4] = {90, 0, -90, 180};
        center = centers[origin];
        startDegrees = starts[origin];
        sweepDegrees = 90;
    }
}

// Returns where a ray from `c` at `degrees` leaves the unit square.
Vec2 EdgePoint(Vec2 c, float degrees) {
    float a = glm::radians(degrees);
    Vec2 d{std::cos(a), std::sin(a)};
    float t = 1e9f;
    for (int axis = 0; axis < 2; ++axis) {
        // An axis the ray hardly moves along must not decide the exit. From c = (0, 0) at 90
        // degrees the float cosine is about -4e-8, and without this test x would give a hit at
        // distance 0 and collapse the point onto the centre.
        if (std::abs(d[axis]) < 1e-6f) continue;
        float edge = d[axis] > 0 ? 1.0f : 0.0f;
        // Distance along the ray to the side it heads for on this axis; the nearer of the two is
        // where it leaves. From (0.5, 0.5) at 45 degrees both are about 0.707, which gives the
        // corner (1, 1).
        float hit = (edge - c[axis]) / d[axis];
        if (hit >= 0) t = std::min(t, hit);
    }
    if (t > 1e8f) t = 0;
    return glm::clamp(c + d * t, Vec2{0, 0}, Vec2{1, 1});
}

}  // namespace

TextCache::TextCache() {
    ready_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ready_) Log::Error(std::string("text cannot be drawn: ") + TTF_GetError());
}

TextCache::~TextCache() {
    // Deleting the textures needs the GL context to be still current, so the cache has to go
    // before the context does.
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture);
    for (auto& [key, font] : fonts_) {
        // Fonts that failed to open are stored as null, and the open ones must be closed before
        // TTF_Quit.
        if (font) TTF_CloseFont(font);
    }
    if (ready_) TTF_Quit();
}

TTF_Font* TextCache::Font(const std::string& family, int pixelSize) {
    auto key = std::make_pair(family, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::string file = FontFiles::Resolve(family);
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) Log::Error("cannot open the font " + file + ": " + TTF_GetError());
    // A failed open is stored as well, so a missing font is logged once for each family and size
    // and is not tried again for each label and frame.
    fonts_[key] = font;
    return font;
}

// Returns the label's texture and size, rendering it on first use, or null when there is nothing
// to draw or a step fails. The pointer leads into entries_ and holds until EndFrame drops the
// label, so callers should use it at once and not keep it.
const TextCache::Entry* TextCache::Get(const std::string& text, const std::string& font, int pixelSize,
                                       int wrapWidth, int align) {
    if (!ready_ || text.empty() || pixelSize <= 0) return nullptr;
    // Capped before the lookup, so that sizes 600 and 900 share the entry for 512. The caller
    // sizes its quad from the entry, so such text comes out smaller than asked for.
    pixelSize = std::min(pixelSize, 512);
    // Looked up without copying the texts, so drawing a known label allocates nothing.
    if (auto it = entries_.find(std::forward_as_tuple(text, font, pixelSize, wrapWidth, align)); it != entries_.end()) {
        it->second.lastFrame = frame_;
        return &it->second;
    }
    TTF_Font* f = Font(font, pixelSize);
    if (!f) return nullptr;
    // The alignment is a setting of the font object, which labels share, so it has to be set again
    // before each rendering.
    TTF_SetFontWrappedAlign(f, align == 1 ? TTF_WRAPPED_ALIGN_CENTER : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                                                  : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (!drawn) return nullptr;
    // In this format the alpha is the top byte of each 32-bit pixel, which the shift by 24 below
    // relies on: 0x80FFFFFF gives 0x80.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(drawn);
    if (!argb) return nullptr;
    // The label is white; only its coverage is kept, one byte a pixel, and the texture reads
    // back as white with that alpha.
    coverage_.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
    for (int y = 0; y < argb->h; ++y) {
        // Rows are found through the pitch, since a surface may pad them beyond width times 4
        // bytes.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            coverage_[static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->w) + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(row[x] >> 24);
        }
    }
    Entry entry;
    entry.width = argb->w;
    entry.height = argb->h;
    entry.lastFrame = frame_;
    entry.bytes = coverage_.size();
    SDL_FreeSurface(argb);
    glGenTextures(1, &entry.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    // The coverage rows are packed without padding. With the usual alignment of 4, a label 5
    // pixels wide would be read as 8 bytes a row, which skews the picture and runs past the end of
    // the buffer.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    {
        GlDriverClock::Scope driver;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, entry.width, entry.height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage_.data());
    }
    // Back to GL's default, which other uploads may count on.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    SampleLinearClamped();
    return &(entries_[std::make_tuple(text, font, pixelSize, wrapWidth, align)] = entry);
}

// Closes the label frame. Labels that Get returned since the last call carry the current number
// and are kept whatever the limits; the others must pass first an age test, then a count and a
// size test.
void TextCache::EndFrame() {
    const long current = frame_++;
    // A label not drawn this frame is kept a while for when it comes back (a panel shown again,
    // a counter back at a value), but only the few drawn last: a text that changes every frame
    // (typed out letter by letter, a running clock) would otherwise keep a picture of each state.
    idle_.clear();
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastFrame == current) {
            ++it;
        } else if (frame_ - it->second.lastFrame > kTextKeepFrames) {
            // A label last drawn in frame 100 goes at the end of frame 220, after 120 frames
            // unused: frame_ is then 221, and 221 - 100 exceeds kTextKeepFrames. Forget returns
            // the next iterator, so the loop must not step on as well.
            it = Forget(it);
        } else {
            idle_.push_back(it);
            ++it;
        }
    }
    // Most recently drawn first, so the limits below fall on the labels idle the longest.
    std::sort(idle_.begin(), idle_.end(), [](auto a, auto b) { return a->second.lastFrame > b->second.lastFrame; });
    std::size_t keptBytes = 0;
    for (std::size_t i = 0; i < idle_.size(); ++i) {
        // Bytes of forgotten labels stay in the sum, so once the size limit is passed, all older
        // labels go too, even small ones. Erasing one entry leaves the other stored iterators
        // valid.
        keptBytes += idle_[i]->second.bytes;
        if (static_cast<int>(i) >= GlRenderer::kIdleTextLabels || keptBytes > kIdleBytes) Forget(idle_[i]);
    }
    idle_.clear();
}

// The texture has to be deleted while the entry still holds its name; erasing alone would leak it
// on the GPU.
TextCache::Entries::iterator TextCache::Forget(Entries::iterator it) {
    glDeleteTextures(1, &it->second.texture);
    return entries_.erase(it);
}

int GlRenderer::textLabelCount() const { return text_->labelCount(); }

// Draws the queued triangles with the clip and texture they were queued under, which is why
// callers flush first and change uiClip_ or uiPendingTexture_ afterwards. It expects the colour
// program and blending to be set already. With an empty queue it leaves the scissor as it was.
void GlRenderer::FlushUi() {
    if (uiPending_.empty()) return;
    SetScissor(uiClip_, 0, 0);
    BindTexture(0, uiPendingTexture_);
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    // Nine floats a vertex: x, y, z, u, v, r, g, b, a. One quad is 54 floats, so 6 vertices and 2
    // triangles.
    auto count = static_cast<GLsizei>(uiPending_.size() / 9);
    {
        GlDriverClock::Scope driver;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiPending_.size() * sizeof(float)), uiPending_.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, count);
    }
    CountDraw(count / 3);
    uiPending_.clear();
}

// Draws a finished vertex list at once, in the same nine-float layout. It neither flushes the
// queue nor sets the scissor, so quads still queued would land on top of it unless FlushUi is
// called first.
void GlRenderer::UiTriangles(const std::vector<float>& vertices, unsigned texture) {
    if (vertices.empty()) return;
    BindTexture(0, texture);
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    auto count = static_cast<GLsizei>(vertices.size() / 9);
    {
        GlDriverClock::Scope driver;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, count);
    }
    CountDraw(count / 3);
}

void GlRenderer::SetScissor(const UiRect& clip, int, int) {
    if (SameRect(clip, ScreenRect())) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // Canvas units become pixels rounded outwards, so a clip edge inside a pixel keeps that pixel.
    // With 1.5 pixels a unit, a clip from 3 to 8 covers 4.5 to 12 and becomes 4 to 12.
    int x0 = static_cast<int>(std::floor(clip.x * canvasToPixels_.x));
    int y0 = static_cast<int>(std::floor(clip.y * canvasToPixels_.y));
    int x1 = static_cast<int>(std::ceil((clip.x + clip.width) * canvasToPixels_.x));
    int y1 = static_cast<int>(std::ceil((clip.y + clip.height) * canvasToPixels_.y));
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

// Queues two triangles, with uv0 at the lower left corner and uv1 at the upper right. A change of
// texture flushes what is queued; the clip is not looked at here, so the caller must have set
// uiClip_ beforehand.
void GlRenderer::UiQuad(const UiRect& r, Vec2 uv0, Vec2 uv1, Color c, unsigned texture) {
    if (texture != uiPendingTexture_) {
        FlushUi();
        uiPendingTexture_ = texture;
    }
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    uiPending_.insert(uiPending_.end(),
                      {x0, y0, 0, uv0.x, uv0.y, c.r, c.g, c.b, c.a, x1, y0, 0, uv1.x, uv0.y, c.r, c.g, c.b, c.a,
                       x1, y1, 0, uv1.x, uv1.y, c.r, c.g, c.b, c.a, x0, y0, 0, uv0.x, uv0.y, c.r, c.g, c.b, c.a,
                       x1, y1, 0, uv1.x, uv1.y, c.r, c.g, c.b, c.a, x0, y1, 0, uv0.x, uv1.y, c.r, c.g, c.b, c.a});
}

void GlRenderer::DrawCanvases(int width, int height) {
    // The canvases keep their own list, in drawing order: no walk over the scenes.
    const std::vector<Canvas*> roots = Canvas::RootCanvases();

    Program& p = programs_->color;
    UseProgram(p.id);
    Mat4 projection = CanvasProjection();
    glUniformMatrix4fv(p["uMatrix"], 1, GL_FALSE, glm::value_ptr(projection));
    glUniform1i(p["uTex"], 0);
    // Order alone decides what lies on top, so depth testing is off; culling is off so that the
    // winding of the triangles does not matter, fans included.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: drawing alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    uiPending_.clear();
    uiPendingTexture_ = whiteTexture_;
    uiTint_ = Color::White();
    const UiRect screen = ScreenRect();
    uiClip_ = screen;
    for (const Canvas* root : roots) {
        const GameObject& object = root->gameObject();
        DrawUiTree(object, RectTransform::ParentFrameOf(object), false, screen, width, height);
    }
    FlushUi();
    // Moves the label frame on once per call. A label looked up after this point counts as drawn
    // in the next frame.
    text_->EndFrame();
}

// Draws an object's own graphics, then its children over them. The clip is passed by value, so a
// mask narrows it for this object and its subtree but not for siblings; the tint lives in uiTint_
// and must be put back before returning.
void GlRenderer::DrawUiTree(const GameObject& object, const UiFrame& parentFrame, bool insideCanvas, UiRect clip,
                            int width, int height) {
    if (!object.activeInHierarchy()) return;
    UiFrame frame = RectTransform::StepFrame(parentFrame, object, insideCanvas);
    // States and entrances change only the drawing: hits keep the authored layout.
    const Color parentTint = uiTint_;
    if (const auto* transition = object.GetComponent<UiTransition>(); transition && transition->enabled()) {
        // The offset is in the parent's units, hence the parent's scale and not the object's own.
        frame.pivotPoint += transition->Offset() * parentFrame.scale;
        ScaleAboutCentre(frame, transition->Scale());
        uiTint_.a *= transition->Alpha();
    }
    if (const auto* control = object.GetComponent<Selectable>(); control && control->enabled()) {
        const auto* look = object.GetComponent<SelectableLook>();
        // A selectable without a SelectableLook is changed only if it is a Button; look may
        // therefore be null in the calls below.
        if (look || dynamic_cast<const Button*>(control)) {
            ScaleAboutCentre(frame, SelectableLook::ScaleOf(*control, look));
            uiTint_ = Tinted(uiTint_, SelectableLook::TintOf(*control, look));
        }
    }
    // Taken after the transition and the look have changed the frame, so a mask clips to the rect
    // as drawn. The clip is narrowed before the graphics, so the mask's own object is cut by it
    // too.
    UiRect rect = frame.Rect();
    auto* mask = object.GetComponent<RectMask2D>();
    if (mask && mask->enabled()) clip = Intersect(clip, rect);
    auto useClip = [&] {
        // Called only once a graphic is known to be visible, so masks and empty objects do not
        // split a batch by themselves. The flush comes first because FlushUi reads uiClip_.
        if (!SameRect(clip, uiClip_)) {
            FlushUi();
            uiClip_ = clip;
        }
    };
    if (clip.width > 0 && clip.height > 0) {
        for (const auto& component : object.components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (!graphic || !graphic->enabled()) continue;
            Color color = Tinted(graphic->EffectiveColor(), uiTint_);
            // Skipping here also spares the label lookup, so a fully faded label ages in the text
            // cache like a hidden one.
            if (color.a <= 0) continue;
            useClip();
            if (auto* image = dynamic_cast<Image*>(graphic)) {
                unsigned texture = image->sprite ? TextureForFile(image->sprite->path()) : whiteTexture_;
                UiRect r = rect;
                // Shrinks the rect to the sprite's proportions and centres it. A 64 by 64 sprite
                // in a 200 by 100 rect gives w = 100 and moves x by 50. The height tests guard the
                // two divisions.
                if (image->preserveAspect && image->sprite && image->sprite->height() > 0 && r.height > 0) {
                    float aspect = static_cast<float>(image->sprite->width()) / static_cast<float>(image->sprite->height());
                    if (r.width / r.height > aspect) {
                        float w = r.height * aspect;
                        r.x += (r.width - w) * 0.5f;
                        r.width = w;
                    } else {
                        float h = r.width / aspect;
                        r.y += (r.height - h) * 0.5f;
                        r.height = h;
                    }
                }
                float amount = image->fillAmount();
                if (image->type == ImageType::Sliced && image->sprite) {
                    Vec2 spriteSize{static_cast<float>(image->sprite->width()),
                                    static_cast<float>(image->sprite->height())};
                    for (const ImageSlice& slice : Image::Slices(r, spriteSize, image->border, image->borderScale)) {
                        // The slices measure v from the bottom, while the image's first row is its
                        // top, so v is turned over.
                        UiQuad(slice.rect, {slice.uv0.x, 1 - slice.uv0.y}, {slice.uv1.x, 1 - slice.uv1.y}, color,
                               texture);
                    }
                } else if (image->type != ImageType::Filled || amount >= 1) {
                    // Also taken by a sliced image without a sprite, which becomes a plain rect in
                    // its colour.
                    UiQuad(r, {0, 1}, {1, 0}, color, texture);
                } else if (amount <= 0) {
                    // nothing shows
                } else if (image->fillMethod == FillMethod::Horizontal || image->fillMethod == FillMethod::Vertical) {
                    // The picture is cropped, not squeezed: position and texture coordinates are
                    // cut alike. Filling 0.3 from the far end of a rect at x = 20, 100 wide, gives
                    // lo = 0.7, a part at 90 that is 30 wide, and u from 0.7 to 1.
                    int axis = image->fillMethod == FillMethod::Horizontal ? 0 : 1;
                    bool fromFar = image->fillOrigin == 1;
                    Vec2 lo{0, 0}, hi{1, 1};
                    if (fromFar) lo[axis] = 1 - amount;
                    else hi[axis] = amount;
                    UiRect part{r.x + lo.x * r.width, r.y + lo.y * r.height, (hi.x - lo.x) * r.width,
                                (hi.y - lo.y) * r.height};
                    UiQuad(part, {lo.x, 1 - lo.y}, {hi.x, 1 - hi.y}, color, texture);
                } else {
                    Vec2 center;
                    float start = 0, sweep = 360;
                    RadialStart(image->fillMethod, image->fillOrigin, center, start, sweep);
                    // The fan's angles: even steps plus the rect's corners, so edges stay straight.
                    float end = start - sweep * amount;
                    std::vector<float> angles;
                    const int steps = 48;
                    for (int i = 0; i <= steps; ++i) angles.push_back(start + (end - start) * static_cast<float>(i) / steps);
                    for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
                        Vec2 d = corner - center;
                        // A corner that is itself the fan's centre, as in a quarter fill, has no
                        // direction.
                        if (glm::length(d) < 1e-6f) continue;
                        float a = glm::degrees(std::atan2(d.y, d.x));
                        // atan2 answers within -180..180, while the sweep may run below that, so
                        // whole turns are tried. Starting at 90 with amount 0.9 it ends at -234,
                        // and the top left corner at 135 comes in as -225. Without it the fan
                        // would cut that corner off.
                        for (float k : {-720.0f, -360.0f, 0.0f, 360.0f}) {
                            if (a + k < start && a + k > end) angles.push_back(a + k);
                        }
                    }
                    // Descending, the way the sweep runs, so that neighbours in the list bound one
                    // triangle.
                    std::sort(angles.begin(), angles.end(), std::greater<float>());
                    // The fan writes to the queue without UiQuad, so it has to make the same
                    // texture check itself.
                    if (texture != uiPendingTexture_) {
                        FlushUi();
                        uiPendingTexture_ = texture;
                    }
                    auto vertex = [&](Vec2 n) {
                        uiPending_.insert(uiPending_.end(), {r.x + n.x * r.width, r.y + n.y * r.height, 0, n.x, 1 - n.y,
                                                             color.r, color.g, color.b, color.a});
                    };
                    // Separate triangles that repeat the centre, since they share a GL_TRIANGLES
                    // batch with the quads.
                    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
                        vertex(center);
                        vertex(EdgePoint(center, angles[i]));
                        vertex(EdgePoint(center, angles[i + 1]));
                    }
                }
            } else if (auto* label = dynamic_cast<Text*>(graphic)) {
                // Outline and shadow keep their own colours but take on the label's final alpha,
                // so they fade along with it; their distance grows with the frame's scale.
                UiTextEffects effects{Tinted(label->outlineColor, {1, 1, 1, color.a}),
                                      Tinted(label->shadowColor, {1, 1, 1, color.a}),
                                      label->effectDistance * std::abs(frame.scale.y)};
                DrawText(label->text, label->font, label->fontSize, static_cast<int>(label->alignment), rect, color,
                         frame.scale.y, width, height, effects);
            } else if (auto* view = dynamic_cast<CameraView*>(graphic)) {
                Camera* camera = view->camera.Get();
                auto it = camera ? targets_.find(camera) : targets_.end();
                // A camera without a target draws nothing. Rendered pictures have their first row
                // at the bottom, so v is not turned over as it is for images.
                if (it != targets_.end()) UiQuad(rect, {0, 0}, {1, 1}, color, it->second->color);
            }
        }
    }
    for (const auto& child : object.children()) DrawUiTree(*child, frame, insideCanvas, clip, width, height);
    uiTint_ = parentTint;
}

void GlRenderer::DrawText(const std::string& text, const std::string& font, int fontSize, int alignment,
                          const UiRect& rect, Color color, float scaleY, int, int, const UiTextEffects& effects) {
    // Glyphs are rendered at the size they have on screen: font size 20 at scale 1.5 with 2 pixels
    // a unit gives 60. A label whose scale is animated thus asks for a new cache entry whenever
    // the rounded size changes.
    int pixelSize = static_cast<int>(std::lround(static_cast<float>(fontSize) * std::abs(scaleY) * canvasToPixels_.y));
    int wrap = static_cast<int>(std::max(0.0f, rect.width * canvasToPixels_.x));
    // Alignment packs two choices, the column in the remainder and the row in the quotient: 5
    // gives 2 (right) and 1 (middle). Values out of range are wrapped or clamped.
    int horizontal = ((alignment % 3) + 3) % 3;
    int vertical = std::clamp(alignment / 3, 0, 2);
    const TextCache::Entry* entry = text_->Get(text, font, pixelSize, wrap > 0 ? wrap : 0, horizontal);
    // A new label was uploaded through whichever texture unit was active.
    boundTextures_.fill(~0u);
    if (!entry) return;
    // Back from pixels to canvas units, so that one texel of the label covers one pixel.
    float w = static_cast<float>(entry->width) / canvasToPixels_.x;
    float h = static_cast<float>(entry->height) / canvasToPixels_.y;
    float x = horizontal == 0 ? rect.x : horizontal == 1 ? rect.x + (rect.width - w) * 0.5f : rect.x + rect.width - w;
    float y = vertical == 0 ? rect.y + rect.height - h : vertical == 1 ? rect.y + (rect.height - h) * 0.5f : rect.y;
    // Whole pixels keep the glyphs sharp.
    x = std::round(x * canvasToPixels_.x) / canvasToPixels_.x;
    y = std::round(y * canvasToPixels_.y) / canvasToPixels_.y;
    // The shadow and the outline are the label's own texture drawn first, offset and tinted:
    // the same texture, so they join the label's draw.
    const float d = effects.distance;
    if (effects.shadow.a > 0 && d > 0) UiQuad({x + d, y - d, w, h}, {0, 1}, {1, 0}, effects.shadow, entry->texture);
    if (effects.outline.a > 0 && d > 0) {
        // The diagonal steps use 0.7, so those copies lie about as far out (0.99) as the straight
        // ones. With a shadow too, a label takes ten quads.
        static const Vec2 kAround[8] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                                        {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
        for (Vec2 step : kAround)
            UiQuad({x + step.x * d, y + step.y * d, w, h}, {0, 1}, {1, 0}, effects.outline, entry->texture);
    }
    UiQuad({x, y, w, h}, {0, 1}, {1, 0}, color, entry->texture);
}

void GlRenderer::DrawOverlay(int width, int height) {
    const auto& items = Overlay::Collect();
    if (items.empty()) return;
    Program& p = programs_->color;
    UseProgram(p.id);
    Mat4 projection = CanvasProjection();
    glUniformMatrix4fv(p["uMatrix"], 1, GL_FALSE, glm::value_ptr(projection));
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    uiClip_ = ScreenRect();
    // Set without a flush, which is fine only while the queue is empty; both passes see to that by
    // ending with FlushUi.
    uiPendingTexture_ = whiteTexture_;
    for (const OverlayItem& item : items) {
        if (item.fill.a > 0 && item.sprite) {
            unsigned texture = TextureForFile(item.sprite->path());
            Vec2 size{static_cast<float>(item.sprite->width()), static_cast<float>(item.sprite->height())};
            // Without a border there is nothing to keep unstretched, so one quad does for the
            // whole sprite.
            if (item.border == Vec4{0, 0, 0, 0}) {
                UiQuad(item.rect, {0, 1}, {1, 0}, item.fill, texture);
            } else {
                for (const ImageSlice& slice : Image::Slices(item.rect, size, item.border, item.borderScale)) {
                    UiQuad(slice.rect, {slice.uv0.x, 1 - slice.uv0.y}, {slice.uv1.x, 1 - slice.uv1.y}, item.fill,
                           texture);
                }
            }
        } else if (item.fill.a > 0) {
            UiQuad(item.rect, {0, 1}, {1, 0}, item.fill, whiteTexture_);
        }
        // Outside the fill tests, so an item with a transparent fill still shows its text. Scale 1
        // means the font size is taken in canvas units.
        if (!item.text.empty()) {
            DrawText(item.text, item.font, item.fontSize, item.alignment, item.rect, item.textColor, 1, width, height);
        }
    }
    FlushUi();
}

}  // namespace engine
