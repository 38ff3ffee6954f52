#pragma once
// Which textures and devices are alive, and which texture names wait to be
// deleted. A texture may be created and destroyed on any thread, but its
// OpenGL name can only be deleted by the thread that owns the context it lives
// in: a texture that dies elsewhere leaves its name here, and the device of
// that context deletes it on its next frame.
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

class DeviceTexture;
class GraphicsDevice;

class TextureLedger {
public:
    // The one ledger of the process.
    static TextureLedger& Instance();

    void AddDevice(GraphicsDevice* device);
    void RemoveDevice(GraphicsDevice* device);
    void AddTexture(DeviceTexture* texture);
    // Every device forgets the texture; its name is deleted at once when the
    // calling thread owns the context it lives in, and deferred otherwise.
    void RemoveTexture(DeviceTexture* texture);

    // Deletes the names deferred for the context, which is current on the
    // calling thread.
    void DeleteDeferred(uint64_t contextId);
    // Runs visit(texture) for every live texture, under the ledger's lock.
    template <typename Visit>
    void ForEachTexture(Visit visit)
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (DeviceTexture* texture : textures)
            visit(*texture);
    }

private:
    TextureLedger() = default;
    // The caller holds the lock.
    void DeleteDeferredLocked(uint64_t contextId);

    std::mutex mutex;
    std::vector<GraphicsDevice*> devices;
    std::vector<DeviceTexture*> textures;
    // (context, name) pairs.
    std::vector<std::pair<uint64_t, unsigned>> deferredDeletes;
};

} // namespace platform
