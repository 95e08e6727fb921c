#pragma once
// A sound loaded for playing: WAV or OGG, decoded once into the open audio device's format.
// With no device at all, a WAV clip still knows its length (from its header) but cannot play.
// A clip read for a scene decodes on a worker thread; asking for its length or playing it waits
// for that (or decodes it there, if the worker has not begun).
#include "engine/core/AssetKind.h"
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace engine {

class AudioSamples;

class AudioClip {
public:
    // Larger files are not read at all.
    static constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;

    // nullptr (and a log line) when the data is no sound we can read. Load after AudioDevice::init().
    // The file's stem is the clip's name.
    static std::shared_ptr<AudioClip> fromFile(const std::filesystem::path& path);
    static std::shared_ptr<AudioClip> fromBytes(std::span<const std::uint8_t> bytes, std::string name);
    // The same, decoding on a worker when the device is open (BackgroundWork), or where it is
    // first needed while loading is deferred (BackgroundWork::Defer): a file that turns out not
    // to decode gives a clip of length 0 that does not play (and the same log line).
    static std::shared_ptr<AudioClip> fromFileInBackground(const std::filesystem::path& path);

    AudioClip(std::string name, std::shared_ptr<const AudioSamples> samples, double lengthSeconds,
              std::uint64_t deviceSession);

    const std::string& name() const { return name_; }
    // Exact length of the decoded sound, in seconds.
    double lengthSeconds() const {
        settle();
        return lengthSeconds_;
    }
    // False when it was loaded without a device, or for an earlier opening of the device.
    bool playable() const;
    // Whether its sound may still be decoding (handed to a worker, or left for where it is needed).
    bool decoding() const { return decoding_ != nullptr; }
    // Handed to a worker that has not finished it: playing it or asking its length would wait.
    bool decodingOnWorker() const;

    struct Decoding;  // a decoding handed to a worker (AudioClip.cpp)

private:
    friend class AudioDevice;

    // Takes the worker's result, waiting for it if need be.
    void settle() const;
    static void decode(Decoding& decoding);
    // Before the device closes: every clip handed to a worker is decoded for this opening, as it
    // would have been had it been read at once. (A deferred one decodes, when needed, for the
    // opening open then.)
    static void finishDecodings();

    std::string name_;
    mutable std::shared_ptr<const AudioSamples> samples_;
    mutable double lengthSeconds_ = 0.0;
    mutable std::uint64_t deviceSession_ = 0;
    mutable std::shared_ptr<Decoding> decoding_;
};

template <>
struct AssetKind<AudioClip> {
    static constexpr const char* name = "audio";
};

} // namespace engine
