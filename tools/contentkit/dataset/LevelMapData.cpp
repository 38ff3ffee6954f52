#include "tools/contentkit/dataset/LevelMapData.h"

#include "tools/contentkit/dataset/LevelsData.h"
#include "tools/contentkit/levels/LevelSource.h"
#include "tools/contentkit/meshes/ProceduralMeshes.h"
#include "tools/contentkit/pictures/Picture.h"
#include "tools/contentkit/writers/AtomicFile.h"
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

// The map's road: a row of elements per stage from the top left, above the
// buttons and left of the picture frame.
constexpr float RoadLeft = 80.0f, RoadRight = 540.0f, RoadTop = 500.0f, RoadBottom = 120.0f;
// Elements stand in front of the map.
constexpr float MapDepth = 120.0f, ElementDepth = 150.0f;
// Cells of a thumbnail sheet (8 x 8) and their size.
constexpr uint32_t SheetSide = 8, CellSize = 128;
// Unlit, culling the inner faces, in front of the tank without writing depth.
constexpr uint32_t MapFlags = (ModelWriter::DefaultDrawFlags & ~0x40u) | 0x80000u;

struct Colour {
    float r, g, b;
};

uint8_t Byte(float value)
{
    return uint8_t(std::clamp(value, 0.0f, 255.0f));
}

Rgba ToRgba(Colour c, float alpha = 255.0f)
{
    return Rgba{Byte(c.r), Byte(c.g), Byte(c.b), Byte(alpha)};
}

Colour Mix(Colour a, Colour b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

const Colour DeepSea{10.0f, 46.0f, 72.0f}, Lagoon{28.0f, 112.0f, 138.0f}, Foam{190.0f, 240.0f, 246.0f},
    Sand{236.0f, 204.0f, 140.0f}, Brass{196.0f, 150.0f, 62.0f}, DarkBrass{92.0f, 62.0f, 20.0f},
    Gold{250.0f, 206.0f, 80.0f}, Stone{120.0f, 128.0f, 130.0f}, Coral{236.0f, 104.0f, 76.0f};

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
    // A picture and its opacity picture named with "_alpha".
    void JpegPair(const std::string& stem, const Picture& colour, const Picture& opacity) const
    {
        Jpeg(stem + ".jpg", colour);
        Jpeg(stem + "_alpha.jpg", opacity);
    }
    void Model(const std::string& relative, const std::vector<ModelPackageSurface>& surfaces) const
    {
        const fs::path path = data / "models" / relative;
        fs::create_directories(path.parent_path());
        if (!ModelPackageWriter::Write(path.string(), surfaces, MapFlags, 0.0f))
            throw std::runtime_error("could not write " + path.string());
    }
    void File(const std::string& relative, const std::string& bytes) const
    {
        const fs::path path = data / relative;
        fs::create_directories(path.parent_path());
        if (!WriteFileAtomically(path.string(), bytes))
            throw std::runtime_error("could not write " + path.string());
    }

private:
    fs::path data;
};

// A picture filled by a function of the pixel centre and the picture's size.
Picture Paint(uint32_t width, uint32_t height, uint32_t channels, const std::function<Rgba(float x, float y)>& paint)
{
    Picture picture(width, height, channels);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            picture.Set(x, y, paint(float(x) + 0.5f, float(y) + 0.5f));
    return picture;
}

float RoundedBox(float x, float y, float cx, float cy, float halfW, float halfH, float radius)
{
    const float dx = std::max(std::fabs(x - cx) - halfW + radius, 0.0f);
    const float dy = std::max(std::fabs(y - cy) - halfH + radius, 0.0f);
    return std::sqrt(dx * dx + dy * dy) - radius;
}

// Opacity of a rounded box: 255 inside, a soft edge of two pixels.
Rgba BoxOpacity(float distance)
{
    const float a = std::clamp(0.5f - distance * 0.5f, 0.0f, 1.0f) * 255.0f;
    return Rgba{Byte(a), Byte(a), Byte(a), 255};
}

std::string TextureName(const std::string& relative)
{
    std::string name = relative;
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

// The chart's place in the interface (GUI units) and the picture's side.
constexpr float ChartLeft = 40.0f, ChartBottom = 90.0f, ChartWidth = 560.0f, ChartHeight = 460.0f;
constexpr uint32_t ChartSide = 512;

// Distance from a point to the segment a-b.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax, dy = by - ay;
    const float length2 = dx * dx + dy * dy;
    const float t = length2 > 0.0f ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - (ax + dx * t), py - (ay + dy * t));
}

Mesh Quad(float x0, float y0, float x1, float y1, float z)
{
    Mesh quad;
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
        MeshVertex vertex;
        vertex.position = Vector3(x0 + c[0] * (x1 - x0), y0 + c[1] * (y1 - y0), z);
        vertex.normal = Vector3(0.0f, 0.0f, 1.0f);
        vertex.u = c[0];
        vertex.v = c[1];
        quad.vertices.push_back(vertex);
    }
    quad.indices = {0, 1, 2, 0, 2, 3};
    return quad;
}

// The map: a calm table of deep water behind every text of the window, and
// on it a sea chart whose road of sand, edged dark, runs from element to
// element in the order the levels are played.
void WriteMapModel(const Out& out, const std::vector<MapElementRecord>& elements)
{
    // The road's points in the chart picture's pixels.
    std::vector<std::pair<float, float>> road;
    for (const MapElementRecord& element : elements)
        road.emplace_back((element.matrix[3] - ChartLeft) / ChartWidth * float(ChartSide),
                          (element.matrix[7] - ChartBottom) / ChartHeight * float(ChartSide));
    auto roadDistance = [&](float x, float y) {
        float d = 1e9f;
        for (size_t i = 1; i < road.size(); ++i)
            d = std::min(d,
                         SegmentDistance(x, y, road[i - 1].first, road[i - 1].second, road[i].first, road[i].second));
        return d;
    };
    const Colour Water = Mix(DeepSea, Lagoon, 0.35f), Shallow = Mix(DeepSea, Lagoon, 0.7f);
    const Colour Shore = Mix(Sand, Lagoon, 0.45f), RoadSand = Mix(Sand, Foam, 0.2f);
    const Picture chart = Paint(ChartSide, ChartSide, 3, [&](float x, float y) {
        const float u = x / float(ChartSide), v = y / float(ChartSide);
        // Quiet water with a few low, muted islands.
        const float island = 0.55f + 0.25f * std::sin(u * 9.0f + std::sin(v * 5.0f)) * std::cos(v * 7.0f - u * 3.0f);
        const float depth = std::clamp((island - 0.5f) * 4.0f, 0.0f, 1.0f);
        Colour c = Mix(Water, Shallow, depth);
        if (island > 0.72f)
            c = Mix(c, Shore, 0.45f);
        const float grid = std::min(std::fmod(x, 64.0f), std::fmod(y, 64.0f));
        if (grid < 1.0f)
            c = Mix(c, Foam, 0.08f);
        // The road: sand between dark edges, a dashed line along its middle.
        const float d = roadDistance(x, y);
        if (d < 11.0f)
            c = Mix(c, Mix(DeepSea, DarkBrass, 0.5f), std::clamp(11.0f - d, 0.0f, 1.0f));
        if (d < 8.0f)
            c = Mix(c, RoadSand, std::clamp(8.0f - d, 0.0f, 1.0f));
        if (d < 1.2f && std::fmod(x + y, 14.0f) < 7.0f)
            c = Mix(c, DarkBrass, 0.45f);
        const float edge = std::min(std::min(x, float(ChartSide) - x), std::min(y, float(ChartSide) - y));
        if (edge < 8.0f)
            c = Mix(Brass, DarkBrass, edge / 8.0f);
        return ToRgba(c);
    });
    out.Jpeg("interface/map/map.jpg", chart);

    // The table under the whole window: dark water, lighter towards the
    // middle, framed in brass.
    const Picture table = Paint(256, 256, 3, [](float x, float y) {
        const float dx = (x - 128.0f) / 128.0f, dy = (y - 128.0f) / 128.0f;
        Colour c = Mix(Mix(DeepSea, Lagoon, 0.18f), Mix(DeepSea, {0, 0, 0}, 0.3f), std::min(1.0f, dx * dx + dy * dy));
        const float edge = std::min(std::min(x, 256.0f - x), std::min(y, 256.0f - y));
        if (edge < 3.0f)
            c = Mix(Brass, DarkBrass, edge / 3.0f);
        return ToRgba(c);
    });
    out.Jpeg("interface/map/table.jpg", table);

    out.Model("interface/map/map.mlf",
              {{{Quad(12.0f, 6.0f, 788.0f, 596.0f, MapDepth - 10.0f)},
                ModelPackageWriter::Textured(TextureName("interface/map/table.jpg"))},
               {{Quad(ChartLeft, ChartBottom, ChartLeft + ChartWidth, ChartBottom + ChartHeight, MapDepth)},
                ModelPackageWriter::Textured(TextureName("interface/map/map.jpg"))}});
}

// A flat round stone of the road.
Mesh Disc(float radius, float height)
{
    return MakeCylinder(radius, height, 20);
}

// The element sheets: 4 x 2 cells, frames 0 unreached, 1 passed, 2 hovered,
// 3 selected, 4 ahead; frame 0 is the top left cell. Unreached stones are
// dark slate, passed ones coral (bright on the sand of the road), the
// hovered one foam white, the selected one gold; the road ahead glows
// turquoise.
void WriteElementModels(const Out& out)
{
    const Colour frames[8] = {Mix(Stone, DeepSea, 0.55f), Coral, Foam, Gold, {70, 214, 226}, Stone, Stone, Stone};
    const Picture sheet = Paint(128, 64, 3, [&](float x, float y) {
        const uint32_t column = uint32_t(x) / 32, row = 1 - uint32_t(y) / 32;
        const Colour c = frames[row * 4 + column];
        // Each cell a little lighter in its middle, darker at its rim.
        const float cx = std::fmod(x, 32.0f) - 16.0f, cy = std::fmod(y, 32.0f) - 16.0f;
        const float r = std::min(1.0f, std::hypot(cx, cy) / 16.0f);
        return ToRgba(Mix(c, Mix(c, DeepSea, 0.5f), r * r));
    });
    out.Jpeg("interface/map/elements.jpg", sheet);

    auto sheetShader = [] {
        ShaderEntryRecord entry = ModelPackageWriter::Textured(TextureName("interface/map/elements.jpg"));
        entry.stages[0].type = 1;
        entry.stages[0].columns = 4;
        entry.stages[0].rows = 2;
        entry.stages[0].frameCount = 5;
        entry.stages[0].speed = 0.0f;
        return entry;
    };
    // The start and the checkpoints are square landings on the road, the
    // finish a larger one; the levels between are round stones on it.
    struct Element {
        const char* file;
        Mesh mesh;
    };
    const Element elements[] = {
        {"interface/map/start.mlf", MakeBevelledBrick(Vector3(26.0f, 26.0f, 8.0f), 3.0f)},
        {"interface/map/path.mlf", Disc(9.0f, 5.0f)},
        {"interface/map/path_checkpoint.mlf", Disc(13.0f, 8.0f)},
        {"interface/map/checkpoint.mlf", MakeBevelledBrick(Vector3(24.0f, 24.0f, 8.0f), 3.0f)},
        {"interface/map/finish.mlf", MakeBevelledBrick(Vector3(32.0f, 32.0f, 10.0f), 4.0f)},
    };
    for (const Element& element : elements)
        out.Model(element.file, {{{element.mesh}, sheetShader()}});

    // Soft round shadows: grey picture, opacity falling off from the middle.
    for (const char* name : {"start", "path", "checkpoint", "finish"}) {
        const Picture colour = Paint(64, 64, 3, [](float, float) { return Rgba{8, 20, 30, 255}; });
        const Picture opacity = Paint(64, 64, 1, [](float x, float y) {
            const float d = std::hypot(x - 32.0f, y - 32.0f) / 32.0f;
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f) * 170.0f;
            return Rgba{Byte(a), Byte(a), Byte(a), 255};
        });
        out.JpegPair(std::string("interface/map/") + name + "_shadow", colour, opacity);
    }
}

// The frame around the level's picture (256 x 256, the picture at (18, 14)
// of 128 x 128, the caption over its bottom rows) and the difficulty strip
// and boxes.
// The frame stands in front of the picture: it is clear over the picture,
// so that the picture keeps its contrast.
void WriteFrames(const Out& out)
{
    {
        auto distance = [](float x, float y) { return RoundedBox(x, y, 82.0f, 90.0f, 78.0f, 86.0f, 10.0f); };
        // Signed distance to the picture's square, negative inside it.
        auto window = [](float x, float y) { return std::max(std::fabs(x - 82.0f), std::fabs(y - 78.0f)) - 64.0f; };
        const Picture colour = Paint(256, 256, 3, [&](float x, float y) {
            const float d = distance(x, y);
            return ToRgba(d > -5.0f ? Mix(Brass, Gold, 0.5f + 0.5f * std::sin(x * 0.2f)) : Mix(DeepSea, Lagoon, 0.3f));
        });
        const Picture opacity = Paint(256, 256, 1, [&](float x, float y) {
            const Rgba a = BoxOpacity(distance(x, y));
            const float clear = std::clamp(0.5f - window(x, y), 0.0f, 1.0f);
            const float inside = float(a.r) * 0.85f * (1.0f - clear);
            return Rgba{Byte(inside), Byte(inside), Byte(inside), 255};
        });
        out.JpegPair("interface/map/thumbnails_window", colour, opacity);
    }
    {
        auto distance = [](float x, float y) { return RoundedBox(x, y, 256.0f, 32.0f, 250.0f, 28.0f, 14.0f); };
        const Picture colour = Paint(512, 64, 3, [&](float x, float y) {
            const float d = distance(x, y);
            return ToRgba(d > -4.0f ? Brass : Mix(DeepSea, Lagoon, 0.25f + 0.1f * std::sin(x * 0.05f)));
        });
        const Picture opacity = Paint(512, 64, 1, [&](float x, float y) {
            const Rgba a = BoxOpacity(distance(x, y));
            const float inside = float(a.r) * 0.8f;
            return Rgba{Byte(inside), Byte(inside), Byte(inside), 255};
        });
        out.JpegPair("interface/map/difficulty_background", colour, opacity);
    }
    {
        // A 2 x 2 sheet of 128 x 64 cells: unchecked, unchecked hovered,
        // checked, checked hovered (frame 0 the top left cell).
        const Colour fills[4] = {Mix(DeepSea, Lagoon, 0.4f), Lagoon, Mix(Brass, DarkBrass, 0.3f), Brass};
        const Picture colour = Paint(256, 128, 3, [&](float x, float y) {
            const uint32_t column = uint32_t(x) / 128, row = 1 - uint32_t(y) / 64;
            const float lx = std::fmod(x, 128.0f), ly = std::fmod(y, 64.0f);
            const float d = RoundedBox(lx, ly, 64.0f, 32.0f, 60.0f, 28.0f, 12.0f);
            return ToRgba(d > -3.0f ? Foam : fills[row * 2 + column]);
        });
        const Picture opacity = Paint(256, 128, 1, [&](float x, float y) {
            const float lx = std::fmod(x, 128.0f), ly = std::fmod(y, 64.0f);
            return BoxOpacity(RoundedBox(lx, ly, 64.0f, 32.0f, 60.0f, 28.0f, 12.0f));
        });
        out.JpegPair("interface/map/difficulty_check_box", colour, opacity);
    }
}

// A colour per block type, stable across builds.
Colour BlockColour(const std::string& type)
{
    uint32_t hash = 2166136261u;
    for (char c : type)
        hash = (hash ^ uint8_t(c)) * 16777619u;
    const Colour palette[] = {{220, 80, 70},   {90, 170, 220}, {240, 200, 80},  {120, 200, 110},
                              {200, 120, 210}, {230, 140, 60}, {180, 180, 190}, {90, 220, 200}};
    if (type.find("unbreakable") != std::string::npos || type.find("teleport") != std::string::npos)
        return Stone;
    return palette[hash % 8];
}

// The start-game window writes the level's caption over the thumbnail's
// bottom: 6 pixels above the picture's lower edge, in a font 20 high. Those
// rows and 4 above them are left plain floor, so that nothing drawn shows
// behind the caption's letters.
constexpr uint32_t CaptionBandTop = 30;
// The bat lies just above the band, on the first row of a JPEG block of its
// own, so that its colour does not bleed into the band.
constexpr uint32_t BatBottom = 32, BatHeight = 3, BatHalfWidth = 10;

// One cell per level: the field's floor seen from above and every block a
// small square at its place, the bat at the bottom above the caption's band.
// The floor is dark and the blocks pale enough to stand out at least 3:1
// from it.
void DrawLevel(Picture& sheet, uint32_t cell, const LevelSource& level)
{
    const uint32_t column = cell % SheetSide, row = cell / SheetSide;
    const uint32_t x0 = column * CellSize, y0 = (SheetSide - 1 - row) * CellSize;
    // The fields span x -80 .. 80 (walls included) and y -95 .. 105.
    auto toCell = [](float fx, float fy, float& px, float& py) {
        px = (fx + 80.0f) / 160.0f * float(CellSize);
        py = (fy + 95.0f) / 200.0f * float(CellSize);
    };
    for (uint32_t y = 0; y < CellSize; ++y)
        for (uint32_t x = 0; x < CellSize; ++x) {
            const float edge = float(std::min(std::min(x, CellSize - 1 - x), std::min(y, CellSize - 1 - y)));
            const Colour c = edge < 4.0f ? Brass : Mix(DeepSea, Lagoon, 0.1f + 0.15f * float(y) / CellSize);
            sheet.Set(x0 + x, y0 + y, ToRgba(c));
        }
    for (const SourceBlock& block : level.blocks) {
        float px = 0.0f, py = 0.0f;
        toCell(block.position[0], block.position[1], px, py);
        const Colour c = Mix(BlockColour(block.type), Foam, 0.25f + std::clamp(block.position[2] / 30.0f, 0.0f, 0.25f));
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const int x = int(px) + dx, y = int(py) + dy;
                if (x < 4 || y < int(CaptionBandTop) || x >= int(CellSize) - 4 || y >= int(CellSize) - 4)
                    continue;
                sheet.Set(x0 + uint32_t(x), y0 + uint32_t(y),
                          ToRgba(std::abs(dx) == 4 || std::abs(dy) == 2 ? Mix(c, DeepSea, 0.5f) : c));
            }
    }
    for (uint32_t x = CellSize / 2 - BatHalfWidth; x < CellSize / 2 + BatHalfWidth; ++x)
        for (uint32_t y = BatBottom; y < BatBottom + BatHeight; ++y)
            sheet.Set(x0 + x, y0 + y, ToRgba(Gold));
}

void WriteThumbnails(const Out& out, const std::vector<std::vector<fs::path>>& stages)
{
    Picture sheets[2] = {Picture(SheetSide * CellSize, SheetSide * CellSize, 3),
                         Picture(SheetSide * CellSize, SheetSide * CellSize, 3)};
    for (Picture& sheet : sheets)
        for (uint32_t y = 0; y < sheet.height; ++y)
            for (uint32_t x = 0; x < sheet.width; ++x)
                sheet.Set(x, y, ToRgba(DeepSea));
    uint32_t element = 0;
    for (const auto& stage : stages)
        for (const fs::path& file : stage) {
            if (element < 2 * SheetSide * SheetSide)
                DrawLevel(sheets[element / (SheetSide * SheetSide)], element % (SheetSide * SheetSide),
                          LevelSourceReader::ReadFile(file.string()));
            ++element;
        }
    out.Jpeg("interface/map/thumbnails_0.jpg", sheets[0]);
    out.Jpeg("interface/map/thumbnails_1.jpg", sheets[1]);
}

} // namespace

std::vector<MapElementRecord> LevelMapElements(const std::vector<size_t>& levelsPerStage)
{
    size_t total = 0;
    for (size_t count : levelsPerStage)
        total += count;
    std::vector<MapElementRecord> elements;
    if (total == 0)
        return elements;
    // One row of the road per stage, every other row running back, so that
    // each stage's checkpoint stands right below where the stage before it
    // ended. A stage's levels are spread over the whole row.
    const size_t rows = levelsPerStage.size();
    const float rowStep = rows > 1 ? std::min(95.0f, (RoadTop - RoadBottom) / float(rows - 1)) : 0.0f;
    size_t element = 0;
    for (size_t stage = 0; stage < levelsPerStage.size(); ++stage) {
        const size_t count = levelsPerStage[stage];
        const float columnStep = count > 1 ? (RoadRight - RoadLeft) / float(count - 1) : 0.0f;
        for (size_t level = 0; level < count; ++level, ++element) {
            MapElementRecord record;
            // The finish stands for the last level of the game.
            if (element + 1 == total && total > 1)
                record.name = "finish";
            else if (element == 0)
                record.name = "start";
            else if (level == 0)
                record.name = "checkpoint_" + std::to_string(stage);
            else
                record.name = "path_" + std::to_string(stage) + "_" + std::to_string(level);
            const float along = columnStep * float(level);
            const float x = stage % 2 == 0 ? RoadLeft + along : RoadRight - along;
            // The road winds a little up and down along its row.
            const float wiggle = std::min(8.0f, rowStep * 0.2f) * std::sin(float(level) * 1.3f + float(stage));
            record.matrix = MapTranslation(x, RoadTop - rowStep * float(stage) + wiggle, ElementDepth);
            elements.push_back(record);
        }
    }
    return elements;
}

void WriteLevelMapData(const fs::path& installRoot)
{
    const Out out(installRoot);
    const auto stages = LevelSourceFiles();
    std::vector<size_t> counts;
    size_t total = 0;
    for (const auto& stage : stages) {
        counts.push_back(stage.size());
        total += stage.size();
    }
    // The start-game window shows a thumbnail per map element from its two
    // sheets and refuses a map with more elements than they hold.
    if (total > 2 * SheetSide * SheetSide)
        throw std::runtime_error("the level map holds at most " + std::to_string(2 * SheetSide * SheetSide) +
                                 " levels, the stages have " + std::to_string(total));
    const std::vector<MapElementRecord> elements = LevelMapElements(counts);
    out.File("maps/base.mpf", WriteMapFile(elements));
    WriteMapModel(out, elements);
    WriteElementModels(out);
    WriteFrames(out);
    WriteThumbnails(out, stages);
}

} // namespace ContentKit
