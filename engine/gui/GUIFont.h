#pragma once
// The engine's bitmap font: the glyphs of a font file ("VTFNT", version 201),
// each a rectangle of one font texture, and one model of up to 1024 textured
// quads into which text is queued character by character. Text is immediate:
// whoever wants it on screen draws it again every frame, and Flush ends the
// frame's queue; the quads queued since the last flush are what the model
// shows. A copy (CopyFrom) shares its source's glyphs and metrics and draws
// at a depth of its own, in front of one window.
//
// File layout, little-endian and packed: u32 total size, "VTFNT", i32
// version, u32 glyph count n, then n records of 22 bytes: u16 code, f32 u, v,
// du, dv, width.
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/gui/Glyph.h"

#include <cstdint>
#include <map>
#include <string>

namespace VantorEngine {

class Camera;
class FileManager;
class IndexBuffer;
class Log;
class MemoryManager;
class Model;
class ModelManager;
class ShaderDescriptor;
class ShaderManager;
class VertexBuffer;

class GUIFont {
public:
    static constexpr int32_t FileVersion = 201;
    static constexpr int32_t MaxCharacters = 1024;
    static constexpr uint32_t RecordSize = 22;
    // Depth of a loaded font's text.
    static constexpr float DirectDepth = -9.0f;

    // A released font, to be filled by CopyFrom.
    GUIFont();
    // A released font with the services Load needs.
    GUIFont(Log* log, MemoryManager* memoryManager, FileManager* fileManager, ModelManager* modelManager,
            ShaderManager* shaderManager, Camera* camera);
    ~GUIFont();
    GUIFont(const GUIFont&) = delete;
    GUIFont& operator=(const GUIFont&) = delete;

    // Builds the model and reads the font file. Never throws: a file that
    // cannot be read is logged as an error and leaves the glyphs read so far.
    void Load(const std::string& fileName, const ShaderDescriptor& descriptor);
    // This font becomes a drawing copy of another.
    void CopyFrom(GUIFont* sourceFont);
    // Clears the glyphs and deletes the model; only the first call acts.
    void Release();

    // Queues the text's quads; position is the lower-left corner of the first
    // character. There is no line breaking.
    void DrawText(const Vector2& position, const Color& color, const std::u16string& text);
    // Queues one character; white space, line feeds and characters without
    // glyph get no quad, and more than 1024 characters between two flushes
    // are dropped.
    void AddCharacter(const Vector2& position, const Color& color, char16_t character);
    // The advance of the whole text with the current metrics.
    float GetTextWidth(const std::u16string& text) const;
    float GetAdvance(char16_t character) const;
    bool HasGlyph(char16_t character) const;
    // Each glyph's lower-case form gets the same glyph where the font has none.
    void AddLowerCaseAliases();
    // Ends the frame's queue; a flush with nothing queued since the last one
    // clears what was drawn.
    void Flush();

    bool released = true;
    Log* log = nullptr;
    MemoryManager* memoryManager = nullptr;
    FileManager* fileManager = nullptr;
    ModelManager* modelManager = nullptr;
    ShaderManager* shaderManager = nullptr;
    Camera* camera = nullptr;
    GUIFont* source = nullptr;
    std::map<uint16_t, Glyph> glyphs;
    Model* model = nullptr;
    IndexBuffer* indexBuffer = nullptr;
    VertexBuffer* vertexBuffer = nullptr;
    uint8_t* lockedVertices = nullptr;
    float height = 1.0f;
    float defaultAdvance = 1.0f;
    float spacing = 1.0f;
    int32_t count = 0;

private:
    void CreateModel(const ShaderDescriptor& descriptor);
    void ReadFile(const std::string& fileName);
    void SetIndexCount(uint32_t indexCount);
};

} // namespace VantorEngine
