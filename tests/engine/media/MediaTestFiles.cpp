/*
 * Produces audio fixtures in memory and moves bytes to and from disk. Both makers fill their
 * samples from the same tone function: makeWav writes the header fields and PCM samples by hand,
 * while makeOgg feeds frames to the libvorbis encoder and muxes its packets into a growing memory
 * buffer. The Ogg path depends on its order of calls: open the encoder, describe the stream, write
 * the header, encode, flush, write the trailer, then take the buffer.
 */
#include "MediaTestFiles.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace engine::test {

// A file that cannot be opened gives an empty vector, not an exception.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

namespace {

// Low byte first, as WAV needs; bits above the lowest 16 are dropped.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A 440 Hz sine at a quarter of full scale. It depends on the absolute frame number alone, so
// blocks generated separately join without a jump in phase.
float tone(int frame, int frequency) {
    return 0.25f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * frame / frequency));
}

// libav calls report failure as a negative number; zero and positive results pass.
void check(int result, const char* what) {
    if (result < 0) throw std::runtime_error(std::string("making OGG: ") + what + " failed");
}

} // namespace

std::vector<std::uint8_t> makeWav(int frequency, int channels, int bitsPerSample, int frames) {
    // Bytes for one sample of every channel: 16-bit stereo gives 2 * 16 / 8 = 4.
    const std::uint32_t blockAlign = static_cast<std::uint32_t>(channels * bitsPerSample / 8);
    const std::uint32_t dataBytes = blockAlign * static_cast<std::uint32_t>(frames);
    std::vector<std::uint8_t> out;
    putTag(out, "RIFF");
    // The RIFF size leaves out its own eight bytes of tag and length. The 36 is 4 for WAVE, 8 + 16
    // for the fmt chunk and 8 for the data chunk's header.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, static_cast<std::uint32_t>(channels));
    put32(out, static_cast<std::uint32_t>(frequency));
    put32(out, static_cast<std::uint32_t>(frequency) * blockAlign);
    put16(out, blockAlign);
    put16(out, static_cast<std::uint32_t>(bitsPerSample));
    putTag(out, "data");
    put32(out, dataBytes);
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            const float v = tone(f, frequency);
            if (bitsPerSample == 8) {
                // 8-bit WAV samples are unsigned with silence at 128, so this tone stays between
                // 96 and 160.
                out.push_back(static_cast<std::uint8_t>(128 + std::lround(v * 127)));
            } else {
                // 16-bit samples are signed; going through int16_t and then uint16_t keeps the
                // two's complement bits of negative values.
                put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
            }
        }
    }
    return out;
}

std::vector<std::uint8_t> makeOgg(int frequency, int channels, int frames) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libvorbis");
    if (!codec) throw std::runtime_error("making OGG: no libvorbis encoder in libavcodec");

    AVFormatContext* format = nullptr;
    check(avformat_alloc_output_context2(&format, nullptr, "ogg", nullptr), "ogg muxer");
    AVCodecContext* encoder = avcodec_alloc_context3(codec);
    encoder->sample_rate = frequency;
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&encoder->ch_layout, channels);
    encoder->time_base = AVRational{1, frequency};
    encoder->bit_rate = 64000;
    check(avcodec_open2(encoder, codec, nullptr), "opening the encoder");

    AVStream* stream = avformat_new_stream(format, nullptr);
    check(avcodec_parameters_from_context(stream->codecpar, encoder), "stream parameters");
    stream->time_base = encoder->time_base;

    // Mux into memory through a dynamic buffer.
    check(avio_open_dyn_buf(&format->pb), "memory output");
    check(avformat_write_header(format, nullptr), "header");

    AVPacket* packet = av_packet_alloc();
    // Writes out the packets the encoder has ready. A nonzero result ends the loop, as when the
    // encoder wants more input or is fully flushed.
    auto drain = [&] {
        while (avcodec_receive_packet(encoder, packet) == 0) {
            // Writing the header may have changed the stream's time base, so timestamps are
            // converted from the encoder's.
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_interleaved_write_frame(format, packet), "writing a packet");
        }
    };

    AVFrame* frame = av_frame_alloc();
    // A frame size of 0 means the encoder sets no fixed length, and 1024 is used.
    const int step = encoder->frame_size > 0 ? encoder->frame_size : 1024;
    for (int start = 0; start < frames; start += step) {
        // The last frame may be short: 2500 frames in steps of 1024 give 1024, 1024 and 452.
        frame->nb_samples = std::min(step, frames - start);
        frame->format = encoder->sample_fmt;
        av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout);
        frame->sample_rate = frequency;
        // The allocation is sized from the sample count, format and channel layout, so those must
        // be set before it.
        check(av_frame_get_buffer(frame, 0), "frame buffer");
        for (int c = 0; c < channels; ++c) {
            // The sample format is planar, with one float array per channel and no interleaving.
            auto* samples = reinterpret_cast<float*>(frame->data[c]);
            for (int i = 0; i < frame->nb_samples; ++i) samples[i] = tone(start + i, frequency);
        }
        // The time base is one tick per sample frame, so the starting frame number is the
        // timestamp.
        frame->pts = start;
        check(avcodec_send_frame(encoder, frame), "encoding");
        // This also resets the frame's fields, which is why each pass sets them again.
        av_frame_unref(frame);
        drain();
    }
    // A null frame tells the encoder that input has ended, and the drain after it collects the
    // packets still held back.
    check(avcodec_send_frame(encoder, nullptr), "flushing");
    drain();
    check(av_write_trailer(format), "trailer");

    std::uint8_t* buffer = nullptr;
    // The buffer now belongs to the caller, so it is copied into the vector before av_free
    // releases it.
    const int size = avio_close_dyn_buf(format->pb, &buffer);
    format->pb = nullptr;
    std::vector<std::uint8_t> out(buffer, buffer + size);
    av_free(buffer);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&encoder);
    avformat_free_context(format);
    return out;
}

} // namespace engine::test
