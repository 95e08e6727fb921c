#include "engine/media/AudioClip.h"

#include "engine/core/BackgroundWork.h"
#include "engine/core/Log.h"
#include "engine/media/AudioBackend.h"
#include "engine/media/AudioDevice.h"

#include <climits>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <utility>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace engine {
namespace {

std::shared_ptr<AudioClip> failure(std::string_view name, std::string_view why) {
    Log::warning(concat("audio: cannot load clip '", name, "': ", why));
    return nullptr;
}

bool startsWith(std::span<const std::uint8_t> bytes, std::size_t at, const char* tag) {
    const std::size_t n = std::strlen(tag);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, tag, n) == 0;
}

bool isWav(std::span<const std::uint8_t> bytes) { return startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WAVE"); }
bool isOgg(std::span<const std::uint8_t> bytes) { return startsWith(bytes, 0, "OggS"); }

// Without a device nothing decodes into a mixing format, but a WAV header still tells the length.
std::shared_ptr<AudioClip> withoutDevice(AudioBackend* backend, std::span<const std::uint8_t> bytes,
                                         std::string name) {
    if (isWav(bytes)) {
        if (!backend) return failure(name, "no audio back end is linked in to read it");
        const Result<WavHeader> header = backend->readWavHeader(bytes);
        if (!header) return failure(name, header.error());
        const double bytesPerSecond = header->format.bytesPerSecond();
        if (!(bytesPerSecond > 0)) return failure(name, "the WAV header gives no sample rate");
        return std::make_shared<AudioClip>(std::move(name), nullptr, header->dataBytes / bytesPerSecond, 0);
    }
    if (isOgg(bytes)) {
        Log::warning(concat("audio: no audio device to decode OGG clip '", name, "'; its length reads as 0"));
        return std::make_shared<AudioClip>(std::move(name), nullptr, 0.0, 0);
    }
    return failure(name, "neither WAV nor OGG");
}

// The file's bytes, or nothing (and a log line).
std::optional<std::vector<std::uint8_t>> readClipFile(const std::filesystem::path& path) {
    const std::string source = path.string();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        failure(source, ec.message());
        return std::nullopt;
    }
    if (size > AudioClip::kMaxFileBytes) {
        failure(source, concat("file of ", size, " bytes is too large"));
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        failure(source, "cannot read the file");
        return std::nullopt;
    }
    return bytes;
}

// What a decoding gives: the samples and their length, or nothing (it logged why).
struct Decoded {
    std::shared_ptr<const AudioSamples> samples;
    double seconds = 0;
};

// Decodings handed to workers and not known to be done, so a closing device can finish them first.
std::mutex pendingMutex;
std::vector<std::weak_ptr<AudioClip::Decoding>> pending;

} // namespace

// A decoding handed to a worker; whichever comes first, the worker or someone who needs the
// sound, takes it, and the other waits for its result.
struct AudioClip::Decoding {
    enum class State { Queued, Taken, Done };
    std::mutex mutex;
    std::condition_variable cv;
    State state = State::Queued;
    std::vector<std::uint8_t> bytes;
    std::string name;
    std::uint64_t session = 0;  // the opening of the device it is for
    bool deferred = false;      // no worker has it: decoded for the opening open when needed
    bool duringOpening = false; // read while the device was opening in the background
    Decoded result;

    void waitUntilDone() {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return state == State::Done; });
    }

    bool take() {
        std::lock_guard lock(mutex);
        if (state != State::Queued) return false;
        state = State::Taken;
        return true;
    }
    void finish(Decoded decoded) {
        {
            std::lock_guard lock(mutex);
            result = std::move(decoded);
            state = State::Done;
            std::vector<std::uint8_t>().swap(bytes);
        }
        cv.notify_all();
    }
};

// Any thread. The device stays open while it runs; a device closed or opened again since a clip
// was handed to a worker decodes nothing (a closing device finishes those first).
void AudioClip::decode(Decoding& decoding) {
    const std::string& name = decoding.name;
    AudioDevice& device = AudioDevice::instance();
    device.waitUntilOpened();
    Decoded decoded;
    {
        std::shared_lock open(device.decodes_);
        if (decoding.deferred) decoding.session = device.session_;
        if (!device.open_ && decoding.duringOpening) {
            // That opening found no output at all: the clip is what it would be read without one.
            if (auto clip = withoutDevice(device.backend_.get(), decoding.bytes, name)) decoded.seconds = clip->lengthSeconds_;
        } else if (device.open_ && device.session_ == decoding.session) {
            Result<AudioSamplesPtr> samples = device.backend_->decode(decoding.bytes);
            if (!samples) {
                failure(name, samples.error());
            } else {
                // The samples are the whole sound in the device format: their size is its length.
                decoded.seconds = (*samples)->byteCount() / device.format_.bytesPerSecond();
                decoded.samples = std::move(*samples);
            }
        }
    }
    decoding.finish(std::move(decoded));
}

std::shared_ptr<AudioClip> AudioClip::fromFile(const std::filesystem::path& path) {
    auto bytes = readClipFile(path);
    if (!bytes) return nullptr;
    return fromBytes(*bytes, path.stem().string());
}

std::shared_ptr<AudioClip> AudioClip::fromFileInBackground(const std::filesystem::path& path) {
    auto bytes = readClipFile(path);
    if (!bytes) return nullptr;
    std::string name = path.stem().string();
    AudioDevice& device = AudioDevice::instance();
    // A device still opening in the background is not waited for here: the worker waits.
    const bool opening = device.opening();
    if ((!opening && !device.isOpen()) || !(isWav(*bytes) || isOgg(*bytes)) ||
        bytes->size() > static_cast<std::size_t>(INT_MAX))
        return fromBytes(*bytes, std::move(name));
    const std::uint64_t session = opening ? device.openingSession() : device.session();
    auto clip = std::make_shared<AudioClip>(name, nullptr, 0.0, session);
    auto decoding = std::make_shared<Decoding>();
    decoding->bytes = std::move(*bytes);
    decoding->name = name;
    decoding->session = session;
    decoding->duringOpening = opening;
    clip->decoding_ = decoding;
    // Left for later: decoded where it is first needed.
    if (BackgroundWork::deferring()) {
        decoding->deferred = true;
        return clip;
    }
    {
        std::lock_guard lock(pendingMutex);
        std::erase_if(pending, [](const auto& p) { return p.expired(); });
        pending.push_back(decoding);
    }
    BackgroundWork::run([decoding] {
        if (decoding->take()) decode(*decoding);
    });
    return clip;
}

void AudioClip::finishDecodings() {
    std::vector<std::weak_ptr<Decoding>> all;
    {
        std::lock_guard lock(pendingMutex);
        all.swap(pending);
    }
    for (auto& weak : all) {
        auto decoding = weak.lock();
        if (!decoding) continue;
        if (decoding->take()) decode(*decoding);
        decoding->waitUntilDone();
    }
}

bool AudioClip::decodingOnWorker() const {
    if (!decoding_ || decoding_->deferred) return false;
    std::lock_guard lock(decoding_->mutex);
    return decoding_->state != Decoding::State::Done;
}

void AudioClip::settle() const {
    if (!decoding_) return;
    auto decoding = std::exchange(decoding_, nullptr);
    if (decoding->take()) decode(*decoding);
    decoding->waitUntilDone();
    std::lock_guard lock(decoding->mutex);
    samples_ = std::move(decoding->result.samples);
    lengthSeconds_ = decoding->result.seconds;
    deviceSession_ = decoding->session;
}

std::shared_ptr<AudioClip> AudioClip::fromBytes(std::span<const std::uint8_t> bytes, std::string name) {
    if (bytes.empty()) return failure(name, "no data");
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return failure(name, "too large");

    AudioDevice& device = AudioDevice::instance();
    if (!device.isOpen()) return withoutDevice(device.backend(), bytes, std::move(name));

    Result<AudioSamplesPtr> samples = device.backend()->decode(bytes);
    if (!samples) return failure(name, samples.error());
    // The samples are the whole sound converted to the device format: their size is its length.
    const double seconds = (*samples)->byteCount() / device.format().bytesPerSecond();
    return std::make_shared<AudioClip>(std::move(name), std::move(*samples), seconds, device.session());
}

AudioClip::AudioClip(std::string name, std::shared_ptr<const AudioSamples> samples, double lengthSeconds,
                     std::uint64_t deviceSession)
    : name_(std::move(name)), samples_(std::move(samples)), lengthSeconds_(lengthSeconds),
      deviceSession_(deviceSession) {}

bool AudioClip::playable() const {
    settle();
    const AudioDevice& device = AudioDevice::instance();
    return samples_ && device.isOpen() && deviceSession_ == device.session();
}

} // namespace engine
