// Installing the sample files into a new user folder.
#include "files/sample_install.h"

#include "files/file_bytes.h"
#include "files/file_header.h"
#include "files/garment_file.h"

#include <system_error>

namespace files {

int installSampleFiles(const std::filesystem::path& samples, const std::filesystem::path& userData)
{
    int installed = 0;
    std::error_code ec;
    // The error code form does not throw: a missing folder sets ec, the loop never runs and the
    // count stays 0.
    for (std::filesystem::directory_iterator it(samples, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path from = it->path();
        const FileKind kind = kindOfName(from.filename().string());
        if (kind == FileKind::None || kind == FileKind::Picture)
            continue;
        const std::filesystem::path to = userData / from.filename();
        // symlink_status does not follow links, so even a link whose target is gone counts as a
        // file already there.
        if (std::filesystem::exists(std::filesystem::symlink_status(to, ec)))
            continue; // the user's own file of that name stays
        std::string bytes;
        HeaderInfo info;
        // A sample with an unreadable header or above the garment size limit, which is used for
        // every kind here, is skipped without stopping the rest.
        if (!readHeader(from, kind, info, nullptr) ||
            readWholeFile(from, kMaxGarmentFileBytes, bytes) != ReadStatus::Ok)
            continue;
        if (writeFileBytes(to, bytes))
            ++installed;
    }
    return installed;
}

} // namespace files
