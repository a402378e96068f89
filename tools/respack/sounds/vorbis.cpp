/*
 * Encodes mono samples with libvorbis and gathers the Ogg pages in a string. encodeVorbis makes
 * one Encoder per sound, whose constructor writes the headers before any audio. Chunks then pass
 * through feed into packets, and finish ends the stream and turns the waiting packets into pages,
 * so an Encoder serves for one sound.
 */
#include "respack/sounds/vorbis.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <span>
#include <stdexcept>

namespace respack {
namespace {

constexpr float kQuality = 0.3f;
constexpr size_t kChunk = 4096;

class Encoder {
public:
    Encoder() {
        vorbis_info_init(&info_);
        if (vorbis_encode_init_vbr(&info_, 1, kSampleRate, kQuality) != 0)
            throw std::runtime_error("no Vorbis encoder");
        vorbis_analysis_init(&state_, &info_);
        vorbis_block_init(&state_, &block_);
        ogg_stream_init(&stream_, /*serialno=*/1);
        writeHeaders();
    }
    ~Encoder() {
        // In reverse order of setup, as state_ refers to info_.
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&state_);
        vorbis_info_clear(&info_);
    }
    // A copy would clear the same library memory a second time.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    /// An empty chunk ends the sound.
    void feed(std::span<const float> chunk) {
        // The buffer has room for kChunk samples, so a chunk must not be longer.
        std::ranges::copy(chunk, vorbis_analysis_buffer(&state_, kChunk)[0]);
        vorbis_analysis_wrote(&state_, static_cast<int>(chunk.size()));
        // Samples that do not yet fill a block wait in state_ for the next chunk.
        while (vorbis_analysis_blockout(&state_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            for (ogg_packet packet; vorbis_bitrate_flushpacket(&state_, &packet);)
                ogg_stream_packetin(&stream_, &packet);
        }
    }

    std::string finish() {
        feed({});
        flushPages();
        return file_;
    }

private:
    void writeHeaders() {
        vorbis_comment comment;
        vorbis_comment_init(&comment);
        ogg_packet headers[3];
        vorbis_analysis_headerout(&state_, &comment, &headers[0], &headers[1], &headers[2]);
        for (ogg_packet& header : headers) ogg_stream_packetin(&stream_, &header);
        vorbis_comment_clear(&comment);
        // The headers are flushed on their own, since audio must begin on a fresh page.
        flushPages();
    }

    void flushPages() {
        for (ogg_page page; ogg_stream_flush(&stream_, &page);) {
            file_.append(page.header, page.header + page.header_len);
            file_.append(page.body, page.body + page.body_len);
        }
    }

    vorbis_info info_;
    vorbis_dsp_state state_;
    vorbis_block block_;
    ogg_stream_state stream_;
    std::string file_;
};

}  // namespace

std::string encodeVorbis(const Samples& samples) {
    Encoder encoder;
    // 10000 samples go in as 4096, 4096 and 1808. No chunk here is empty, so the sound ends only
    // in finish.
    for (size_t start = 0; start < samples.size(); start += kChunk) {
        encoder.feed(std::span(samples).subspan(start, std::min(kChunk, samples.size() - start)));
    }
    return encoder.finish();
}

}  // namespace respack
