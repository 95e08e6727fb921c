#include "engine/media/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/media/AudioBackend.h"
#include "engine/media/AudioDevice.h"

#include <climits>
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

} // namespace

std::shared_ptr<AudioClip> AudioClip::fromFile(const std::filesystem::path& path) {
    const std::string source = path.string();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return failure(source, ec.message());
    if (size > kMaxFileBytes) return failure(source, concat("file of ", size, " bytes is too large"));

    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return failure(source, "cannot read the file");
    }
    return fromBytes(bytes, path.stem().string());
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
    const AudioDevice& device = AudioDevice::instance();
    return samples_ && device.isOpen() && deviceSession_ == device.session();
}

} // namespace engine
