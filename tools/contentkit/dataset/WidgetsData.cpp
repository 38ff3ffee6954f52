#include "tools/contentkit/dataset/WidgetsData.h"

#include "tools/contentkit/pictures/Noise.h"
#include "tools/contentkit/writers/AtomicFile.h"
#include "tools/contentkit/writers/JpegWriter.h"
#include "tools/contentkit/writers/TgaWriter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace ContentKit {

namespace fs = std::filesystem;

namespace {

struct Colour {
    float r, g, b;
};

Colour Mix(Colour a, Colour b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour Scale(Colour c, float f)
{
    return {c.r * f, c.g * f, c.b * f};
}

uint8_t Byte(float value)
{
    return uint8_t(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

float SmoothStep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Signed distance from a pixel centre to a rounded rectangle (negative inside).
float RoundedBoxDistance(float px, float py, float x0, float y0, float w, float h, float radius)
{
    const float cx = x0 + w * 0.5f, cy = y0 + h * 0.5f;
    const float qx = std::fabs(px - cx) - (w * 0.5f - radius);
    const float qy = std::fabs(py - cy) - (h * 0.5f - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A picture and its opacity, painted cell by cell.
struct Sheet {
    Sheet(uint32_t width, uint32_t height) : colour(width, height, 3), opacity(width, height, 1) {}
    Picture colour;
    Picture opacity;
};

// How one cell of a panel looks.
struct PanelStyle {
    Colour deep;       // bottom of the body
    Colour shallow;    // top of the body
    Colour rim;        // the bevel's lit edge
    float radius;      // corner radius in pixels
    float rimWidth;    // bevel width in pixels
    float bodyOpacity; // opacity inside the rim
    bool sunken;       // light from below: a pressed or inset look
    float gloss;       // strength of the glossy band in the upper half
};

// Paints a rounded, bevelled panel into the cell (x0, y0, w, h) of the sheet
// (rows bottom-up, y up), with a little rippling light over the water colour.
void PaintPanel(Sheet& sheet, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, const PanelStyle& style,
                const Picture& ripples)
{
    for (uint32_t y = y0; y < y0 + h; ++y) {
        for (uint32_t x = x0; x < x0 + w; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float d = RoundedBoxDistance(px, py, float(x0) + 1.0f, float(y0) + 1.0f, float(w) - 2.0f,
                                               float(h) - 2.0f, style.radius);
            const float inside = 1.0f - SmoothStep(-0.75f, 0.75f, d);
            const float vertical = (py - float(y0)) / float(h);
            Colour c = Mix(style.deep, style.shallow, style.sunken ? 1.0f - vertical : vertical);
            // The bevel: lit along the upper edge, shaded along the lower one.
            const float rim = 1.0f - SmoothStep(-style.rimWidth, -style.rimWidth * 0.3f, d);
            const float lit = style.sunken ? 1.0f - vertical : vertical;
            c = Mix(c, lit > 0.5f ? style.rim : Scale(style.deep, 0.55f), rim * std::fabs(lit - 0.5f) * 1.6f);
            // A soft glossy band across the upper half.
            const float band = std::exp(-std::pow((vertical - 0.78f) / 0.12f, 2.0f));
            c = Mix(c, {255.0f, 255.0f, 255.0f}, style.gloss * band * (1.0f - rim));
            // Caustic ripples brighten the body a little.
            const float ripple = float(ripples.Get(x % ripples.width, y % ripples.height).r) / 255.0f;
            c = Scale(c, 0.92f + 0.16f * ripple);
            // Over what the cell already holds (an inset panel inside a frame).
            const Rgba old = sheet.colour.Get(x, y);
            c = Mix({float(old.r), float(old.g), float(old.b)}, c, inside);
            sheet.colour.Set(x, y, Rgba{Byte(c.r), Byte(c.g), Byte(c.b), 255});
            const float alpha = inside * (style.bodyOpacity + (1.0f - style.bodyOpacity) * rim);
            const float opacity = std::max(float(sheet.opacity.Get(x, y).r), alpha * 255.0f);
            sheet.opacity.Set(x, y, Rgba{Byte(opacity), 0, 0, 255});
        }
    }
}

const Colour DeepSea{10.0f, 46.0f, 72.0f}, Lagoon{28.0f, 112.0f, 138.0f}, Foam{190.0f, 240.0f, 246.0f},
    Sand{236.0f, 204.0f, 140.0f}, Coral{232.0f, 140.0f, 96.0f}, Slate{70.0f, 82.0f, 92.0f},
    Pebble{150.0f, 160.0f, 166.0f};

PanelStyle Frame(float radius)
{
    return {DeepSea, Mix(DeepSea, Lagoon, 0.6f), Foam, radius, 6.0f, 0.82f, false, 0.05f};
}

// The four looks of a button: normal, hovered (brighter, warmer rim),
// pressed (sunken), disabled (grey).
PanelStyle ButtonLook(int frame, float radius)
{
    switch (frame) {
    case 0:
        return {Scale(Lagoon, 0.7f), Lagoon, Foam, radius, 4.0f, 0.95f, false, 0.22f};
    case 1:
        return {Lagoon, Mix(Lagoon, Foam, 0.35f), Sand, radius, 4.0f, 1.0f, false, 0.3f};
    case 2:
        return {Scale(Lagoon, 0.5f), Scale(Lagoon, 0.8f), Foam, radius, 4.0f, 1.0f, true, 0.08f};
    default:
        return {Scale(Slate, 0.8f), Slate, Pebble, radius, 4.0f, 0.8f, false, 0.1f};
    }
}

// A 2 x 2 sheet of the four looks.
Sheet ButtonSheet(uint32_t width, uint32_t height, float radius, const Picture& ripples)
{
    Sheet sheet(width, height);
    const uint32_t w = width / 2, h = height / 2;
    // Frame 0 top left, 1 top right, 2 bottom left, 3 bottom right (rows run bottom-up).
    for (int frame = 0; frame < 4; ++frame)
        PaintPanel(sheet, uint32_t(frame % 2) * w, frame < 2 ? h : 0, w, h, ButtonLook(frame, radius), ripples);
    return sheet;
}

// Draws a shape into a cell with a soft edge: inside(x, y) gives the signed
// distance in pixels (negative inside), relative to the cell.
void Stamp(Sheet& sheet, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, Colour colour,
           const std::function<float(float, float)>& distance)
{
    for (uint32_t y = y0; y < y0 + h; ++y) {
        for (uint32_t x = x0; x < x0 + w; ++x) {
            const float d = distance(float(x - x0) + 0.5f, float(y - y0) + 0.5f);
            const float cover = 1.0f - SmoothStep(-0.75f, 0.75f, d);
            if (cover <= 0.0f)
                continue;
            const Rgba old = sheet.colour.Get(x, y);
            const Colour mixed = Mix({float(old.r), float(old.g), float(old.b)}, colour, cover);
            sheet.colour.Set(x, y, Rgba{Byte(mixed.r), Byte(mixed.g), Byte(mixed.b), 255});
            const float alpha = std::max(float(sheet.opacity.Get(x, y).r), cover * 255.0f);
            sheet.opacity.Set(x, y, Rgba{Byte(alpha), 0, 0, 255});
        }
    }
}

// Distance to a triangle pointing left or right, centred in a cell of size s.
float ArrowDistance(float x, float y, float s, bool right)
{
    const float u = right ? x / s : 1.0f - x / s, v = y / s;
    // Tip at (0.72, 0.5), back edge at x 0.34 from 0.24 to 0.76.
    const float back = 0.34f - u;
    const float upper = (v - 0.5f) - (0.72f - u) * (0.26f / 0.38f);
    const float lower = (0.5f - v) - (0.72f - u) * (0.26f / 0.38f);
    return std::max({back, upper, lower}) * s;
}

class Writer {
public:
    explicit Writer(const fs::path& root) : textures(root / "data" / "textures") {}

    // The picture as JPEG and its opacity beside it with "_alpha".
    void Jpeg(const std::string& name, const Sheet& sheet) const
    {
        Save(name + ".jpg", WriteJpeg(sheet.colour, 90));
        Save(name + "_alpha.jpg", WriteJpeg(sheet.opacity, 95));
    }
    void Tga(const std::string& name, const Picture& picture) const
    {
        TgaOptions options;
        options.bits = 32;
        Save(name, WriteTga(picture, options));
    }

private:
    void Save(const std::string& name, const std::string& bytes) const
    {
        const fs::path path = textures / name;
        if (!WriteFileAtomically(path.string(), bytes))
            throw std::runtime_error("cannot write \"" + path.string() + "\"");
    }
    fs::path textures;
};

const std::vector<std::string> JpegNames = {
    "interface/mainmenu/window_background",
    "interface/mainmenu/window_medium_background",
    "interface/mainmenu/window_small_background",
    "interface/mainmenu/button_small",
    "interface/mainmenu/button_long",
    "interface/mainmenu/button",
    "interface/mainmenu/screensaver_button",
    "interface/mainmenu/options_check_box",
    "interface/mainmenu/options_arrow_left",
    "interface/mainmenu/options_arrow_right",
    "interface/mainmenu/options_slider",
    "interface/mainmenu/options_slider_toddler",
    "interface/mainmenu/edit_box",
};

} // namespace

const std::vector<std::string>& WidgetPictureNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const std::string& name : JpegNames) {
            std::string windows = name;
            std::replace(windows.begin(), windows.end(), '/', '\\');
            all.push_back(windows + ".jpg");
            all.push_back(windows + "_alpha.jpg");
        }
        all.push_back("interface\\empty_button.tga");
        all.push_back("interface\\cursor.tga");
        return all;
    }();
    return names;
}

void WriteWidgetsData(const fs::path& installRoot)
{
    fs::create_directories(installRoot / "data" / "textures" / "interface" / "mainmenu");
    const Writer out(installRoot);
    const Picture ripples = ValueNoise(64, 64, 1, 16, 3, 0x5A17u, Rgba{0, 0, 0, 255}, Rgba{255, 255, 255, 255});

    // Window frames: deep water panels with a foam-lit bevel.
    {
        // The tall frame's panel takes the lower 412 px of its square
        // picture and the rest is clear. The windows' titles stand at 345,
        // their capitals up to 379, and the help window lifts a long page's
        // title to about 393: the rim closes just above them all. A window
        // placed high (the in-game menu's bottom is at 115 of the 600-unit
        // screen) keeps its whole frame on screen.
        Sheet big(512, 512);
        PaintPanel(big, 0, 0, 512, 412, Frame(28.0f), ripples);
        out.Jpeg("interface/mainmenu/window_background", big);
        Sheet medium(512, 256);
        PaintPanel(medium, 0, 0, 512, 256, Frame(24.0f), ripples);
        out.Jpeg("interface/mainmenu/window_medium_background", medium);
        Sheet small(512, 256);
        PaintPanel(small, 0, 0, 512, 256, Frame(24.0f), ripples);
        // A sandy rule above the title, whose capitals reach about 204 px
        // up the frame (the title stands at 172): the rule keeps well clear.
        Stamp(small, 0, 0, 512, 256, Mix(Sand, DeepSea, 0.4f),
              [](float x, float y) { return std::max(std::fabs(y - 224.0f) - 1.0f, std::fabs(x - 256.0f) - 200.0f); });
        out.Jpeg("interface/mainmenu/window_small_background", small);
    }

    // Buttons: pill-shaped 2 x 2 sheets.
    out.Jpeg("interface/mainmenu/button_small", ButtonSheet(256, 128, 22.0f, ripples));
    out.Jpeg("interface/mainmenu/button_long", ButtonSheet(512, 128, 22.0f, ripples));
    out.Jpeg("interface/mainmenu/button", ButtonSheet(512, 128, 24.0f, ripples));
    {
        Sheet saver = ButtonSheet(512, 256, 40.0f, ripples);
        // A fish's silhouette on each look.
        for (int frame = 0; frame < 4; ++frame) {
            const uint32_t x0 = uint32_t(frame % 2) * 256, y0 = frame < 2 ? 128 : 0;
            Stamp(saver, x0, y0, 256, 128, frame == 3 ? Pebble : Coral, [](float x, float y) {
                const float body = std::hypot((x - 120.0f) / 44.0f, (y - 64.0f) / 22.0f) - 1.0f;
                const float tail = std::max(std::fabs(y - 64.0f) - (x - 150.0f) * 0.9f, std::fabs(x - 172.0f) - 16.0f);
                return std::min(body * 22.0f, tail);
            });
        }
        out.Jpeg("interface/mainmenu/screensaver_button", saver);
    }

    // Check box: unchecked, unchecked hovered, checked, checked hovered.
    {
        Sheet box(64, 64);
        for (int frame = 0; frame < 4; ++frame) {
            const uint32_t x0 = uint32_t(frame % 2) * 32, y0 = frame < 2 ? 32 : 0;
            PaintPanel(box, x0, y0, 32, 32, ButtonLook(frame % 2 == 1 ? 1 : 2, 6.0f), ripples);
            if (frame >= 2) {
                // A pearl in the checked box.
                Stamp(box, x0, y0, 32, 32, Mix(Foam, Sand, 0.25f),
                      [](float x, float y) { return std::hypot(x - 16.0f, y - 16.0f) - 8.0f; });
                Stamp(box, x0, y0, 32, 32, {255.0f, 255.0f, 255.0f},
                      [](float x, float y) { return std::hypot(x - 13.0f, y - 19.0f) - 2.5f; });
            }
        }
        out.Jpeg("interface/mainmenu/options_check_box", box);
    }

    // Arrows: three-frame buttons with a sand-coloured arrow head.
    for (bool right : {false, true}) {
        Sheet arrow(64, 64);
        for (int frame = 0; frame < 4; ++frame) {
            const uint32_t x0 = uint32_t(frame % 2) * 32, y0 = frame < 2 ? 32 : 0;
            PaintPanel(arrow, x0, y0, 32, 32, ButtonLook(frame, 15.0f), ripples);
            Stamp(arrow, x0, y0, 32, 32, frame == 3 ? Pebble : Sand,
                  [right](float x, float y) { return ArrowDistance(x, y, 32.0f, right); });
        }
        out.Jpeg(right ? "interface/mainmenu/options_arrow_right" : "interface/mainmenu/options_arrow_left", arrow);
    }

    // Slider: a sunken groove and a pearl thumb.
    {
        Sheet track(256, 32);
        PanelStyle groove = Frame(8.0f);
        groove.sunken = true;
        groove.rimWidth = 3.0f;
        groove.bodyOpacity = 0.9f;
        PaintPanel(track, 0, 8, 256, 16, groove, ripples);
        out.Jpeg("interface/mainmenu/options_slider", track);
        Sheet thumb(32, 32);
        Stamp(thumb, 0, 0, 32, 32, Mix(Sand, Foam, 0.4f),
              [](float x, float y) { return std::hypot(x - 16.0f, y - 16.0f) - 13.0f; });
        Stamp(thumb, 0, 0, 32, 32, Mix(Sand, DeepSea, 0.15f),
              [](float x, float y) { return std::hypot(x - 17.5f, y - 14.5f) - 9.0f; });
        Stamp(thumb, 0, 0, 32, 32, {255.0f, 255.0f, 250.0f},
              [](float x, float y) { return std::hypot(x - 11.0f, y - 21.0f) - 3.5f; });
        out.Jpeg("interface/mainmenu/options_slider_toddler", thumb);
    }

    // Edit box: a frame with the inset field that the text is typed into.
    // The text stands 7 units above the box's bottom edge and is one line of
    // the notices' font high (18 units), so the frame and its field are
    // centred on that line, at the bottom of the picture; the rest of the
    // picture is clear.
    {
        Sheet edit(512, 64);
        PaintPanel(edit, 0, 0, 512, 36, Frame(14.0f), ripples);
        PanelStyle field = Frame(8.0f);
        field.sunken = true;
        field.deep = Scale(DeepSea, 0.6f);
        field.shallow = DeepSea;
        field.bodyOpacity = 1.0f;
        field.rimWidth = 3.0f;
        PaintPanel(edit, 106, 3, 300, 29, field, ripples);
        out.Jpeg("interface/mainmenu/edit_box", edit);
    }

    // The invisible hot spot: a four-frame sheet, clear everywhere.
    out.Tga("interface/empty_button.tga", Picture(16, 16, 4));

    // The cursor: a sand-coloured arrow with a dark outline, its tip at the top left.
    {
        Sheet arrow(32, 32);
        const auto shape = [](float grow) {
            return [grow](float x, float y) {
                const float u = x, v = 32.0f - y; // from the top left
                const float left = -u + 2.0f;
                const float diagonal = (u - v * 0.62f) - 2.0f;
                const float bottom = (v + u * 0.35f) - 26.0f;
                return std::max({left, diagonal, bottom}) - grow;
            };
        };
        Stamp(arrow, 0, 0, 32, 32, Scale(DeepSea, 0.5f), shape(1.5f));
        Stamp(arrow, 0, 0, 32, 32, Sand, shape(0.0f));
        Picture cursor(32, 32, 4);
        for (uint32_t y = 0; y < 32; ++y)
            for (uint32_t x = 0; x < 32; ++x) {
                Rgba c = arrow.colour.Get(x, y);
                c.a = arrow.opacity.Get(x, y).r;
                cursor.Set(x, y, c);
            }
        out.Tga("interface/cursor.tga", cursor);
    }
}

} // namespace ContentKit
