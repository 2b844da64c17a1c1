// Saving the picture view: the first free "BYYMMDD_NNN.bmp" of the day in user/bmp,
// created exclusively so that no picture is ever written over, and a message for a day
// that is full or a write that failed.
#include "tryon_screen/tryon_parts.h"
#include "tryon_screen/tryon_screen.h"

#include "base/trace.h"
#include "platform/file_io.h"
#include "platform/local_date.h"
#include "program/screen_protocol.h"
#include "raster/bmp.h"
#include "ui/message_box.h"

#include <cerrno>
#include <cstdio>
#include <string_view>

namespace tryon_screen {

std::filesystem::path pictureName(const std::filesystem::path& folder, const PictureDate& d, int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "B%02d%02d%02d_%03d.bmp", ((d.year % 100) + 100) % 100, d.month % 100,
                  d.day % 100, n % 1000);
    return folder / name;
}

SaveResult saveScreenPicture(Program& p, const std::filesystem::path& folder, const PictureDate& d,
                             std::filesystem::path& written)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec))
        return SaveResult::Failed;
    std::vector<std::uint8_t> bytes;
    for (int n = 1; n <= kPicturesPerDay; ++n) {
        std::filesystem::path file = pictureName(folder, d, n);
        // A name taken by anything, a dangling link included, is passed over.
        if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found)
            continue;
        if (bytes.empty())
            bytes = raster::encodeBmp24(p.surfaces.screen, tryon::kViewWidth, tryon::kViewHeight);
        platform::FileHandle f = platform::createNewFile(file, 0644, ec);
        if (ec == std::errc::file_exists)
            continue; // made meanwhile by someone else
        if (ec)
            return SaveResult::Failed;
        std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        ec = platform::writeAll(f, data);
        if (!ec)
            ec = platform::syncFile(f);
        std::error_code closed = f.close();
        if (ec || closed) {
            std::filesystem::remove(file, closed); // no half picture is left behind
            return SaveResult::Failed;
        }
        written = file;
        return SaveResult::Saved;
    }
    return SaveResult::DayFull;
}

void savePicture(Program& p)
{
    platform::LocalDate today = platform::localDate();
    std::filesystem::path folder = p.folders.pictures.empty() ? p.folders.user / "bmp" : p.folders.pictures;
    std::filesystem::path written;
    switch (saveScreenPicture(p, folder, {today.year, today.month, today.day}, written)) {
    case SaveResult::Saved:
        p.tryOn.lastSaved = written;
        base::traceText(p.trace, "write", written.string());
        ui::showNotice(p, kSavedNotice, 0);
        break;
    case SaveResult::DayFull: program::postMessage(p, kDayFullMessage); break;
    case SaveResult::Failed: ui::showNotice(p, kSaveFailedNotice, 0); break;
    }
    program::setRepaint(p, app::kRepaint);
}

} // namespace tryon_screen
