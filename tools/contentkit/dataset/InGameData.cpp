/*
 * Paints the pictures of the in-game windows in code, builds the meshes that carry them, and
 * writes both below the install root's data folder. A painter fills a colour picture and, for the
 * blended models, a grey opacity picture of the same size; these are saved as JPEG files and then
 * named by the model that shows them. Everything goes through Out, which turns a failed write into
 * an exception, so files written before the failure stay on disk.
 */
#include "tools/contentkit/dataset/InGameData.h"

#include "tools/contentkit/meshes/ProceduralMeshes.h"
#include "tools/contentkit/pictures/Picture.h"
#include "tools/contentkit/writers/JpegWriter.h"
#include "tools/contentkit/writers/ModelPackageWriter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace ContentKit {

using VantorEngine::Vector3;
namespace fs = std::filesystem;

namespace {

constexpr float Pi = 3.14159265f;
// Interface models are unlit and seen from the front only; the blended ones
// are drawn after the solid ones.
constexpr uint32_t FlatFlags = ModelWriter::DefaultDrawFlags & ~(0x40u | 0x2000u);
constexpr uint32_t BlendedFlags = (FlatFlags & ~0x200u) | 0x400u;

struct Out {
    fs::path data;

    void Check(bool written, const std::string& relative) const
    {
        if (!written)
            throw std::runtime_error("could not write " + (data / relative).string());
    }
    void Jpeg(const std::string& relative, const Picture& picture) const
    {
        Check(SaveJpeg((data / "textures" / relative).string(), picture, 90), relative);
    }
    // All frames go into one surface and share one texture and opacity picture. The file path is
    // written with forward slashes, the texture names stored in the model with backslashes.
    void Model(const std::string& relative, const std::vector<Mesh>& frames, const std::string& texture,
               const std::string& opacity, uint32_t flags, float speed = 0.0f) const
    {
        Check(ModelPackageWriter::Write((data / "models" / relative).string(),
                                        {{frames, ModelPackageWriter::Textured(texture, opacity, false)}}, flags,
                                        speed),
              relative);
    }
};

uint8_t Byte(float value)
{
    // The painters overshoot on purpose, and casting a float outside 0 to 255 would be undefined.
    // A counter plate's blue can reach about 298 where rim and sheen meet, and becomes 255 here.
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

// A flat rectangle in interface units facing the viewer (+z), u and v over it.
Mesh Rectangle(float left, float bottom, float right, float top)
{
    Mesh mesh;
    const Vector3 normal(0.0f, 0.0f, 1.0f);
    // Corners run counter-clockwise from the lower left, so both triangles face +z. v grows
    // upwards, matching pictures whose row 0 is the bottom one.
    mesh.vertices = {{Vector3(left, bottom, 0.0f), normal, 0.0f, 0.0f},
                     {Vector3(right, bottom, 0.0f), normal, 1.0f, 0.0f},
                     {Vector3(right, top, 0.0f), normal, 1.0f, 1.0f},
                     {Vector3(left, top, 0.0f), normal, 0.0f, 1.0f}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

// How far a point lies inside a rounded rectangle of the picture, in pixels
// (negative outside).
float Inside(float x, float y, float width, float height, float radius)
{
    // dx and dy tell how far the point lies beyond the centre of the nearest corner arc; they are
    // 0 along the straight parts.
    const float dx = std::max(std::max(radius - x, x - (width - radius)), 0.0f);
    const float dy = std::max(std::max(radius - y, y - (height - radius)), 0.0f);
    const float corner = radius - std::sqrt(dx * dx + dy * dy);
    const float edge = std::min(std::min(x, width - x), std::min(y, height - y));
    // Only the corner squares measure against the arc. In a 128 x 64 picture with radius 14, the
    // point (0.5, 0.5) gives 14 - 19.1 = -5.1, outside, though it is 0.5 from the straight edges.
    return (dx > 0.0f && dy > 0.0f) ? corner : edge;
}

// A glassy plate: deep sea blue with a brighter rim and a sheen along the
// top; its opacity fades at the rounded edge.
void Plate(uint32_t width, uint32_t height, float radius, float tint, Picture& colour, Picture& opacity)
{
    // Both pictures are replaced, so a caller may pass used ones, as WritePanel does for each
    // counter.
    colour = Picture(width, height, 3);
    opacity = Picture(width, height, 1);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            const float inside = Inside(fx, fy, float(width), float(height), radius);
            // The rim is brightest 3 pixels inside the edge and gone at 0.5 and 5.5 pixels.
            const float rim = std::clamp(1.0f - std::fabs(inside - 3.0f) / 2.5f, 0.0f, 1.0f);
            // The cube keeps the sheen near the top: about 0.06 at half height, 0.5 at the upper
            // edge.
            const float sheen = std::pow(fy / height, 3.0f) * 0.5f;
            const float ripple = 0.06f * std::sin(fx * 0.09f + fy * 0.05f);
            const float r = 20 + 30 * tint + 70 * sheen + 180 * rim;
            const float g = 70 + 40 * tint + 90 * sheen + 170 * rim + 40 * ripple;
            const float b = 110 + 30 * tint + 100 * sheen + 120 * rim + 60 * ripple;
            colour.Set(x, y, Rgba{Byte(r), Byte(g), Byte(b), 255});
            // Opacity rises over the first two pixels inside the edge. The body settles at 0.82
            // (209 of 255), and the rim's peak is fully opaque.
            const float a = std::clamp(inside / 2.0f, 0.0f, 1.0f) * (0.82f + 0.18f * rim);
            opacity.Set(x, y, Rgba{Byte(255 * a), Byte(255 * a), Byte(255 * a), 255});
        }
}

// The counter's face: the plate with a small shot drawn at its left.
void CounterPicture(float hue, Picture& colour, Picture& opacity)
{
    // The size must match the loops below. Only the colour is painted over afterwards, so the shot
    // is as translucent as the plate around it.
    Plate(128, 64, 14.0f, 0.5f, colour, opacity);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 128; ++x) {
            // An upright ellipse around (24, 32), 9 pixels to each side and 20 up and down; d is
            // the squared distance, 1 at its outline.
            const float dx = (x + 0.5f - 24.0f) / 9.0f, dy = (y + 0.5f - 32.0f) / 20.0f;
            const float d = dx * dx + dy * dy;
            if (d > 1.0f)
                continue;
            const float light = 0.6f + 0.4f * (1.0f - d);
            // At full light hue 1 gives (250, 150, 90) and hue 0 gives (180, 210, 90).
            colour.Set(
                x, y,
                Rgba{Byte((180 + 70 * hue) * light), Byte((150 + 60 * (1 - hue)) * light), Byte(90 * light), 255});
        }
}

// A round face in a colour of its own: eyes and a smile; opacity a disc.
void FacePicture(int index, Picture& colour, Picture& opacity)
{
    // One row per face. The index is not checked, so it must stay within 0 to 6, as the loop in
    // WriteFaces keeps it.
    const float hues[7][3] = {{250, 200, 80}, {120, 210, 250}, {250, 140, 160}, {150, 240, 150},
                              {240, 170, 90}, {200, 160, 250}, {110, 230, 210}};
    const uint32_t size = 64;
    colour = Picture(size, size, 3);
    opacity = Picture(size, size, 1);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            // Coordinates run from -1 to 1 with py upwards, so the light below comes from the
            // upper left.
            const float px = (x + 0.5f) / size * 2.0f - 1.0f, py = (y + 0.5f) / size * 2.0f - 1.0f;
            const float r = std::sqrt(px * px + py * py);
            float light = 0.75f + 0.35f * (px * -0.4f + py * 0.6f);
            const auto eye = [&](float ex) { return std::hypot(px - ex, py - 0.25f) < 0.13f; };
            // The mouth is a ring of radius 0.5 around (0, 0.15); the test for py below -0.05
            // keeps just its lower arc, which reads as a smile.
            const float mouth = std::fabs(std::hypot(px, py - 0.15f) - 0.5f);
            if (eye(-0.3f) || eye(0.3f) || (mouth < 0.06f && py < -0.05f))
                light = 0.15f;
            colour.Set(
                x, y,
                Rgba{Byte(hues[index][0] * light), Byte(hues[index][1] * light), Byte(hues[index][2] * light), 255});
            // Solid out to radius 0.92, clear from 0.97.
            const float a = std::clamp((0.97f - r) * 20.0f, 0.0f, 1.0f);
            opacity.Set(x, y, Rgba{Byte(255 * a), Byte(255 * a), Byte(255 * a), 255});
        }
}

void WritePanel(const Out& out)
{
    Picture colour, opacity;
    Plate(512, 32, 10.0f, 0.0f, colour, opacity);
    out.Jpeg("interface/ingamemenu/game_panel.jpg", colour);
    out.Jpeg("interface/ingamemenu/game_panel_alpha.jpg", opacity);
    out.Model("interface/ingamemenu/game_panel.mlf", {Rectangle(4.0f, 2.0f, 796.0f, 46.0f)},
              "interface\\ingamemenu\\game_panel.jpg", "interface\\ingamemenu\\game_panel_alpha.jpg", BlendedFlags);

    // Counters hang just above the top edge and slide down by up to 67
    // units; their holders, a darker plate, slide a little further behind.
    struct Counter {
        const char* name;
        float left, bottom;
        float hue;
    };
    const Counter counters[] = {
        {"rocket", 690.0f, 600.0f, 1.0f}, {"torpedo", 54.0f, 600.0f, 0.0f}, {"rail", 366.0f, 585.0f, 0.5f}};
    Picture holderColour, holderOpacity;
    // The negative tint darkens the plate: its base red falls from 20 to 2. All three holder
    // models share this one picture.
    Plate(128, 64, 16.0f, -0.6f, holderColour, holderOpacity);
    out.Jpeg("interface/ingamemenu/counter_holder.jpg", holderColour);
    out.Jpeg("interface/ingamemenu/counter_holder_alpha.jpg", holderOpacity);
    for (const Counter& counter : counters) {
        const std::string base = std::string("interface/ingamemenu/") + counter.name + "_counter";
        const std::string texture = std::string("interface\\ingamemenu\\") + counter.name + "_counter";
        CounterPicture(counter.hue, colour, opacity);
        out.Jpeg(base + ".jpg", colour);
        out.Jpeg(base + "_alpha.jpg", opacity);
        out.Model(base + ".mlf",
                  {Rectangle(counter.left, counter.bottom, counter.left + 100.0f, counter.bottom + 62.0f)},
                  texture + ".jpg", texture + "_alpha.jpg", BlendedFlags);
        // The holder reaches 6 units past the counter on both sides and 8 above it. Both
        // rectangles lie at z 0, so the meshes themselves do not put one behind the other.
        out.Model(
            base + "_holder.mlf",
            {Rectangle(counter.left - 6.0f, counter.bottom + 4.0f, counter.left + 106.0f, counter.bottom + 70.0f)},
            "interface\\ingamemenu\\counter_holder.jpg", "interface\\ingamemenu\\counter_holder_alpha.jpg",
            BlendedFlags);
    }
}

// Seven frames: 0 hidden below the panel, 3 up above it, 6 down again.
void WriteFaces(const Out& out)
{
    for (int i = 0; i < 7; ++i) {
        Picture colour, opacity;
        FacePicture(i, colour, opacity);
        const std::string name = "interface/ingamemenu/face_" + std::to_string(i);
        const std::string texture = "interface\\ingamemenu\\face_" + std::to_string(i);
        out.Jpeg(name + ".jpg", colour);
        out.Jpeg(name + "_alpha.jpg", opacity);
        // Faces stand 110 units apart, from x 70 to 730; the last one ends at 786.
        const float x = 70.0f + 110.0f * i;
        std::vector<Mesh> frames;
        for (int frame = 0; frame < 7; ++frame) {
            // The frame is mirrored around 3, so the sine runs 0, 0.5, 0.87, 1 and back. The
            // bottom edge goes -10, 19, 40, 48: in frame 0 the face's top is at 46, level with the
            // panel's top, and in frame 3 its bottom clears the panel by 2.
            const float up = std::sin(Pi * std::min(frame, 6 - frame) / 6.0f);
            const float bottom = -10.0f + 58.0f * up;
            frames.push_back(Rectangle(x, bottom, x + 56.0f, bottom + 56.0f));
        }
        out.Model(name + ".mlf", frames, texture + ".jpg", texture + "_alpha.jpg", BlendedFlags);
    }
}

// A warm sandy skin with a soft bevel, in one of two shades (the bonus block's frames).
Picture BlockSkin(float glow)
{
    Picture picture(64, 64, 3);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
            // x and y never exceed 63, so the unsigned subtractions cannot wrap. The bevel is
            // complete 8 pixels in.
            const float edge = std::min(std::min(x, 63 - x), std::min(y, 63 - y)) / 8.0f;
            const float bevel = std::clamp(edge, 0.0f, 1.0f);
            // Negative products are cut to 0 first, because the even power would turn them into
            // sparks too. The power shrinks each peak to a small dot, and the dots show only where
            // glow is above 0.
            const float spark = std::pow(std::max(0.0f, std::sin(x * 0.3f) * std::sin(y * 0.3f)), 8.0f);
            picture.Set(x, y,
                        Rgba{Byte(140 + 90 * bevel + 80 * glow * spark + 30 * glow),
                             Byte(110 + 70 * bevel + 60 * glow * spark), Byte(200 * (1 - bevel) + 40 + 20 * glow),
                             255});
        }
    return picture;
}

void WriteTipIllustrations(const Out& out)
{
    // Both frames are written, but the model below names only the first.
    out.Jpeg("blocks/simple/bonus_1x1x1_1_0.jpg", BlockSkin(0.0f));
    out.Jpeg("blocks/simple/bonus_1x1x1_1_1.jpg", BlockSkin(1.0f));
    out.Model("blocks/high-poly/simple/simple_1x1x1.mlf", {MakeBevelledBrick(Vector3(4.0f, 2.0f, 2.0f), 0.3f)},
              "blocks\\simple\\bonus_1x1x1_1_0.jpg", "", ModelWriter::DefaultDrawFlags);

    Picture mine(64, 64, 3);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
            // The product passes 0.85 only near its peaks, which leaves small separate rivets.
            const float rivet = std::sin(x * 0.8f) * std::sin(y * 0.8f) > 0.85f ? 60.0f : 0.0f;
            // Adding y lightens the skin towards the top.
            mine.Set(x, y, Rgba{Byte(70 + rivet + y), Byte(60 + rivet + y * 0.6f), Byte(55 + rivet), 255});
        }
    out.Jpeg("blocks/advanced/mine.jpg", mine);
    // A round mine with six spikes.
    Mesh body = MakeSphere(1.2f, 16, 10);
    const Vector3 spikes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& direction : spikes) {
        Mesh spike = MakeSphere(0.3f, 8, 6);
        // The spikes' centres lie 1.3 from the middle, against 1.2 for the body. Each is moved
        // before it is appended, because the body must stay at the origin.
        spike.Translate(Vector3(direction.x * 1.3f, direction.y * 1.3f, direction.z * 1.3f));
        body.Append(spike);
    }
    out.Model("blocks/common/advanced/mine.mlf", {body}, "blocks\\advanced\\mine.jpg", "",
              ModelWriter::DefaultDrawFlags);
}

} // namespace

// The three groups do not depend on each other's files, so their order is free. The first failed
// write leaves here as std::runtime_error and skips the rest.
void WriteInGameData(const fs::path& installRoot)
{
    const Out out{installRoot / "data"};
    WritePanel(out);
    WriteFaces(out);
    WriteTipIllustrations(out);
}

} // namespace ContentKit
