/*
 * Encodes small mp4 movies for the tests, one flat-colour picture per frame with an optional sine
 * tone, and gives them a temporary folder to live in. Data goes from raw pictures or samples
 * through an encoder, and the packets then go to the muxer. Each encoder is drained after every
 * frame and again after a null frame that flushes it. The header has to come before the packets
 * and the trailer after them. The two folder classes work by lifetime: their constructors set up
 * the directory or the environment variable and their destructors undo it.
 */
#include "TestClip.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <stdexcept>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

namespace videotest {
namespace {

// FFmpeg reports errors as negative numbers; zero and positive results both count as success, as
// avformat_write_header may return 1.
void check(int result, const char* what) {
    if (result < 0) throw std::runtime_error(std::string("making a test clip: ") + what + " failed");
}

// Owns the codec context only: the stream belongs to the format context and goes with it. A codec
// left null is fine to free, as in a clip without sound.
struct Encoder {
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    ~Encoder() { avcodec_free_context(&codec); }
};

// Writes out whatever packets the encoder has ready. A nonzero result ends the loop, normally
// because the encoder wants more input or has been flushed to its end. The duration is in the
// codec's time base, since it is set before the rescaling.
void drain(AVFormatContext* format, Encoder& e, AVPacket* packet, std::int64_t duration) {
    while (avcodec_receive_packet(e.codec, packet) == 0) {
        // Without a duration the muxer lets the movie end at the last frame's start.
        if (packet->duration <= 0) packet->duration = duration;
        // The muxer may pick its own stream time base when the header is written. If it were
        // 1/10240, picture 3 at 10 frames a second would go from 3 to 3072.
        av_packet_rescale_ts(packet, e.codec->time_base, e.stream->time_base);
        packet->stream_index = e.stream->index;
        // This call takes over the packet's data and leaves the packet blank, so one packet serves
        // the whole clip.
        check(av_interleaved_write_frame(format, packet), "writing a packet");
    }
}

} // namespace

// Eight colours at 10 frames a second make a 0.8 s movie.
const std::vector<engine::Rgba8> kPalette = {
    {220, 30, 30, 255}, {30, 200, 60, 255}, {40, 60, 220, 255}, {240, 240, 240, 255},
    {230, 200, 40, 255}, {20, 20, 20, 255}, {200, 40, 200, 255}, {40, 200, 200, 255},
};

// Encoding and the trip through YUV shift colours a little, hence the tolerance; alpha is not
// carried by the video and must match exactly.
bool near(engine::Rgba8 a, engine::Rgba8 b) {
    return std::abs(a.r - b.r) <= kColourTolerance && std::abs(a.g - b.g) <= kColourTolerance &&
           std::abs(a.b - b.b) <= kColourTolerance && a.a == b.a;
}

void writeClip(const std::filesystem::path& path, const ClipSpec& spec) {
    AVFormatContext* format = nullptr;
    check(avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str()), "mp4 muxer");
    // Such a container keeps the codec's setup data in its header, so the encoders need the flag
    // before they are opened.
    const bool globalHeader = (format->oformat->flags & AVFMT_GLOBALHEADER) != 0;

    Encoder video;
    const AVCodec* mpeg4 = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!mpeg4) throw std::runtime_error("making a test clip: no MPEG-4 encoder");
    video.codec = avcodec_alloc_context3(mpeg4);
    video.codec->width = spec.width;
    video.codec->height = spec.height;
    video.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    video.codec->time_base = AVRational{1, spec.fps};
    video.codec->framerate = AVRational{spec.fps, 1};
    video.codec->gop_size = 4;
    // Without B-frames packets leave the encoder in the order the pictures are shown.
    video.codec->max_b_frames = 0;
    video.codec->bit_rate = 400000;
    if (globalHeader) video.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(video.codec, mpeg4, nullptr), "opening the video encoder");
    video.stream = avformat_new_stream(format, nullptr);
    check(avcodec_parameters_from_context(video.stream->codecpar, video.codec), "video parameters");
    video.stream->time_base = video.codec->time_base;

    Encoder audio;
    if (spec.soundSeconds > 0) {
        const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!aac) throw std::runtime_error("making a test clip: no AAC encoder");
        audio.codec = avcodec_alloc_context3(aac);
        audio.codec->sample_rate = spec.soundRate;
        audio.codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
        av_channel_layout_default(&audio.codec->ch_layout, spec.soundChannels);
        audio.codec->time_base = AVRational{1, spec.soundRate};
        audio.codec->bit_rate = 64000;
        if (globalHeader) audio.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        check(avcodec_open2(audio.codec, aac, nullptr), "opening the audio encoder");
        audio.stream = avformat_new_stream(format, nullptr);
        check(avcodec_parameters_from_context(audio.stream->codecpar, audio.codec), "audio parameters");
        audio.stream->time_base = audio.codec->time_base;
    }

    check(avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE), "opening the file");
    check(avformat_write_header(format, nullptr), "header");
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();

    SwsContext* toYuv = sws_getContext(spec.width, spec.height, AV_PIX_FMT_RGBA, spec.width, spec.height,
                                       AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    for (std::size_t i = 0; i < spec.colours.size(); ++i) {
        const engine::Image picture(spec.width, spec.height, spec.colours[i]);
        // av_frame_unref below resets these fields too, so they are set again for every picture
        // before its buffer is allocated.
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = spec.width;
        frame->height = spec.height;
        check(av_frame_get_buffer(frame, 0), "video frame");
        const std::uint8_t* source[1] = {picture.bytes().data()};
        const int sourceStride[1] = {static_cast<int>(picture.stride())};
        sws_scale(toYuv, source, sourceStride, 0, spec.height, frame->data, frame->linesize);
        frame->pts = static_cast<std::int64_t>(i);
        check(avcodec_send_frame(video.codec, frame), "encoding video");
        av_frame_unref(frame);
        drain(format, video, packet, 1);
    }
    sws_freeContext(toYuv);
    check(avcodec_send_frame(video.codec, nullptr), "flushing video");
    drain(format, video, packet, 1);

    if (audio.codec) {
        // For example, 0.8 s at 44100 Hz is 35280 samples: 34 blocks of 1024 and a last one of
        // 464. Only the last block may be short.
        const int total = static_cast<int>(std::lround(spec.soundSeconds * spec.soundRate));
        const int step = audio.codec->frame_size > 0 ? audio.codec->frame_size : 1024;
        for (int start = 0; start < total; start += step) {
            frame->nb_samples = std::min(step, total - start);
            frame->format = audio.codec->sample_fmt;
            frame->sample_rate = spec.soundRate;
            av_channel_layout_copy(&frame->ch_layout, &audio.codec->ch_layout);
            check(av_frame_get_buffer(frame, 0), "audio frame");
            for (int c = 0; c < spec.soundChannels; ++c) {
                // The format is planar, one plane per channel. The phase counts from the clip's
                // start, so the tone runs on unbroken between blocks.
                auto* samples = reinterpret_cast<float*>(frame->data[c]);
                for (int s = 0; s < frame->nb_samples; ++s)
                    samples[s] = 0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * (start + s) / spec.soundRate));
            }
            frame->pts = start;
            check(avcodec_send_frame(audio.codec, frame), "encoding audio");
            av_frame_unref(frame);
            drain(format, audio, packet, audio.codec->frame_size);
        }
        check(avcodec_send_frame(audio.codec, nullptr), "flushing audio");
        drain(format, audio, packet, audio.codec->frame_size);
    }

    // Writes out what the muxer still holds and completes the file, so it must come before the
    // file is closed.
    check(av_write_trailer(format), "trailer");
    avio_closep(&format->pb);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_free_context(format);
}

Scratch::Scratch() {
    // The process id keeps parallel test runs apart, the counter several folders within one run.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("meadow-video-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

Scratch::~Scratch() {
    // The error_code form does not throw; an exception leaving a destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

ContentFolder::ContentFolder(const std::filesystem::path& folder) {
    // Copied before setenv, which may invalidate the pointer getenv returned.
    if (const char* env = std::getenv("MEADOW_CONTENT_DIR")) before_ = env;
    std::filesystem::create_directories(folder / "Movies");
    setenv("MEADOW_CONTENT_DIR", folder.c_str(), 1);
}

ContentFolder::~ContentFolder() {
    if (before_)
        setenv("MEADOW_CONTENT_DIR", before_->c_str(), 1);
    else
        unsetenv("MEADOW_CONTENT_DIR");
}

} // namespace videotest
