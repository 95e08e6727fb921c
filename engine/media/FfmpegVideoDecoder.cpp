// The movie decoder on FFmpeg; built into the engine's late module (see VideoDecoder.h).
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/media/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace engine {
namespace {

// Only local files of the usual movie containers: a path never turns into a network request, a
// playlist or a concatenation of other files.
constexpr const char* kDemuxers = "mov,mp4,matroska,webm,ogg,avi";
// Passed as FFmpeg's protocol_whitelist option, so a container that refers to other addresses
// cannot open them over the network.
constexpr const char* kProtocols = "file";
// This many unreadable packets in a row end the stream.
constexpr int kMaxBadPackets = 256;

// FFmpeg's own diagnostics go into the thread's last-error slot instead of stderr, so our log
// line can say what was wrong ("moov atom not found") next to the error code.
thread_local std::string t_lastAvMessage;

// FFmpeg's levels grow as messages matter less, so everything above AV_LOG_ERROR is dropped. A
// newer message replaces the older one, and the slot belongs to the thread FFmpeg logs from.
void captureAvLog(void* context, int level, const char* format, va_list args) {
    if (level > AV_LOG_ERROR) return;
    char line[512];
    // Zero keeps FFmpeg from putting its context name and address in front of the text.
    int prefix = 0;
    av_log_format_line2(context, level, format, args, line, sizeof line, &prefix);
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!text.empty()) t_lastAvMessage = std::move(text);
}

// The callback is one setting for the whole process, so it is installed a single time even when
// several threads open movies at once.
void installAvLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(captureAvLog); });
}

// Taking the captured message also empties the slot, so a later error is not explained by an old
// cause. A result reads like "Invalid data found when processing input (moov atom not found)".
std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    std::string out = text;
    if (!t_lastAvMessage.empty()) {
        out += " (" + t_lastAvMessage + ")";
        t_lastAvMessage.clear();
    }
    return out;
}

// Gives the interleaved formats, not the planar ones: the sound is written through a single output
// pointer. The return after the switch covers values outside the enum.
AVSampleFormat avSampleFormat(PcmFormat::Sample s) {
    switch (s) {
    case PcmFormat::Sample::U8: return AV_SAMPLE_FMT_U8;
    case PcmFormat::Sample::S16: return AV_SAMPLE_FMT_S16;
    case PcmFormat::Sample::S32: return AV_SAMPLE_FMT_S32;
    case PcmFormat::Sample::F32: return AV_SAMPLE_FMT_FLT;
    }
    return AV_SAMPLE_FMT_S16;
}

// FFmpeg's free functions take the address of a pointer and null it. In these deleters that is the
// parameter's own copy, as unique_ptr has already let go of its pointer.
struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwrFreer {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using SwrPtr = std::unique_ptr<SwrContext, SwrFreer>;

// The frame size a video stream's header gives; 0x0 when it gives none.
FrameSize headerSize(const AVStream* stream) { return {stream->codecpar->width, stream->codecpar->height}; }

// Shared by the check of the header and the check of the opened codec, so both refusals read
// alike.
std::string tooLarge(FrameSize size, const FrameBound& bound) {
    return concat("its ", size.width, "x", size.height, " frames are far past the ", bound.text(), " they may have");
}

// Opens the file's container. With a bound, a video stream whose header gives frames the bound
// refuses ends it here, before FFmpeg decodes a frame to learn about the streams.
Result<FormatPtr> openContainer(const std::filesystem::path& path, const FrameBound* bound = nullptr) {
    // The overloads taking an error code report a failed lookup as false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return Failure{std::filesystem::exists(path, ec) ? "not a regular file" : "no such file"};
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) return Failure{"out of memory"};
    // The context frees this string with FFmpeg's allocator, so it must be an av_strdup copy and
    // not the constant itself.
    raw->format_whitelist = av_strdup(kDemuxers);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", kProtocols, 0);
    // "file:" keeps a name with a colon in it from being read as another protocol.
    const std::string url = "file:" + std::filesystem::absolute(path, ec).string();
    const int opened = avformat_open_input(&raw, url.c_str(), nullptr, &options);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed here whether or
    // not the opening worked.
    av_dict_free(&options);
    if (opened < 0) return Failure{avError(opened)};  // avformat_open_input frees the context on failure
    FormatPtr format(raw);
    // avformat_find_stream_info takes one dictionary per stream, in stream order; a null entry
    // means no options for that stream.
    std::vector<AVDictionary*> streamOptions(format->nb_streams, nullptr);
    if (bound) {
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            const AVStream* stream = format->streams[i];
            if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) continue;
            const FrameSize size = headerSize(stream);
            // A header without a size passes here. Its frames are held by max_pixels below, and
            // openVideo() checks the size again once the codec is open.
            if (size.width > 0 && size.height > 0 && !bound->fit(size)) return Failure{tooLarge(size, *bound)};
            // A frame that turns out larger than the header said is not made while probing either.
            av_dict_set_int(&streamOptions[i], "max_pixels", static_cast<std::int64_t>(bound->refusedPast()), 0);
        }
    }
    const int found = avformat_find_stream_info(format.get(), streamOptions.empty() ? nullptr : streamOptions.data());
    // Goes over the vector and not nb_streams, since probing can add streams to the container.
    for (AVDictionary*& d : streamOptions) av_dict_free(&d);
    if (found < 0) return Failure{avError(found)};
    return format;
}

// `maxPixels` (when above 0): frames the decoder refuses to make, whatever the stream says later.
Result<CodecPtr> openCodec(const AVStream* stream, std::int64_t maxPixels = 0) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return Failure{concat("no decoder for codec '", avcodec_get_name(stream->codecpar->codec_id), "'")};
    CodecPtr context(avcodec_alloc_context3(codec));
    if (!context) return Failure{"out of memory"};
    // Copies what the container knows of the stream (size, sample rate, codec setup data) into the
    // decoder; many codecs cannot start without it.
    if (const int r = avcodec_parameters_to_context(context.get(), stream->codecpar); r < 0) return Failure{avError(r)};
    // Tells the decoder which unit the packets' timestamps are in.
    context->pkt_timebase = stream->time_base;
    // Set before avcodec_open2 so that the limit already holds while the decoder starts up.
    if (maxPixels > 0) context->max_pixels = maxPixels;
    if (const int r = avcodec_open2(context.get(), codec, nullptr); r < 0) return Failure{avError(r)};
    return context;
}

// Decodes the file's best sound track into `out`, resampled to `format`. Fails when there is a
// track that cannot be read; succeeds with nothing in `out` when there is no track.
Result<> decodeSoundTrack(const std::filesystem::path& path, const PcmFormat& format, std::vector<std::uint8_t>& out) {
    // The sound gets a container of its own: reading it to the end here does not move the read
    // position of the picture's container.
    MEADOW_TRY_VALUE(container, openContainer(path));
    // No decoder is asked for, so a track whose codec is unknown is still found; openCodec() then
    // reports it as a failure rather than as a movie without sound.
    const int index = av_find_best_stream(container.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0) return {};
    const AVStream* stream = container->streams[index];
    MEADOW_TRY_VALUE(codec, openCodec(stream));

    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, format.channels);
    const AVSampleFormat outSample = avSampleFormat(format.sample);
    const std::size_t frameBytes = static_cast<std::size_t>(format.bytesPerFrame());
    // A whole number of sample frames, so cutting at this size does not split one. For 16-bit
    // stereo at 48000 Hz a frame is 4 bytes and a second 192000 bytes.
    const std::size_t maxBytes =
        static_cast<std::size_t>(VideoDecoder::kMaxAudioSeconds * format.frequency) * frameBytes;

    // Made from the first decoded frame, which tells the real sample format, rate and channel
    // layout.
    SwrPtr resampler;
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    bool truncated = false;

    // Appends what the resampler gives for `frame` (nullptr drains it).
    auto convert = [&](const AVFrame* in) -> Result<> {
        if (!resampler) {
            // Draining before any frame was decoded: there is nothing to flush, and the track
            // counts as read but empty.
            if (!in) return {};
            AVChannelLayout inLayout;
            // Some files give only a number of channels. The usual layout for that number is
            // assumed, as the resampler needs to know which channel is which.
            if (in->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
                av_channel_layout_default(&inLayout, in->ch_layout.nb_channels);
            else
                av_channel_layout_copy(&inLayout, &in->ch_layout);
            SwrContext* raw = nullptr;
            int r = swr_alloc_set_opts2(&raw, &outLayout, outSample, format.frequency, &inLayout,
                                        static_cast<AVSampleFormat>(in->format), in->sample_rate, 0, nullptr);
            av_channel_layout_uninit(&inLayout);
            // Ownership is taken before the result is checked, so a context whose swr_init fails
            // is freed as well.
            resampler.reset(raw);
            if (r >= 0) r = swr_init(raw);
            if (r < 0) return Failure{concat("cannot resample the sound: ", avError(r))};
        }
        const int inSamples = in ? in->nb_samples : 0;
        // An upper bound that includes samples the resampler still holds. `out` grows by it, is
        // written in place, then shrinks to what was made: 1024 samples from 44100 to 48000 Hz
        // give about 1115.
        const int room = swr_get_out_samples(resampler.get(), inSamples);
        if (room <= 0) return {};
        const std::size_t old = out.size();
        out.resize(old + static_cast<std::size_t>(room) * frameBytes);
        std::uint8_t* target = out.data() + old;
        const int made = swr_convert(resampler.get(), &target, room,
                                     in ? const_cast<const std::uint8_t**>(in->extended_data) : nullptr, inSamples);
        // A negative result is an error code; it counts as no samples, so `out` returns to its old
        // size.
        out.resize(old + static_cast<std::size_t>(std::max(made, 0)) * frameBytes);
        if (out.size() > maxBytes) {
            out.resize(maxBytes);
            truncated = true;
        }
        return {};
    };
    // Takes the frames the decoder has ready and stops at the first result that is not a frame, be
    // it a need for input, the end or an error.
    auto drain = [&]() -> Result<> {
        while (!truncated && avcodec_receive_frame(codec.get(), frame.get()) == 0) {
            Result<> converted = convert(frame.get());
            av_frame_unref(frame.get());
            MEADOW_TRY(converted);
        }
        return {};
    };

    while (!truncated && av_read_frame(container.get(), packet.get()) >= 0) {
        if (packet->stream_index == index) {
            // A damaged packet loses its bit of sound, not the track.
            if (avcodec_send_packet(codec.get(), packet.get()) < 0) t_lastAvMessage.clear();
        }
        av_packet_unref(packet.get());
        // Emptying the decoder after each packet leaves it room to accept the next one.
        MEADOW_TRY(drain());
    }
    // A null packet marks the end of input. The decoder then gives out the frames it held back,
    // and only after those can the resampler's own tail be drained, or the end of the sound would
    // be lost or out of order.
    avcodec_send_packet(codec.get(), nullptr);
    MEADOW_TRY(drain());
    if (!truncated) MEADOW_TRY(convert(nullptr));
    av_channel_layout_uninit(&outLayout);
    if (truncated)
        Log::warning(concat("movie: the sound of '", path.string(), "' is longer than ", VideoDecoder::kMaxAudioSeconds,
                            " s; the rest is cut"));
    return {};
}

// What one open movie holds from FFmpeg. The scaler has no owning pointer and is freed by the
// destructor; the members then go in reverse order, the codec before the container.
struct Av {
    FormatPtr format;
    CodecPtr codec;
    SwsContext* scaler = nullptr;
    PacketPtr packet{av_packet_alloc()};
    FramePtr frame{av_frame_alloc()};  // the frame peek() decoded, until taken
    FramePtr due{av_frame_alloc()};    // the newest due frame while takeDue() looks further
    int stream = -1;
    AVRational timeBase{1, 1};
    // In timeBase units. Subtracted from each timestamp so that the movie starts at 0 even when
    // the file's clock does not.
    std::int64_t startPts = 0;
    bool draining = false;  // the end of the file was reached; the decoder gives out what it holds
    // Below any frame's time, for "no frame yet". A first frame without a timestamp at 25 frames a
    // second comes to -1 + 0.04, which peek() raises to 0; the next gets 0.04.
    double lastTime = -1;

    ~Av() { sws_freeContext(scaler); }
};

// Gives out pictures one at a time. decodeAhead() fills av_->frame and peek() sets pendingTime_
// for it; whatever uses up or drops that frame must also reset pendingTime_, or peek() would go on
// announcing a frame that is gone. The sound is decoded whole in open().
class FfmpegVideoDecoder final : public VideoDecoder {
public:
    static Result<std::unique_ptr<VideoDecoder>> open(const std::filesystem::path& path, const PcmFormat& audioFormat,
                                                      FrameBound bound);

    std::optional<double> peek() override;
    bool take(Image& into) override;
    bool skip() override;
    std::optional<double> takeDue(double time, Image* into) override;
    bool rewind() override;

private:
    Result<> openVideo(const FrameBound& bound);
    bool decodeAhead();
    void convert(const AVFrame& frame, Image& into);
    void noteDamage(const std::string& why);

    std::unique_ptr<Av> av_;
    // Not reset by rewind(), so a damaged movie that loops is reported once.
    bool warnedDamage_ = false;
};

Result<std::unique_ptr<VideoDecoder>> FfmpegVideoDecoder::open(const std::filesystem::path& path,
                                                               const PcmFormat& audioFormat, FrameBound bound) {
    // Comes first so that the messages of a failed opening are already captured.
    installAvLog();
    std::unique_ptr<FfmpegVideoDecoder> decoder(new FfmpegVideoDecoder());
    decoder->path_ = path;
    decoder->audioFormat_ = audioFormat;
    // Checked before the file is touched: the format sizes the sound buffer and sets up the
    // resampler, so a zero rate or channel count fails the opening.
    const bool usableSound = audioFormat.frequency > 0 && audioFormat.channels > 0 && audioFormat.channels <= 8;
    const Result<> video = usableSound ? decoder->openVideo(bound)
                                       : Failure{concat("unusable sound format (", audioFormat.frequency, " Hz, ",
                                                        audioFormat.channels, " channels)")};
    if (video) {
        if (const Result<> sound = decodeSoundTrack(path, audioFormat, *decoder->audio_); !sound) {
            // Drops the samples decoded before the failure, so the movie is silent throughout
            // instead of falling silent partway. A sound failure does not fail the opening.
            decoder->audio_->clear();
            Log::warning(concat("movie: the sound of '", path.string(), "' cannot be read (", sound.error(),
                                "); it plays silent"));
        }
        return std::unique_ptr<VideoDecoder>(std::move(decoder));
    }
    Log::error(concat("movie: cannot open '", path.string(), "': ", video.error()));
    return video.failure();
}

Result<> FfmpegVideoDecoder::openVideo(const FrameBound& bound) {
    av_ = std::make_unique<Av>();
    MEADOW_TRY_VALUE(format, openContainer(path_, &bound));
    av_->format = std::move(format);
    const int index = av_find_best_stream(av_->format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) return Failure{"no video stream"};
    AVStream* stream = av_->format->streams[index];
    MEADOW_TRY_VALUE(codec, openCodec(stream, static_cast<std::int64_t>(bound.refusedPast())));
    av_->codec = std::move(codec);
    // The size is checked again here because the header may have given none.
    const FrameSize coded{av_->codec->width, av_->codec->height};
    if (coded.width <= 0 || coded.height <= 0 || coded.width > Image::kMaxSide || coded.height > Image::kMaxSide)
        return Failure{concat("unusable picture size ", coded.width, "x", coded.height)};
    // Frames are given out at this size, not the coded one; convert() scales each of them to
    // width_ x height_.
    const std::optional<FrameSize> shown = bound.fit(coded);
    if (!shown) return Failure{tooLarge(coded, bound)};
    width_ = shown->width;
    height_ = shown->height;
    if (*shown != coded)
        Log::info(concat("movie: '", path_.string(), "' is ", coded.width, "x", coded.height, ", past ", bound.text(),
                         "; its frames are scaled down to ", width_, "x", height_, " as they are decoded"));
    av_->stream = index;
    av_->timeBase = stream->time_base;
    av_->startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    const AVRational rate = av_guess_frame_rate(av_->format.get(), stream, nullptr);
    // 0 stands for an unknown rate; peek() then spaces frames without timestamps 0.04 s apart.
    frameRate_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    // The stream's length counts in its own time base (900000 at 1/90000 is 10 s), the container's
    // in AV_TIME_BASE units. With neither, duration_ is left as it was.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        duration_ = double(stream->duration) * av_q2d(stream->time_base);
    else if (av_->format->duration != AV_NOPTS_VALUE && av_->format->duration > 0)
        duration_ = double(av_->format->duration) / AV_TIME_BASE;
    return {};
}

void FfmpegVideoDecoder::noteDamage(const std::string& why) {
    if (warnedDamage_) return;
    warnedDamage_ = true;
    Log::warning(concat("movie: '", path_.string(), "' is damaged (", why, "); unreadable parts are skipped"));
}

// Asks the decoder for a frame first and reads a packet only when it wants more input, since one
// packet may give no frame or several. True leaves the frame in av_->frame; false means no more
// frames.
bool FfmpegVideoDecoder::decodeAhead() {
    Av& av = *av_;
    int badPackets = 0;
    for (;;) {
        const int received = avcodec_receive_frame(av.codec.get(), av.frame.get());
        if (received == 0) return true;
        if (received == AVERROR_EOF) return false;
        if (received != AVERROR(EAGAIN)) {
            noteDamage(avError(received));
            return false;
        }
        // The decoder asks for input after the end was already signalled, so there is none left to
        // give it.
        if (av.draining) return false;
        const int read = av_read_frame(av.format.get(), av.packet.get());
        if (read < 0) {
            if (read != AVERROR_EOF) noteDamage(avError(read));
            // A read error is handled like the end of the file: the frames still inside the
            // decoder are given out before the stream ends.
            avcodec_send_packet(av.codec.get(), nullptr);
            av.draining = true;
            continue;
        }
        if (av.packet->stream_index != av.stream) {
            av_packet_unref(av.packet.get());
            continue;
        }
        const int sent = avcodec_send_packet(av.codec.get(), av.packet.get());
        av_packet_unref(av.packet.get());
        // The count starts again at each packet the decoder accepts and at each call, so scattered
        // damage does not end the movie. Packets of other streams do not touch it.
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
            noteDamage(avError(sent));
            if (++badPackets >= kMaxBadPackets) return false;
        } else {
            badPackets = 0;
        }
    }
}

// Decodes at most once per frame: until the frame is used up, repeated calls return the same time.
// After the end it returns nullopt until rewind() succeeds.
std::optional<double> FfmpegVideoDecoder::peek() {
    if (pendingTime_) return pendingTime_;
    if (ended_ || !av_) return std::nullopt;
    if (!decodeAhead()) {
        ended_ = true;
        return std::nullopt;
    }
    Av& av = *av_;
    // With a start of 1800 and a time base of 1/90000, a timestamp of 5400 gives 3600 / 90000 =
    // 0.04 s.
    const std::int64_t ts = av.frame->best_effort_timestamp;
    double t = ts != AV_NOPTS_VALUE ? double(ts - av.startPts) * av_q2d(av.timeBase)
                                    : av.lastTime + (frameRate_ > 0 ? 1.0 / frameRate_ : 0.04);
    // Times only move forward, so "the newest frame due" is always well defined.
    t = std::max({t, 0.0, av.lastTime});
    av.lastTime = t;
    pendingTime_ = t;
    return pendingTime_;
}

void FfmpegVideoDecoder::convert(const AVFrame& f, Image& into) {
    Av& av = *av_;
    // An image that already has the right size is written over, which spares an allocation per
    // frame.
    if (into.width() != width_ || into.height() != height_) into = Image(width_, height_);
    // Returns the same scaler while the frame's size and pixel format stay the same and a new one
    // when they change, so a stream that changes size midway still fills the same output size.
    av.scaler = sws_getCachedContext(av.scaler, f.width, f.height, static_cast<AVPixelFormat>(f.format), width_,
                                     height_, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    bool converted = false;
    if (av.scaler) {
        std::uint8_t* planes[4] = {into.bytes().data(), nullptr, nullptr, nullptr};
        const int strides[4] = {static_cast<int>(into.stride()), 0, 0, 0};
        converted = sws_scale(av.scaler, f.data, f.linesize, 0, f.height, planes, strides) > 0;
    }
    if (!converted) noteDamage("a frame cannot be converted to RGBA");
}

bool FfmpegVideoDecoder::take(Image& into) {
    if (!peek()) return false;
    // Must come before the unref below, which lets go of the frame's pixels.
    convert(*av_->frame, into);
    av_frame_unref(av_->frame.get());
    pendingTime_.reset();
    return true;
}

// Returns the newest frame due at `time` and drops the older ones. With frames at 0.04, 0.08 and
// 0.12 and a time of 0.1 it gives 0.08, and 0.12 stays pending. Each is decoded, as later frames
// may build on it, but only the last is converted; a null `into` skips that too.
std::optional<double> FfmpegVideoDecoder::takeDue(double time, Image* into) {
    Av& av = *av_;
    std::optional<double> dueTime;
    while (const std::optional<double> t = peek()) {
        if (*t > time) break;
        // av_frame_move_ref overwrites its target without releasing it, so the previous due frame
        // has to be let go first.
        av_frame_unref(av.due.get());
        av_frame_move_ref(av.due.get(), av.frame.get());
        pendingTime_.reset();
        dueTime = t;
    }
    if (dueTime && into) convert(*av.due, *into);
    av_frame_unref(av.due.get());
    return dueTime;
}

// The frame is still decoded, since later ones may depend on it; only the conversion to RGBA is
// saved.
bool FfmpegVideoDecoder::skip() {
    if (!peek()) return false;
    av_frame_unref(av_->frame.get());
    pendingTime_.reset();
    return true;
}

bool FfmpegVideoDecoder::rewind() {
    if (!av_) return false;
    Av& av = *av_;
    av_frame_unref(av.frame.get());
    pendingTime_.reset();
    // BACKWARD lands on a keyframe at or before the start, from which decoding can begin. If that
    // fails, the second call accepts any position up to the start.
    int r = av_seek_frame(av.format.get(), av.stream, av.startPts, AVSEEK_FLAG_BACKWARD);
    if (r < 0) r = avformat_seek_file(av.format.get(), av.stream, INT64_MIN, av.startPts, av.startPts, 0);
    if (r < 0) {
        Log::error(concat("movie: cannot go back to the start of '", path_.string(), "': ", avError(r)));
        // The pending frame is already gone and the read position is uncertain, so the movie
        // counts as ended.
        ended_ = true;
        return false;
    }
    // Drops frames from before the seek and takes the decoder out of draining; without it, a
    // decoder that reached the end would accept no more packets.
    avcodec_flush_buffers(av.codec.get());
    av.draining = false;
    // Otherwise peek() would hold every new time at the last one before the rewind.
    av.lastTime = -1;
    ended_ = false;
    return true;
}

// Registers open() as the opener while the module's static objects are set up; the comma
// expression only gives the constant a value.
const bool provided = (VideoDecoder::provideOpener(&FfmpegVideoDecoder::open), true);

} // namespace
} // namespace engine
