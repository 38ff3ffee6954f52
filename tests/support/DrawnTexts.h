#pragma once
// The texts the GUI's fonts drew in the last frame, read back from the quads
// each font queued: a glyph is known by its rectangle of the font texture,
// white space between two glyphs by the gap it leaves on the line (the pen
// moves by each character's advance). A text ends where the next glyph does
// not follow on the same line, one space or two after the last. A blank
// glyph that has a quad of its own (a no-break space) reads as itself.
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/VertexBuffer.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace TestSupport {

// The texts of one font, in the order they were queued.
inline std::vector<std::u16string> DrawnTexts(const VantorEngine::GUIFont& font)
{
    std::vector<std::u16string> texts;
    if (font.released || !font.vertexBuffer || !font.indexBuffer || font.vertexBuffer->vertexCount <= 0)
        return texts;
    const VantorEngine::VertexBuffer& vertices = *font.vertexBuffer;
    const size_t stride = vertices.vertices.size() / size_t(vertices.vertexCount);
    // A quad's second corner is the glyph's lower-left one: its position and
    // the rectangle's lower-left texture coordinates (after position, normal
    // and colour).
    constexpr size_t TextureOffset = 28;
    const size_t quads = font.indexBuffer->indexCount / 6;
    const float space = font.GetAdvance(u' ');
    float lineY = 0.0f;
    float penX = 0.0f;
    for (size_t quad = 0; quad < quads && (quad * 4 + 2) * stride <= vertices.vertices.size(); ++quad) {
        const uint8_t* corner = vertices.vertices.data() + (quad * 4 + 1) * stride;
        float x = 0.0f, y = 0.0f, u = 0.0f, v = 0.0f;
        std::memcpy(&x, corner, 4);
        std::memcpy(&y, corner + 4, 4);
        std::memcpy(&u, corner + TextureOffset, 4);
        std::memcpy(&v, corner + TextureOffset + 4, 4);
        char16_t code = 0;
        for (const auto& [glyphCode, glyph] : font.glyphs)
            if (glyph.u == u && glyph.v == v) {
                code = char16_t(glyphCode);
                break;
            }
        bool follows = !texts.empty() && std::fabs(y - lineY) < 0.01f && x >= penX - 0.01f;
        if (follows) {
            const float spaces = std::round((x - penX) / space);
            follows = spaces <= 2.0f && std::fabs(x - penX - spaces * space) < 0.02f;
            if (follows)
                texts.back().append(size_t(spaces), u' ');
        }
        if (!follows)
            texts.emplace_back();
        texts.back() += code;
        lineY = y;
        penX = x + font.GetAdvance(code);
    }
    return texts;
}

// The texts of every font of the GUI and every window's copy of one.
inline std::vector<std::u16string> DrawnTexts(const VantorEngine::GUIManager& gui)
{
    std::vector<std::u16string> texts;
    for (const auto* fonts : {&gui.fonts, &gui.windowFonts})
        for (const auto& entry : *fonts)
            for (std::u16string& text : DrawnTexts(*entry.second))
                texts.push_back(std::move(text));
    return texts;
}

} // namespace TestSupport
