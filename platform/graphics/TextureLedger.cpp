/*
 * Tracks the live devices and textures of the process, and queues texture names that could not be
 * deleted on the thread where their texture died. RemoveTexture either has the owning device drop
 * the name at once or queues it with its context id, and DeleteDeferred later deletes the queued
 * names of one context. One mutex guards the three lists.
 */
#include "platform/graphics/TextureLedger.h"

#include "platform/graphics/DeviceTexture.h"
#include "platform/graphics/GraphicsDevice.h"

#include <GL/gl.h>

#include <algorithm>
#include <thread>

namespace platform {

TextureLedger& TextureLedger::Instance()
{
    static TextureLedger ledger;
    return ledger;
}

void TextureLedger::AddDevice(GraphicsDevice* device)
{
    std::lock_guard<std::mutex> lock(mutex);
    devices.push_back(device);
}

void TextureLedger::RemoveDevice(GraphicsDevice* device)
{
    std::lock_guard<std::mutex> lock(mutex);
    // The last chance to delete this context's queued names, so the context must still be current
    // here. The lock is already held, and std::mutex cannot be locked twice, hence the Locked
    // variant.
    DeleteDeferredLocked(device->contextId);
    devices.erase(std::remove(devices.begin(), devices.end(), device), devices.end());
}

void TextureLedger::AddTexture(DeviceTexture* texture)
{
    std::lock_guard<std::mutex> lock(mutex);
    textures.push_back(texture);
}

void TextureLedger::RemoveTexture(DeviceTexture* texture)
{
    std::lock_guard<std::mutex> lock(mutex);
    textures.erase(std::remove(textures.begin(), textures.end(), texture), textures.end());
    bool deleted = false;
    for (GraphicsDevice* device : devices) {
        const bool owner =
            texture->upload.context == device->contextId && std::this_thread::get_id() == device->ownerThread;
        device->ForgetTexture(texture, owner);
        if (owner)
            deleted = true;
    }
    // Another thread cannot reach the context: its device deletes the name later.
    if (!deleted && texture->upload.name) {
        // A name is queued only while a device of its context is listed, since that device is what
        // empties the queue.
        for (GraphicsDevice* device : devices)
            if (device->contextId == texture->upload.context)
                deferredDeletes.emplace_back(texture->upload.context, texture->upload.name);
    }
}

void TextureLedger::DeleteDeferred(uint64_t contextId)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (!deferredDeletes.empty())
        DeleteDeferredLocked(contextId);
}

void TextureLedger::DeleteDeferredLocked(uint64_t contextId)
{
    for (auto& entry : deferredDeletes)
        if (entry.first == contextId)
            glDeleteTextures(1, &entry.second);
    deferredDeletes.erase(std::remove_if(deferredDeletes.begin(), deferredDeletes.end(),
                                         [contextId](const auto& entry) { return entry.first == contextId; }),
                          deferredDeletes.end());
}

} // namespace platform
