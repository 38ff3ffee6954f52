/*
 * Turns the platform's enumeration into driver, device and mode objects, then picks from them.
 * Build must run first: it sorts the modes and records depths as 16 or 32, and both the device
 * choice and the mode search work on what it leaves. ChooseDevice ranks devices by kind, and
 * SelectVideoMode finds a mode for the chosen device, falling back step by step. The objects are
 * allocated with new and handed over as plain pointers, so whoever holds the driver list owns
 * them.
 */
#include "engine/render/DeviceList.h"

#include "engine/core/Config.h"
#include "engine/core/StringUtils.h"

#include <algorithm>

namespace VantorEngine {

void DeviceList::Build(const std::vector<platform::GraphicsDriver>& sources, std::vector<DisplayDriver*>& drivers)
{
    for (const platform::GraphicsDriver& source : sources) {
        DisplayDriver* driver = new DisplayDriver;
        drivers.push_back(driver);
        // Names and descriptions are cut to 63 characters; a shorter or empty text is taken whole.
        driver->description = source.description.substr(0, 63);
        driver->primary = source.primary;
        // ChooseDevice skips drivers without this flag, so a secondary driver is listed with its
        // modes but not chosen.
        driver->usable = source.rendersWindowed && source.primary;
        driver->desktop = source.desktop;
        for (const platform::DisplayMode& mode : source.modes)
            if (mode.width >= 640 && mode.height >= 400)
                driver->displayModes.push_back(mode);
        // Width decides first, then height, then depth, each descending, so 1024x768x32 comes
        // before 1024x768x16. The sort has to be finished before the devices are built, because
        // each DeviceMode keeps a pointer to an element of this vector. Sorting or growing it
        // later would make those pointers wrong.
        std::stable_sort(driver->displayModes.begin(), driver->displayModes.end(),
                         [](const platform::DisplayMode& a, const platform::DisplayMode& b) {
                             if (a.width != b.width)
                                 return a.width > b.width;
                             if (a.height != b.height)
                                 return a.height > b.height;
                             return a.bits > b.bits;
                         });

        for (const platform::GraphicsDeviceInfo& info : source.devices) {
            if (!info.hardware && !source.primary)
                continue;
            DisplayDevice* device = new DisplayDevice;
            device->name = info.name.substr(0, 63);
            device->description = info.description.substr(0, 63);
            device->info = info;
            device->hardware = info.hardware;
            for (const platform::DisplayMode& mode : driver->displayModes) {
                // A 24-bit display mode counts as renderable when the device can render 32 bits.
                // Depths other than 16, 24 and 32 give no device mode.
                const bool renders = mode.bits == 32   ? info.renders32
                                     : mode.bits == 24 ? info.renders32
                                     : mode.bits == 16 ? info.renders16
                                                       : false;
                if (!renders)
                    continue;
                DeviceMode* deviceMode = new DeviceMode;
                deviceMode->width = mode.width;
                deviceMode->height = mode.height;
                // When a driver lists both 1024x768x32 and 1024x768x24, the device gets two
                // entries that read 1024x768x32. The one from the true 32-bit mode comes first
                // because of the sort, and the exact search in SelectVideoMode stops at it.
                deviceMode->bits = mode.bits == 16 ? 16 : 32;
                deviceMode->displayMode = &mode;
                device->modes.push_back(deviceMode);
            }
            // No DeviceMode was allocated in this case, so deleting the device frees all that was
            // made for it.
            if (device->modes.empty()) {
                delete device;
                continue;
            }
            driver->devices.push_back(device);
        }
    }
}

DeviceList::DeviceChoice DeviceList::ChooseDevice(const std::vector<DisplayDriver*>& drivers, bool softwareOnly)
{
    using Kind = platform::GraphicsDeviceKind;
    DeviceChoice transformAndLighting, hardware, software, reference;
    for (DisplayDriver* driver : drivers) {
        if (!driver->usable || driver->devices.empty())
            continue;
        for (DisplayDevice* device : driver->devices) {
            const bool tnl = device->info.kind == Kind::HardwareTransformAndLighting;
            const bool ref = device->info.kind == Kind::Reference;
            // The hardware flag is tested before the kind, so the reference slot is reached only
            // by a device that is not hardware. The slot is a reference: assigning to it
            // overwrites an earlier find of the same class.
            DeviceChoice& slot =
                device->hardware ? (tnl ? transformAndLighting : hardware) : (ref ? reference : software);
            slot = {driver, device};
        }
    }
    // The order of this list is the order of preference. The pointers refer to the local slots,
    // which lets softwareOnly recognise the two hardware ones by address.
    for (const DeviceChoice* candidate : {&transformAndLighting, &hardware, &software, &reference}) {
        if (softwareOnly && (candidate == &transformAndLighting || candidate == &hardware))
            continue;
        if (candidate->device)
            return *candidate;
    }
    return {};
}

DeviceList::ModeChoice DeviceList::SelectVideoMode(const DisplayDriver& driver, DisplayDevice& device,
                                                   const std::string& videoMode, bool fullScreen,
                                                   const std::string& defaultMode)
{
    ModeChoice choice;
    choice.videoMode = videoMode;
    choice.fullScreen = fullScreen;
    const uint32_t desktopWidth = driver.desktop.width;
    const uint32_t desktopHeight = driver.desktop.height;
    // Each missing exact mode moves one step down this list and never back,
    // so the choice always ends.
    enum class Step { Requested, Default, Smallest, Desktop };
    Step step = Step::Requested;
    for (;;) {
        // Reset in each round, so no size from the previous candidate carries over when the next
        // text is parsed.
        int32_t width = 0, height = 0, bits = 0;
        if (ToLowerCopy(choice.videoMode) == "desktop") {
            width = int32_t(desktopWidth);
            height = int32_t(desktopHeight);
            bits = int32_t(driver.desktop.bits);
            // This stays set in later rounds: if the desktop mode is missing, the fallback modes
            // are also searched as full screen.
            choice.fullScreen = true;
        } else {
            ParseVideoMode(choice.videoMode, &width, &height, &bits);
        }

        // Both sides are compared as 64-bit signed values. A negative parsed width therefore stays
        // negative and simply matches no mode, instead of turning into a huge unsigned number. A
        // window as wide or as high as the desktop does not count as fitting.
        if (choice.fullScreen || (int64_t(width) < desktopWidth && int64_t(height) < desktopHeight)) {
            DeviceMode* match = nullptr;
            for (DeviceMode* mode : device.modes)
                if (int64_t(mode->width) == width && int64_t(mode->height) == height && int64_t(mode->bits) == bits) {
                    match = mode;
                    break;
                }
            if (match) {
                choice.mode = match;
                return choice;
            }
            // Set only in the first round, so it tells about the caller's mode and not about a
            // missing fallback.
            if (step == Step::Requested)
                choice.requestedMissing = true;
            // A fallback equal to the text just tried is passed over. If the request was already
            // the default, the search goes straight to 640x480x16; if that was tried too, to the
            // desktop's size.
            if (step == Step::Requested && ToLowerCopy(choice.videoMode) != ToLowerCopy(defaultMode)) {
                step = Step::Default;
                choice.videoMode = defaultMode;
            } else if (step < Step::Smallest && ToLowerCopy(choice.videoMode) != "640x480x16") {
                step = Step::Smallest;
                choice.videoMode = "640x480x16";
            } else if (step < Step::Desktop) {
                // Last the desktop's own size, which the driver lists (at its
                // depth when the device renders it, else at the other).
                step = Step::Desktop;
                // The first entry of the desktop's size is taken, then replaced if one has the
                // wanted depth. On a 16-bit desktop with entries x32 and x16, own is first the x32
                // entry and ends as the x16 one.
                DeviceMode* own = nullptr;
                for (DeviceMode* mode : device.modes)
                    if (mode->width == desktopWidth && mode->height == desktopHeight &&
                        (!own || mode->bits == (driver.desktop.bits == 16 ? 16u : 32u)))
                        own = mode;
                if (!own)
                    return choice;
                // The next round parses this text again. In full screen it finds the exact entry;
                // for a window the size equals the desktop's, so it does not fit and the window
                // search below takes over.
                choice.videoMode =
                    std::to_string(own->width) + "x" + std::to_string(own->height) + "x" + std::to_string(own->bits);
            } else {
                return choice;
            }
            continue;
        }

        // A window that does not fit the desktop: the largest mode of a
        // 4:3-friendly size inside the desktop, larger than 640 x 480.
        uint32_t bestWidth = 640, bestHeight = 480;
        DeviceMode* best = nullptr;
        // The size test is divisibility, not a ratio: 1024x768 passes, 1280x1024 fails because
        // 1024 is not a multiple of 3, and 1280x720 passes. A new best must be both wider and
        // higher than the last, so among entries of equal size the first one stays.
        for (DeviceMode* mode : device.modes)
            if (mode->width % 4 == 0 && mode->height % 3 == 0 && mode->width < desktopWidth &&
                mode->height < desktopHeight && mode->width > bestWidth && mode->height > bestHeight) {
                bestWidth = mode->width;
                bestHeight = mode->height;
                best = mode;
            }
        if (!best) {
            // Nothing qualifies (a small desktop): the largest listed mode
            // inside the desktop, else 640 x 480, so the device always has
            // a mode.
            for (DeviceMode* mode : device.modes)
                if (mode->width <= desktopWidth && mode->height <= desktopHeight) {
                    best = mode;
                    break;
                }
            if (!best) {
                for (DeviceMode* mode : device.modes)
                    if (mode->width == 640 && mode->height == 480) {
                        best = mode;
                        break;
                    }
            }
            if (!best) {
                // The new entry joins the device's list and is owned like the others, but its
                // displayMode stays null because no driver mode stands behind it.
                best = new DeviceMode;
                best->width = 640;
                best->height = 480;
                best->bits = bits == 16 ? 16 : 32;
                device.modes.push_back(best);
            }
            bestWidth = best->width;
            bestHeight = best->height;
        }
        choice.mode = best;
        // The size comes from the mode found, while the depth in the text is the one requested,
        // which can differ from best->bits.
        choice.videoMode = std::to_string(bestWidth) + "x" + std::to_string(bestHeight) + "x" + std::to_string(bits);
        return choice;
    }
}

} // namespace VantorEngine
