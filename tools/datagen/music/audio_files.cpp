// The audio files the generator writes: Ogg Vorbis through libvorbisenc for the music
// (the stream holds exactly the samples given, so a looping player loops seamlessly)
// and 16-bit PCM WAV for the sound effects.
#include "datagen/music/render.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace datagen::music {

namespace {

// Ogg hands out a page as two separate buffers. Both must reach the file, header first, before the
// next flush or pageout call on the stream, which may reuse their memory. A short write of either
// one gives false.
bool writePage(std::FILE* f, const ogg_page& page)
{
    return std::fwrite(page.header, 1, std::size_t(page.header_len), f) == std::size_t(page.header_len) &&
           std::fwrite(page.body, 1, std::size_t(page.body_len), f) == std::size_t(page.body_len);
}

} // namespace

bool writeVorbis(const std::filesystem::path& file, const Stereo& s, float quality)
{
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f)
        return false;
    vorbis_info info;
    vorbis_info_init(&info);
    // This fails for a rate or quality the encoder has no mode for. Only the info and the file
    // exist at this point, so only those two are released.
    if (vorbis_encode_init_vbr(&info, 2, kRate, quality) != 0) {
        vorbis_info_clear(&info);
        std::fclose(f);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "qx-data");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The serial depends only on the length of the name: 8 characters give 8 * 7919 + 1 = 63353.
    // Names of equal length share it, which is harmless with one stream per file.
    ogg_stream_init(&stream, int(file.filename().string().size()) * 7919 + 1); // any fixed serial

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    bool ok = true;
    // Flushing forces the three headers out even though they don't fill a page, so the audio
    // starts on a fresh page, as the Vorbis mapping for Ogg requires.
    while (ok && ogg_stream_flush(&stream, &page))
        ok = writePage(f, page);

    constexpr std::size_t kChunk = 4096;
    std::size_t at = 0;
    bool end = false;
    while (ok && !end) {
        // The last round has a count of zero: 10000 samples go in as 4096, 4096, 1808 and then 0.
        std::size_t count = std::min(kChunk, s.size() - at);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(count));
            for (std::size_t i = 0; i < count; ++i) {
                buffer[0][i] = s.left[at + i];
                buffer[1][i] = s.right[at + i];
            }
            vorbis_analysis_wrote(&dsp, int(count));
            at += count;
        } else {
            // Writing zero samples tells the encoder that the input is over. It then drains what
            // it holds and marks the last packet, which is what eventually sets end; without this
            // call the outer loop would not finish.
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (ok && vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (ok && vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                // A page comes out only once enough packets have gathered or the stream has ended,
                // so many packets pass through here without a write.
                while (ok && ogg_stream_pageout(&stream, &page)) {
                    ok = writePage(f, page);
                    if (ogg_page_eos(&page))
                        end = true;
                }
            }
        }
    }
    // The block and the encoder state refer to the info, so they are cleared before it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // The close comes first in the expression so that it runs even after a failed write, and its
    // result counts because buffered data may only fail to land here.
    return std::fclose(f) == 0 && ok;
}

bool writeWave(const std::filesystem::path& file, const Stereo& s)
{
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // A frame is two channels of two bytes, so 1000 frames give 4000 bytes. The 36 added below is
    // what follows the RIFF size field ahead of the samples, giving 4036.
    std::uint32_t bytes = std::uint32_t(s.size() * 4);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(2);
    u32(std::uint32_t(kRate));
    u32(std::uint32_t(kRate) * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Clamping before scaling keeps the rounded value within -32767..32767, so the narrowing
        // to 16 bits can't wrap; 0.5 becomes 16384.
        u16(std::uint16_t(std::int16_t(std::lround(std::clamp(s.left[i], -1.0f, 1.0f) * 32767.0f))));
        u16(std::uint16_t(std::int16_t(std::lround(std::clamp(s.right[i], -1.0f, 1.0f) * 32767.0f))));
    }
    return bool(out);
}

} // namespace datagen::music
