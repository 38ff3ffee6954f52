/*
 * Draws text as textured quads collected in one model. Load or CopyFrom must run first to create
 * the model and fill the glyph table. DrawText then places characters through AddCharacter, which
 * locks the vertex buffer at the first visible glyph, and Flush unlocks it and ends the batch.
 * Several DrawText calls before one Flush share the batch and its limit of MaxCharacters. The
 * index data is written once; only the number of indices in use follows the text. Both buffers
 * belong to the model, so their pointers are valid only as long as it is.
 */
#include "engine/gui/GUIFont.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/FileHeader.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/VertexBuffer.h"
#include "platform/folders/HostPath.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <cwctype>
#include <memory>
#include <utility>
#include <vector>

namespace VantorEngine {

namespace {

// Static vertices, triangle lists, vertex colours, draw class B, the owner's
// sort key, the box refitted every frame, visible.
constexpr uint32_t FontFlags = 0x48C29;
// A vertex is six floats of position and normal (24 bytes), a packed colour (4) and two texture
// coordinates (8), 36 bytes in all. AddCharacter writes by these offsets, so they must match the
// vertex format chosen by FontFlags.
constexpr uint32_t VertexStride = 36;
constexpr uint32_t ColorOffset = 24;
constexpr uint32_t TextureOffset = 28;

} // namespace

GUIFont::GUIFont() = default;

GUIFont::GUIFont(Log* newLog, MemoryManager* newMemoryManager, FileManager* newFileManager,
                 ModelManager* newModelManager, ShaderManager* newShaderManager, Camera* newCamera)
    : log(newLog), memoryManager(newMemoryManager), fileManager(newFileManager), modelManager(newModelManager),
      shaderManager(newShaderManager), camera(newCamera)
{}

GUIFont::~GUIFont()
{
    Release();
}

void GUIFont::Release()
{
    if (released)
        return;
    glyphs.clear();
    // A batch may still be open; it has to be unlocked before the model that owns the buffer is
    // deleted.
    if (vertexBuffer && vertexBuffer->locked)
        vertexBuffer->Unlock();
    modelManager->DeleteModel(model);
    model = nullptr;
    indexBuffer = nullptr;
    vertexBuffer = nullptr;
    lockedVertices = nullptr;
    released = true;
}

// Changes only how many indices are in use; the data from CreateModel stays, so 0 hides the text
// without rebuilding anything.
void GUIFont::SetIndexCount(uint32_t indexCount)
{
    indexBuffer->indexCount = indexCount;
    indexBuffer->rangeChanged = true;
}

void GUIFont::CreateModel(const ShaderDescriptor& descriptor)
{
    model = modelManager->CreateModel(FontFlags, MaxCharacters * 4, camera);
    model->name = "font_model";
    model->SetSurface(0, MaxCharacters * 6, shaderManager->Register(descriptor));
    std::vector<uint32_t> indices(static_cast<size_t>(MaxCharacters) * 6);
    // Each character owns four vertices and two triangles: for k = 2 the indices are 8, 9, 10 and
    // 10, 9, 11. This relies on the corner order in AddCharacter.
    for (uint32_t k = 0; k < static_cast<uint32_t>(MaxCharacters); ++k) {
        uint32_t* quad = indices.data() + static_cast<size_t>(k) * 6;
        quad[0] = 4 * k;
        quad[1] = 4 * k + 1;
        quad[2] = 4 * k + 2;
        quad[3] = 4 * k + 2;
        quad[4] = 4 * k + 1;
        quad[5] = 4 * k + 3;
    }
    indexBuffer = model->surfaces[0]->indexBuffer;
    vertexBuffer = model->vertexBuffer.get();
    indexBuffer->SetIndices(static_cast<uint32_t>(indices.size()), indices.data());
    SetIndexCount(0);
    model->sortKey = DirectDepth;
}

void GUIFont::Load(const std::string& fileName, const ShaderDescriptor& descriptor)
{
    if (!released) {
        glyphs.clear();
        if (vertexBuffer && vertexBuffer->locked)
            vertexBuffer->Unlock();
        modelManager->DeleteModel(model);
        released = true;
    }
    released = false;
    // Without a source, DrawText uses this font's own height, default advance and spacing.
    source = nullptr;
    lockedVertices = nullptr;
    CreateModel(descriptor);
    height = 1.0f;
    defaultAdvance = 1.0f;
    spacing = 1.0f;
    count = 0;
    // A failed read is logged and not passed on. The font keeps its model and the glyphs read so
    // far, and characters without a glyph still advance by the default width.
    try {
        ReadFile(fileName);
    } catch (const FileError& error) {
        // The system says nothing of a file that is not there: that it is
        // missing is the reason.
        const bool missing = error.reason.empty() && !fileManager->Exists(fileName);
        log->Error(missing ? error.message + ": " + std::strerror(ENOENT) : error.Explained());
    }
}

void GUIFont::ReadFile(const std::string& fileName)
{
    std::unique_ptr<FileBinary> file(fileManager->OpenBinary(fileName, false, false));
    FileHeader header;
    file->Read(sizeof header, &header);
    // The stored size must equal the real one, so a file cut short is refused before any glyph is
    // read.
    if (std::memcmp(header.magic, "VTFNT", 5) != 0 || header.totalSize != static_cast<uint32_t>(file->size))
        throw FileError("Incorrect \"" + platform::ToShownPath(fileName) + "\" file format");
    if (header.version != FileVersion)
        throw FileError("Incorrect \"" + platform::ToShownPath(fileName) + "\" format version, current is " +
                        std::to_string(FileVersion));
    uint32_t glyphCount = 0;
    file->Read(4, &glyphCount);
    for (uint32_t i = 0; i < glyphCount; ++i) {
        uint8_t record[RecordSize];
        file->Read(RecordSize, record);
        Glyph glyph;
        // The record is packed: a two-byte code, then floats at offsets 2, 6, 10, 14 and 18. None
        // of these is a multiple of four, so the fields are copied out instead of read through a
        // cast pointer.
        std::memcpy(&glyph.code, record, 2);
        std::memcpy(&glyph.u, record + 2, 4);
        std::memcpy(&glyph.v, record + 6, 4);
        std::memcpy(&glyph.du, record + 10, 4);
        std::memcpy(&glyph.dv, record + 14, 4);
        std::memcpy(&glyph.width, record + 18, 4);
        // The first record of a code stays.
        glyphs.emplace(glyph.code, glyph);
    }
}

// Makes a font with its own model, so its text can be drawn and sorted apart from the source's.
// The glyphs are copied once, and ones added to the source later do not reach the copy. The source
// pointer is kept and read on each DrawText, so the source must outlive that use.
void GUIFont::CopyFrom(GUIFont* sourceFont)
{
    if (!released) {
        glyphs.clear();
        if (vertexBuffer && vertexBuffer->locked)
            vertexBuffer->Unlock();
        modelManager->DeleteModel(model);
        model = nullptr;
        released = true;
    }
    released = false;
    log = sourceFont->log;
    memoryManager = sourceFont->memoryManager;
    fileManager = sourceFont->fileManager;
    modelManager = sourceFont->modelManager;
    shaderManager = sourceFont->shaderManager;
    camera = sourceFont->camera;
    source = sourceFont;
    lockedVertices = nullptr;
    model = modelManager->CloneModel(sourceFont->model, 0);
    model->flags |= ModelFlags::Visible;
    indexBuffer = model->surfaces[0]->indexBuffer;
    vertexBuffer = model->vertexBuffer.get();
    SetIndexCount(0);
    // An owner that wants another depth has to set it after this call, as GUIEditBox does through
    // SetLayer.
    model->sortKey = DirectDepth;
    count = 0;
    if (sourceFont != this)
        glyphs = sourceFont->glyphs;
    height = sourceFont->height;
    defaultAdvance = sourceFont->defaultAdvance;
    spacing = sourceFont->spacing;
}

bool GUIFont::HasGlyph(char16_t character) const
{
    return glyphs.find(static_cast<uint16_t>(character)) != glyphs.end();
}

// Widths are stored as fractions of the height: width 0.5 at height 16 with spacing 1 advances by
// 8. Spacing is not applied to a character without a glyph.
float GUIFont::GetAdvance(char16_t character) const
{
    const auto found = glyphs.find(static_cast<uint16_t>(character));
    if (found == glyphs.end())
        return defaultAdvance * height;
    return found->second.width * height * spacing;
}

float GUIFont::GetTextWidth(const std::u16string& text) const
{
    float width = 0.0f;
    for (char16_t character : text)
        width += GetAdvance(character);
    return width;
}

void GUIFont::AddCharacter(const Vector2& position, const Color& color, char16_t character)
{
    // Characters beyond the limit are dropped without an error.
    if (released || count >= MaxCharacters)
        return;
    // White space takes up no quad; DrawText still advances past it.
    if (character == u'\n' || std::iswspace(static_cast<wint_t>(character)))
        return;
    const auto found = glyphs.find(static_cast<uint16_t>(character));
    if (found == glyphs.end())
        return;
    const Glyph& glyph = found->second;
    // The whole buffer is locked once per batch and stays locked until Flush, so later characters
    // write through the same pointer.
    if (!vertexBuffer->locked)
        lockedVertices = static_cast<uint8_t*>(vertexBuffer->Lock(0, vertexBuffer->vertexCount));
    const uint32_t packed = vertexBuffer->PackColor(color);
    const float h = height;
    const float right = position.x + glyph.width * h;
    // The position is the lower-left corner of the glyph's cell. The corners run top left, bottom
    // left, top right, bottom right.
    const float corners[4][4] = {
        {position.x, position.y + h, glyph.u, glyph.v + glyph.dv},
        {position.x, position.y, glyph.u, glyph.v},
        {right, position.y + h, glyph.u + glyph.du, glyph.v + glyph.dv},
        {right, position.y, glyph.u + glyph.du, glyph.v},
    };
    uint8_t* vertex = lockedVertices + static_cast<size_t>(count) * 4 * VertexStride;
    for (const auto& corner : corners) {
        const float xyz[6] = {corner[0], corner[1], 0.0f, 0.0f, 0.0f, 1.0f};
        std::memcpy(vertex, xyz, sizeof xyz);
        std::memcpy(vertex + ColorOffset, &packed, 4);
        std::memcpy(vertex + TextureOffset, corner + 2, 8);
        vertex += VertexStride;
    }
    ++count;
    // The index count grows with each quad, so three visible characters make 18 indices.
    SetIndexCount(static_cast<uint32_t>(count) * 6);
}

void GUIFont::DrawText(const Vector2& position, const Color& color, const std::u16string& text)
{
    if (source) {
        // Read again on each call, so a height set on the source after the copy was made takes
        // effect here.
        height = source->height;
        defaultAdvance = source->defaultAdvance;
        spacing = source->spacing;
    }
    // Glyph cells are whole pixels of the 800 x 600 interface: a text that
    // starts between two pixels would be smeared over both by the texture's
    // filtering, its thin strokes dimmed, so it starts on the nearest one.
    const Vector2 start(std::round(position.x), std::round(position.y));
    float x = 0.0f;
    // A newline does not start a new line; like other characters it only moves x by its advance.
    for (char16_t character : text) {
        AddCharacter(Vector2(start.x + x, start.y), color, character);
        x += GetAdvance(character);
    }
}

void GUIFont::Flush()
{
    if (released)
        return;
    // A batch with characters keeps its index count, so the text stays on screen after Flush. Only
    // a Flush with nothing added since the last one sets the count to 0, which is how callers hide
    // old text.
    if (count == 0)
        SetIndexCount(0);
    count = 0;
    if (vertexBuffer->locked)
        vertexBuffer->Unlock();
    lockedVertices = nullptr;
}

// Gives lower-case codes the picture and width of their capitals where the font has no glyph of
// its own, so that HasGlyph accepts them too. What counts as lower case follows the current C
// locale.
void GUIFont::AddLowerCaseAliases()
{
    // The pairs are collected first so that glyphs is not changed while it is being walked.
    std::vector<std::pair<uint16_t, uint16_t>> pairs;
    for (const auto& [code, glyph] : glyphs) {
        const uint16_t lower = static_cast<uint16_t>(std::towlower(static_cast<wint_t>(code)));
        if (lower != code && glyphs.find(lower) == glyphs.end())
            pairs.emplace_back(code, lower);
    }
    for (const auto& [code, lower] : pairs) {
        // Two codes can share one lower-case form; the first pair then supplies the alias.
        if (glyphs.find(lower) != glyphs.end())
            continue;
        Glyph alias = glyphs[code];
        alias.code = lower;
        glyphs.emplace(lower, alias);
    }
}

} // namespace VantorEngine
