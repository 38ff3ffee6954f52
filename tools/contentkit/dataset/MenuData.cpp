/*
 * Paints the first screens and the menu scenery pixel by pixel and builds small looping meshes
 * that carry some of those pictures. WriteMenuData makes one Out and one TextStamp and hands them
 * to the writers in turn. A writer fills a Canvas from back to front with water, signed-distance
 * shapes and baked letters, then Out saves it as JPEG. The chest and the signs save their textures
 * first and afterwards name the same files, with backslashes, in their models. Row 0 is the bottom
 * of a picture throughout, so y grows upwards in canvases, quads and screen positions alike.
 */
#include "tools/contentkit/dataset/MenuData.h"

#include "tools/contentkit/fonts/FontBaker.h"
#include "tools/contentkit/meshes/ProceduralMeshes.h"
#include "tools/contentkit/pictures/Noise.h"
#include "tools/contentkit/writers/JpegWriter.h"
#include "tools/contentkit/writers/ModelPackageWriter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace ContentKit {

using VantorEngine::Vector3;
namespace fs = std::filesystem;

namespace {

constexpr float Pi = 3.14159265f;
// A font file on the machine that runs the kit, given by absolute path; the data set receives only
// pixels baked from it.
const char* const TitleTypeface = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

// Channels run from 0 to 255 but stay float, so that several mixes in a row lose nothing to
// rounding until Byte is applied.
struct Colour {
    float r, g, b;
};

const Colour DeepSea{10.0f, 46.0f, 72.0f}, Lagoon{28.0f, 112.0f, 138.0f}, Foam{190.0f, 240.0f, 246.0f},
    Sand{236.0f, 204.0f, 140.0f}, Brass{196.0f, 150.0f, 62.0f}, DarkBrass{92.0f, 62.0f, 20.0f},
    Wood{104.0f, 62.0f, 34.0f}, Gold{250.0f, 206.0f, 80.0f}, Black{0.0f, 0.0f, 0.0f};

// Gives a at t 0 and b at t 1. t is not clamped here, so callers keep it within 0 to 1.
Colour Mix(Colour a, Colour b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Clamping comes before the half is added: 127.5 becomes 128, while 300 becomes 255.5 and is cut
// to 255 instead of overflowing the byte.
uint8_t Byte(float value)
{
    return uint8_t(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

// The edges must differ, since their difference is the divisor. With edges -0.75 and 0.75, x = 0
// gives t = 0.5 and a result of 0.5.
float SmoothStep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A colour picture and its opacity, painted together.
struct Canvas {
    Canvas(uint32_t width, uint32_t height) : colour(width, height, 3), opacity(width, height, 1) {}
    Colour Get(uint32_t x, uint32_t y) const
    {
        const Rgba c = colour.Get(x, y);
        return {float(c.r), float(c.g), float(c.b)};
    }
    // Mixes the colour in by cover (0 to 1), raising the opacity to it.
    void Blend(uint32_t x, uint32_t y, Colour c, float cover)
    {
        // No cover leaves both pictures untouched; past this point only the upper limit of cover
        // still needs clamping.
        if (cover <= 0.0f)
            return;
        const Colour mixed = Mix(Get(x, y), c, std::min(cover, 1.0f));
        colour.Set(x, y, Rgba{Byte(mixed.r), Byte(mixed.g), Byte(mixed.b), 255});
        // The larger opacity wins instead of adding up: two layers of cover 0.5 on a clear pixel
        // leave it at 128, and a faint layer over a solid one does not thin it.
        const float alpha = std::max(float(opacity.Get(x, y).r), std::min(cover, 1.0f) * 255.0f);
        opacity.Set(x, y, Rgba{Byte(alpha), 0, 0, 255});
    }
    // Every pixel whose signed distance (negative inside) is below 0, with a
    // soft edge.
    void Shape(Colour c, const std::function<float(float, float)>& distance, float alpha = 1.0f)
    {
        // Visits the whole canvas for any shape, however small: over a million calls of distance
        // on a 1024 x 1024 canvas.
        for (uint32_t y = 0; y < colour.height; ++y)
            for (uint32_t x = 0; x < colour.width; ++x) {
                // Sampled at the pixel's centre, so a shape placed on whole coordinates comes out
                // symmetrical.
                const float d = distance(float(x) + 0.5f, float(y) + 0.5f);
                // Cover is already 0 from d = 0.75 on, so this only skips needless work. A pixel
                // right on the edge (d = 0) gets half of alpha.
                if (d < 1.0f)
                    Blend(x, y, c, (1.0f - SmoothStep(-0.75f, 0.75f, d)) * alpha);
            }
    }
    Picture colour;
    Picture opacity;
};

// Signed distance to a rounded box: the box is shrunk by radius, measured, and grown again. Half
// sizes 10 x 5 with radius 2 at the origin: the point (13, 0) gives qx 5, qy -3 and 5 + 0 - 2 = 3
// outside; the centre gives -3 - 2 = -5. The radius must not exceed the smaller half size.
float BoxDistance(float px, float py, float cx, float cy, float halfW, float halfH, float radius)
{
    const float qx = std::fabs(px - cx) - (halfW - radius);
    const float qy = std::fabs(py - cy) - (halfH - radius);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Water: deep at the bottom, lighter above, with rippling caustic light and a
// few slanting rays from the surface, over the area (0, 0) to (w, h).
void PaintWater(Canvas& canvas, uint32_t w, uint32_t h, uint32_t seed)
{
    const Picture ripples = ValueNoise(128, 128, 1, 32, 3, seed, Rgba{0, 0, 0, 255}, Rgba{255, 255, 255, 255});
    for (uint32_t y = 0; y < canvas.colour.height; ++y)
        for (uint32_t x = 0; x < canvas.colour.width; ++x) {
            // Rows above h hold v at 1, so the part of a canvas beyond the visible height keeps
            // the surface colour.
            const float v = std::min(float(y) / float(h), 1.0f);
            // Squaring v keeps the depths dark for longer: halfway up, the colour has gone only a
            // quarter of the way to Lagoon.
            Colour c = Mix(Mix(DeepSea, Black, 0.35f), Lagoon, v * v);
            const float ripple = float(ripples.Get(x % 128, y % 128).r) / 255.0f;
            c = Mix(c, Foam, 0.10f * ripple * v);
            // The power of 12 narrows the sine's crests to thin rays. Without the max, the even
            // power would turn the troughs into rays too. With w = 800, crests on row 0 lie near x
            // = 140 and 698, and they move 0.45 pixels to the left with each row upwards.
            const float ray =
                std::pow(std::max(0.0f, std::sin((float(x) + float(y) * 0.45f) / float(w) * 9.0f)), 12.0f);
            c = Mix(c, Foam, 0.12f * ray * v);
            // Written with Set, not Blend: this replaces whatever the canvas held, so water has to
            // be painted before anything else.
            canvas.colour.Set(x, y, Rgba{Byte(c.r), Byte(c.g), Byte(c.b), 255});
            canvas.opacity.Set(x, y, Rgba{255, 0, 0, 255});
        }
    (void)w;
}

// A brass frame: a rounded ring with a lit upper edge.
void PaintBrassFrame(Canvas& canvas, float cx, float cy, float halfW, float halfH, float radius, float thickness)
{
    // Taking the absolute distance turns the filled box into a band along its outline. The dark
    // band is one pixel wider than the thickness on both sides and the brass one a pixel narrower,
    // leaving a dark rim of about two pixels. For thickness 5 they reach 3.5 and 1.5 pixels from
    // the outline.
    canvas.Shape(DarkBrass, [=](float x, float y) {
        return std::fabs(BoxDistance(x, y, cx, cy, halfW, halfH, radius)) - thickness * 0.5f - 1.0f;
    });
    canvas.Shape(Brass, [=](float x, float y) {
        return std::fabs(BoxDistance(x, y, cx, cy, halfW, halfH, radius)) - thickness * 0.5f + 1.0f;
    });
    // The max intersects the thin line with the half plane above cy, so the light falls on the
    // upper half only. It has to come last to lie on top of the brass.
    canvas.Shape(
        Sand,
        [=](float x, float y) {
            return std::max(std::fabs(BoxDistance(x, y, cx, cy + 1.5f, halfW, halfH, radius)) - thickness * 0.15f,
                            cy - y);
        },
        0.6f);
}

// Text rendered with the title typeface, stamped centred on (cx, baseline),
// with a dark outline for contrast.
class TextStamp {
public:
    TextStamp() : baker(std::make_unique<FontBaker>()) {}

    // Bakes a small font of just this text's characters, measures the line, then stamps it twice.
    // The first pixel row of the glyph cells lands on row bottom.
    void Draw(Canvas& canvas, const std::u16string& text, uint32_t pixelHeight, float cx, float bottom, Colour fill,
              Colour outline, float alpha = 1.0f)
    {
        FontBakeRequest request;
        request.typefacePath = TitleTypeface;
        request.pixelHeight = pixelHeight;
        // Small text still gets an outline: at height 28 the division gives 1 and the minimum of 2
        // applies, at 140 it gives 8.
        request.outline = std::max(2u, pixelHeight / 16);
        request.characters.assign(text.begin(), text.end());
        // unique drops only neighbouring duplicates, hence the sort. "Saltmere" asks for 7 glyphs,
        // its second e being dropped.
        std::sort(request.characters.begin(), request.characters.end());
        request.characters.erase(std::unique(request.characters.begin(), request.characters.end()),
                                 request.characters.end());
        // A space is never baked; find then returns null for it and the pen just moves on.
        request.characters.erase(std::remove(request.characters.begin(), request.characters.end(), u' '),
                                 request.characters.end());
        const BakedFont font = baker->Bake(request);
        // spaceWidth is taken as a fraction of the cell height; if it is not positive, 0.3 of the
        // pixel height stands in, 8.4 pixels at height 28.
        const float space = font.spaceWidth > 0.0f ? font.spaceWidth * float(font.cellHeight) : pixelHeight * 0.3f;
        // The pointer leads into font.cells and lives only as long as font. A character that has
        // no cell is treated as a space.
        auto find = [&](char16_t code) -> const GlyphCell* {
            for (const GlyphCell& cell : font.cells)
                if (cell.code == code)
                    return &cell;
            return nullptr;
        };
        // This sum must use the same advances as the pen below, or the text is no longer centred
        // on cx.
        float width = 0.0f;
        for (char16_t c : text) {
            const GlyphCell* cell = find(c);
            width += cell ? float(cell->width) : space;
        }
        // The outlines of the whole line go down before any fill; done letter by letter, an
        // outline would darken the edge of the letter before it.
        for (int pass = 0; pass < 2; ++pass) {
            float pen = cx - width * 0.5f;
            for (char16_t c : text) {
                const GlyphCell* cell = find(c);
                if (!cell) {
                    pen += space;
                    continue;
                }
                for (uint32_t gy = 0; gy < cell->height; ++gy)
                    for (uint32_t gx = 0; gx < cell->width; ++gx) {
                        // The pen itself stays fractional, so cutting to whole pixels does not add
                        // up along the line.
                        const int x = int(pen) + int(gx), y = int(bottom) + int(gy);
                        // Tested while still signed: a negative position would wrap to a huge
                        // value once converted to uint32_t.
                        if (x < 0 || y < 0 || x >= int(canvas.colour.width) || y >= int(canvas.colour.height))
                            continue;
                        const Picture& source = pass == 0 ? font.opacity : font.fill;
                        const float cover = float(source.Get(cell->x + gx, cell->y + gy).r) / 255.0f;
                        canvas.Blend(uint32_t(x), uint32_t(y), pass == 0 ? outline : fill, cover * alpha);
                    }
                pen += float(cell->width);
            }
        }
    }

private:
    std::unique_ptr<FontBaker> baker;
};

// Holds the data folder and puts pictures below textures and models below models. Missing folders
// are created on the way, and a failed write becomes an exception, so writers need no checks of
// their own.
class Out {
public:
    explicit Out(const fs::path& root) : data(root / "data") {}

    void Jpeg(const std::string& relative, const Picture& picture) const
    {
        const fs::path path = data / "textures" / relative;
        fs::create_directories(path.parent_path());
        if (!SaveJpeg(path.string(), picture, 90))
            throw std::runtime_error("could not write " + path.string());
    }
    // The picture and its opacity picture named with "_alpha".
    void JpegWithOpacity(const std::string& stem, const Canvas& canvas) const
    {
        // WriteSwayingSign builds its texture names with these same two endings; change them
        // together.
        Jpeg(stem + ".jpg", canvas.colour);
        Jpeg(stem + "_alpha.jpg", canvas.opacity);
    }
    void Model(const std::string& relative, const std::vector<ModelPackageSurface>& surfaces, uint32_t flags,
               float speed) const
    {
        const fs::path path = data / "models" / relative;
        fs::create_directories(path.parent_path());
        if (!ModelPackageWriter::Write(path.string(), surfaces, flags, speed))
            throw std::runtime_error("could not write " + path.string());
    }

private:
    fs::path data;
};

// The full-screen pictures cover 1024 x 1024 units from the screen's corner;
// the screen shows the 800 x 600 at the bottom left.
constexpr uint32_t ScreenSide = 1024;
constexpr float ScreenW = 800.0f, ScreenH = 600.0f;

// Layers go from back to front. Positions are centred on 400, the middle of the visible 800, not
// on the canvas's own middle at 512.
void WriteLoadingScreen(const Out& out, TextStamp& text)
{
    Canvas canvas(ScreenSide, ScreenSide);
    PaintWater(canvas, uint32_t(ScreenW), uint32_t(ScreenH), 0x10AD);
    // Sand along the bottom and a few dark rocks.
    canvas.Shape(Mix(Sand, DeepSea, 0.45f), [](float x, float y) { return y - (46.0f + 10.0f * std::sin(x / 70.0f)); });
    for (int i = 0; i < 5; ++i) {
        // The remainders run 0, 1, 2, 0, 1, giving radii of 22, 31, 40, 22 and 31, so neighbouring
        // rocks differ in size without random numbers.
        const float cx = 60.0f + 170.0f * float(i), r = 22.0f + 9.0f * float((i * 7) % 3);
        // Dividing x by 1.6 flattens the circle: for r = 40 the rock reaches 28 units up and about
        // 45 to either side.
        canvas.Shape(Mix(Mix(DeepSea, Sand, 0.25f), Black, 0.2f),
                     [=](float x, float y) { return std::hypot((x - cx) / 1.6f, y - 34.0f) - r * 0.7f; });
    }
    text.Draw(canvas, u"Saltmere", 120, ScreenW * 0.5f, 410.0f, Sand, Mix(DeepSea, Black, 0.5f));
    // A calm dark band under the loading text, framed in brass.
    canvas.Shape(
        Mix(DeepSea, Black, 0.55f),
        [](float x, float y) { return BoxDistance(x, y, ScreenW * 0.5f, 288.0f, 240.0f, 60.0f, 18.0f); }, 0.85f);
    // Two units larger than the band on every side, so the 5 unit thick frame covers the band's
    // soft edge.
    PaintBrassFrame(canvas, ScreenW * 0.5f, 288.0f, 242.0f, 62.0f, 18.0f, 5.0f);
    out.Jpeg("ui/loader/loading_screen.jpg", canvas.colour);
}

// The studio's mark: a brass ring round three waves.
void PaintStudioMark(Canvas& canvas, float cx, float cy, float radius)
{
    canvas.Shape(DarkBrass,
                 [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - radius) - radius * 0.09f; });
    canvas.Shape(Brass,
                 [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - radius) - radius * 0.06f; });
    for (int i = 0; i < 3; ++i) {
        // The heights are 0.35 radius above the centre, the centre and 0.35 below it; the middle
        // wave is the sand-coloured one.
        const float wy = cy + radius * (0.35f - 0.35f * float(i));
        canvas.Shape(i == 1 ? Sand : Foam, [=](float x, float y) {
            const float inside = std::hypot(x - cx, y - cy) - radius * 0.8f;
            // The diameter spans 4.4 Pi, so a little over two full waves fit across the mark.
            const float wave =
                std::fabs(y - (wy + radius * 0.12f * std::sin((x - cx) / radius * 2.2f * Pi))) - radius * 0.06f;
            // The intersection with a disc of 0.8 radius ends the waves short of the ring, whose
            // dark inner edge lies at 0.91.
            return std::max(inside, wave);
        });
    }
}

void WriteLogos(const Out& out, TextStamp& text)
{
    // The studio first: its mark over its name, on black.
    {
        Canvas canvas(ScreenSide, ScreenSide);
        PaintStudioMark(canvas, ScreenW * 0.5f, 360.0f, 90.0f);
        text.Draw(canvas, u"Brindlecraft", 72, ScreenW * 0.5f, 170.0f, Sand, Black);
        text.Draw(canvas, u"studio", 32, ScreenW * 0.5f, 126.0f, Mix(Foam, Lagoon, 0.3f), Black);
        out.Jpeg("ui/loader/tessaly_logo.jpg", canvas.colour);
    }
    // Then the game: its name over a wave, on black.
    {
        Canvas canvas(ScreenSide, ScreenSide);
        // The second term cuts the endless wavy line to x from 140 to 660.
        canvas.Shape(Lagoon, [](float x, float y) {
            return std::max(std::fabs(y - (236.0f + 14.0f * std::sin(x / 38.0f))) - 5.0f,
                            std::fabs(x - 400.0f) - 260.0f);
        });
        text.Draw(canvas, u"Saltmere", 140, ScreenW * 0.5f, 270.0f, Sand, Mix(DeepSea, Black, 0.3f));
        text.Draw(canvas, u"an under-water brick breaker", 28, ScreenW * 0.5f, 180.0f, Mix(Foam, Lagoon, 0.3f), Black);
        out.Jpeg("ui/loader/qorm_logo.jpg", canvas.colour);
    }
}

void WriteVideoModeNotice(const Out& out)
{
    // Stretched over the 800 x 600 screen.
    Canvas canvas(512, 512);
    // Sizes here are in pixels of the 512 square and change with the stretch: the panel, 340 x 80
    // pixels, appears about 531 x 94 units large.
    PaintWater(canvas, 512, 512, 0x71DE);
    canvas.Shape(
        Mix(DeepSea, Black, 0.55f),
        [](float x, float y) { return BoxDistance(x, y, 256.0f, 256.0f, 170.0f, 40.0f, 16.0f); }, 0.9f);
    PaintBrassFrame(canvas, 256.0f, 256.0f, 172.0f, 42.0f, 16.0f, 4.0f);
    out.Jpeg("interface/mainmenu/change_video_mode.jpg", canvas.colour);
}

// Unlit, culling the inner faces, in front of the tank without writing depth.
constexpr uint32_t SceneryFlags = (ModelWriter::DefaultDrawFlags & ~0x40u) | 0x80000u;

// File paths are built with forward slashes, but models refer to their textures with backslashes:
// "a/b.jpg" becomes "a\b.jpg".
std::string TextureName(const std::string& relative)
{
    std::string name = relative;
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

// Turns a mesh about the x axis (pitch) and then the y axis (yaw) and moves it.
Mesh Placed(Mesh mesh, float pitch, float yaw, const Vector3& at)
{
    auto turn = [&](Vector3 p) {
        const Vector3 a(p.x, p.y * std::cos(pitch) - p.z * std::sin(pitch),
                        p.y * std::sin(pitch) + p.z * std::cos(pitch));
        return Vector3(a.x * std::cos(yaw) + a.z * std::sin(yaw), a.y, -a.x * std::sin(yaw) + a.z * std::cos(yaw));
    };
    for (MeshVertex& vertex : mesh.vertices) {
        // Position and normal take the same turn, but only the position is moved; a normal is a
        // direction and must keep its length.
        vertex.position = turn(vertex.position) + at;
        vertex.normal = turn(vertex.normal);
    }
    return mesh;
}

// A flat quad facing the viewer, (cx, cy) its centre.
Mesh Quad(float cx, float cy, float halfW, float halfH, float z)
{
    Mesh mesh;
    // Counter-clockwise as seen from +z, in agreement with the normal; another order would turn
    // the faces away from the viewer.
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
        MeshVertex vertex;
        vertex.position = Vector3(cx + c[0] * halfW, cy + c[1] * halfH, z);
        vertex.normal = Vector3(0.0f, 0.0f, 1.0f);
        // u and v run from 0 to 1 with v growing upwards, matching pictures whose row 0 is at the
        // bottom.
        vertex.u = (c[0] + 1.0f) * 0.5f;
        vertex.v = (c[1] + 1.0f) * 0.5f;
        mesh.vertices.push_back(vertex);
    }
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

// Writes the two textures, then builds a wood mesh and a gold mesh for every frame. The frames use
// the same boxes in the same order, so vertices correspond from one frame to the next.
void WriteChest(const Out& out)
{
    // Planks of wood held by brass bands.
    {
        Canvas planks(128, 128);
        const Picture grain = ValueNoise(128, 128, 1, 16, 3, 0xC4E5, Rgba{0, 0, 0, 255}, Rgba{255, 255, 255, 255});
        for (uint32_t y = 0; y < 128; ++y)
            for (uint32_t x = 0; x < 128; ++x) {
                // Stepping three noise rows per picture row squeezes the noise in height, which
                // leaves streaks along the planks.
                const float g = float(grain.Get(x, (y * 3) % 128).r) / 255.0f;
                Colour c = Mix(Mix(Wood, Black, 0.35f), Wood, 0.5f + 0.5f * g);
                // Two dark rows in every 32 form the seams, making four planks of the 128 rows.
                if (y % 32 < 2)
                    c = Mix(Wood, Black, 0.6f);
                planks.colour.Set(x, y, Rgba{Byte(c.r), Byte(c.g), Byte(c.b), 255});
            }
        for (float bx : {18.0f, 110.0f})
            planks.Shape(Brass, [=](float x, float) { return std::fabs(x - bx) - 7.0f; });
        planks.Shape(Gold, [](float x, float y) { return BoxDistance(x, y, 64.0f, 64.0f, 9.0f, 12.0f, 3.0f); });
        out.Jpeg("interface/mainmenu/chest_wood.jpg", planks.colour);
        Canvas coins(64, 64);
        const Picture shine = ValueNoise(64, 64, 1, 8, 2, 0x601D, Rgba{0, 0, 0, 255}, Rgba{255, 255, 255, 255});
        for (uint32_t y = 0; y < 64; ++y)
            for (uint32_t x = 0; x < 64; ++x) {
                const Colour c =
                    Mix(Mix(Gold, DarkBrass, 0.4f), Mix(Gold, Foam, 0.4f), float(shine.Get(x, y).r) / 255.0f);
                coins.colour.Set(x, y, Rgba{Byte(c.r), Byte(c.g), Byte(c.b), 255});
            }
        out.Jpeg("interface/mainmenu/chest_gold.jpg", coins.colour);
    }
    // The chest stands at the lower left, turned towards the menu; its lid
    // opens a little and closes again over the loop, showing the gold.
    const uint32_t frames = 16;
    const float pitch = 0.45f, yaw = 0.55f;
    const Vector3 at(130.0f, 150.0f, 150.0f);
    std::vector<Mesh> woodFrames, goldFrames;
    for (uint32_t f = 0; f < frames; ++f) {
        // The squared sine starts and ends at rest: 0 at frame 0, 0.35 radians at frame 8. Frame
        // 16 would equal frame 0, so it is left out and the loop closes without a pause.
        const float open = 0.35f * std::pow(std::sin(float(f) / float(frames) * Pi), 2.0f);
        Mesh body = MakeBox(Vector3(-70.0f, -40.0f, -40.0f), Vector3(70.0f, 20.0f, 40.0f));
        // Built with its back lower edge on the origin, so that it can be turned about that edge
        // before being moved onto the body.
        Mesh lid = MakeBox(Vector3(-72.0f, 0.0f, 0.0f), Vector3(72.0f, 22.0f, 80.0f));
        // The lid turns up about its back edge, on the body's back top edge
        // (y 20, z -40).
        const float turn = -open;
        // The negative angle lifts the front: at 0.35 the lower front edge (z 80) rises by 80 *
        // sin(0.35), about 27, to y 47.
        for (MeshVertex& vertex : lid.vertices) {
            Vector3& p = vertex.position;
            const float y = p.y, z = p.z;
            p = Vector3(p.x, y * std::cos(turn) - z * std::sin(turn) + 20.0f,
                        y * std::sin(turn) + z * std::cos(turn) - 40.0f);
            const Vector3 n = vertex.normal;
            vertex.normal =
                Vector3(n.x, n.y * std::cos(turn) - n.z * std::sin(turn), n.y * std::sin(turn) + n.z * std::cos(turn));
        }
        body.Append(lid);
        woodFrames.push_back(Placed(body, pitch, yaw, at));
        // With the lid closed the heap's top is at 18, hidden below the body's top of 20; fully
        // open it grows to 28.5 and shows in the gap.
        Mesh heap = MakeBox(Vector3(-62.0f, 12.0f, -32.0f), Vector3(62.0f, 18.0f + 30.0f * open, 32.0f));
        goldFrames.push_back(Placed(heap, pitch, yaw, at));
    }
    out.Model("interface/mainmenu/chest.mlf",
              {{goldFrames, ModelPackageWriter::Textured(TextureName("interface/mainmenu/chest_gold.jpg"))},
               {woodFrames, ModelPackageWriter::Textured(TextureName("interface/mainmenu/chest_wood.jpg"))}},
              SceneryFlags, 4.0f);
}

// A picture with its opacity on a flat quad that sways gently over the loop.
void WriteSwayingSign(const Out& out, const std::string& model, const std::string& texture, float cx, float cy,
                      float halfW, float halfH, float bob, float tilt)
{
    const uint32_t frames = 16;
    std::vector<Mesh> sign;
    for (uint32_t f = 0; f < frames; ++f) {
        // A full turn over 16 frames; the frame after the last would repeat the first, so the loop
        // has no jump.
        const float phase = float(f) / float(frames) * 2.0f * Pi;
        Mesh quad = Quad(0.0f, 0.0f, halfW, halfH, 0.0f);
        const float angle = tilt * std::sin(phase);
        for (MeshVertex& vertex : quad.vertices) {
            const Vector3 p = vertex.position;
            // The quad is built around the origin so that it tilts about its own centre, and is
            // moved into place afterwards. Turning about z leaves its normal unchanged.
            vertex.position =
                Vector3(p.x * std::cos(angle) - p.y * std::sin(angle) + cx,
                        p.x * std::sin(angle) + p.y * std::cos(angle) + cy + bob * std::sin(phase), 200.0f);
        }
        sign.push_back(quad);
    }
    out.Model(model,
              {{sign, ModelPackageWriter::Textured(TextureName(texture + ".jpg"), TextureName(texture + "_alpha.jpg"),
                                                   false)}},
              SceneryFlags & ~0x2000u, 4.0f);
}

// Saves a picture with its opacity for each sign before writing the model that names them.
void WriteLogoModels(const Out& out, TextStamp& text)
{
    // The game's name above the menu. The menu windows' tops stand at 539:
    // the name's letters, outline and sway included, stay below that line,
    // so that a window hides the whole name and no rim of it peeks above.
    {
        // Four to one, like the 520 x 130 unit sign below, so the letters are not distorted; keep
        // both in proportion.
        Canvas title(1024, 256);
        text.Draw(title, u"Saltmere", 150, 512.0f, 60.0f, Sand, Mix(DeepSea, Black, 0.5f));
        out.JpegWithOpacity("interface/mainmenu/title", title);
        // A canvas pixel is about 0.51 units here, so text row 60 lies near y 451. Bob and tilt
        // peak on the same frame and lift the right end by about 4 + 2.6 units, which counts
        // against the limit of 539.
        WriteSwayingSign(out, "interface/mainmenu/logo_0.mlf", "interface/mainmenu/title", 400.0f, 486.0f, 260.0f,
                         65.0f, 4.0f, 0.01f);
    }
    // The studio's mark at the bottom left.
    {
        Canvas mark(512, 128);
        PaintStudioMark(mark, 64.0f, 64.0f, 50.0f);
        text.Draw(mark, u"Brindlecraft", 52, 300.0f, 40.0f, Sand, Black, 1.0f);
        out.JpegWithOpacity("interface/mainmenu/studio_mark", mark);
        WriteSwayingSign(out, "interface/mainmenu/logo_1.mlf", "interface/mainmenu/studio_mark", 130.0f, 40.0f, 110.0f,
                         27.5f, 1.5f, 0.0f);
    }
    // A sea star resting at the upper right, turning a little.
    {
        Canvas star(256, 256);
        // The outer lambda makes a distance function for a given outline width. grow is captured
        // by value because the returned function outlives the call.
        auto starDistance = [](float grow) {
            return [grow](float x, float y) {
                const float dx = x - 128.0f, dy = y - 128.0f;
                const float angle = std::atan2(dy, dx);
                // The radius swings between 110 at the five tips and 30 between them; subtracting
                // Pi / 2 points one tip straight up.
                const float arm = 70.0f + 40.0f * std::cos(5.0f * (angle - Pi * 0.5f));
                return std::hypot(dx, dy) - arm - grow;
            };
        };
        // The darker star, 3 pixels larger, goes first and remains visible as a rim round the
        // lighter one.
        star.Shape(Mix(Colour{232.0f, 140.0f, 96.0f}, Black, 0.45f), starDistance(3.0f));
        star.Shape(Colour{232.0f, 140.0f, 96.0f}, starDistance(0.0f));
        for (int i = 0; i < 5; ++i) {
            // The same five directions as the tips, 72 degrees apart, so the rows of dots run
            // along the middle of the arms.
            const float a = Pi * 0.5f + float(i) * 2.0f * Pi / 5.0f;
            for (float r : {30.0f, 55.0f, 78.0f})
                star.Shape(Sand, [=](float x, float y) {
                    return std::hypot(x - 128.0f - r * std::cos(a), y - 128.0f - r * std::sin(a)) - 4.0f;
                });
        }
        out.JpegWithOpacity("interface/mainmenu/sea_star", star);
        WriteSwayingSign(out, "interface/mainmenu/logo_2.mlf", "interface/mainmenu/sea_star", 705.0f, 470.0f, 55.0f,
                         55.0f, 0.0f, 0.12f);
    }
}

} // namespace

// Kept by hand in step with the paths in the writers above. Textures that belong to the models are
// not listed.
const std::vector<std::string>& MenuPictureNames()
{
    static const std::vector<std::string> names = {
        "ui\\loader\\loading_screen.jpg",
        "ui\\loader\\tessaly_logo.jpg",
        "ui\\loader\\qorm_logo.jpg",
        "interface\\mainmenu\\change_video_mode.jpg",
    };
    return names;
}

// Has to match the paths given to Out::Model, apart from the slashes.
const std::vector<std::string>& MenuModelNames()
{
    static const std::vector<std::string> names = {
        "interface\\mainmenu\\chest.mlf",
        "interface\\mainmenu\\logo_0.mlf",
        "interface\\mainmenu\\logo_1.mlf",
        "interface\\mainmenu\\logo_2.mlf",
    };
    return names;
}

// An exception from any step ends the run and leaves the files already written in place.
void WriteMenuData(const fs::path& installRoot)
{
    const Out out(installRoot);
    // Shared by the writers that draw text, so the font baker is set up once.
    TextStamp text;
    WriteLoadingScreen(out, text);
    WriteLogos(out, text);
    WriteVideoModeNotice(out);
    WriteChest(out);
    WriteLogoModels(out, text);
}

} // namespace ContentKit
