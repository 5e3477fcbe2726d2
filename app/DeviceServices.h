// The desktop's stand-ins for the device plug-ins and the services the capture and the ads use:
// permissions (all granted), gallery and share sheet (they say in the log what they did not do),
// JPEG encoding, whole-file writes, today's date and the house ad network. Like every service
// they must outlive the engine they are plugged into.
#pragma once

#include "backend/devices/DesktopGallery.h"
#include "backend/devices/DesktopPermissions.h"
#include "backend/devices/DesktopShareSheet.h"
#include "backend/houseads/HouseAdNetwork.h"
#include "backend/services/DiskFileSystem.h"
#include "backend/services/SystemCalendar.h"
#include "backend/services/TurboJpegEncoder.h"
#include "engine/Engine.h"

namespace quillory {

struct DeviceServices {
    explicit DeviceServices(Log& log) : permissions(log), gallery(log), share(log) {}

    void PlugInto(Engine& engine) {
        houseAds.Attach(engine.GetServices());
        engine.SetPermissions(&permissions);
        engine.SetGallery(&gallery);
        engine.SetShareSheet(&share);
        engine.SetJpegEncoder(&jpeg);
        engine.SetFileSystem(&files);
        engine.SetCalendar(&calendar);
        engine.SetAdNetwork(&houseAds);
    }

    DesktopPermissions permissions;
    DesktopGallery gallery;
    DesktopShareSheet share;
    TurboJpegEncoder jpeg;
    DiskFileSystem files;
    SystemCalendar calendar;
    HouseAdNetwork houseAds;
};

} // namespace quillory
