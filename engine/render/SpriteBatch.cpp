#include "engine/render/SpriteBatch.h"

namespace VantorEngine {

SpriteBatch::~SpriteBatch() { Release(); }

void SpriteBatch::CreateSprites(uint32_t count)
{
    spriteCount = count;
    sprites.assign(count, Sprite());
    freeSprites.clear();
    freeSprites.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        freeSprites.push_back(i);
    drawList.assign(count, nullptr);
    centre = Vector3();
    depthSort = 1;
}

uint32_t SpriteBatch::AddSprite(const Vector3& position, float size, const Color& colour)
{
    if (freeSprites.empty())
        return NoSprite;
    const uint32_t index = freeSprites.back();
    freeSprites.pop_back();
    Sprite& sprite = sprites[index];
    sprite.free = 0;
    sprite.position = position;
    sprite.size = size;
    sprite.colour = colour;
    sprite.rotation = 0.0f;
    return index;
}

void SpriteBatch::Release()
{
    if (released)
        return;
    sprites.clear();
    freeSprites.clear();
    drawList.clear();
    spriteCount = 0;
    released = true;
}

} // namespace VantorEngine
