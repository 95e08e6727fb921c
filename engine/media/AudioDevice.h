#pragma once
// The process-wide sound output, and the playback primitives audio sources use. The sound
// library sits behind an AudioBackend (SDL2_mixer, from engine/sdl, in the app).
//
// Choosing the driver: the one asked for from outside (SDL_AUDIODRIVER), when set, is tried first;
// otherwise a headless run (MEADOW_HEADLESS=1) goes straight to the silent "dummy" driver and a
// normal run tries the real device. When that fails the dummy driver is used, so clips still load
// and mix (silently); one log line says which it is. Nothing here fails for want of a sound card.
//
// Main thread only (clips decoding on workers hold it open, see AudioClip). Every call is safe on the dummy driver and on a closed device (then plays
// nothing and reports nothing playing).
//
// A window's first frame need not wait for a slow driver (a machine without a sound card waits
// about 100 ms before the silent fallback): initInBackground() opens the device on a thread of
// its own. Every call below then waits for that opening, except opening(); clips read meanwhile
// decode on their workers once it is done, and a clip played before its sound is ready starts
// late (AudioSource), never lost.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class AudioBackend;
class AudioClip;
class AudioSamples;

// The format mixed sound is kept in; clip lengths are measured in it.
struct AudioFormat {
    int frequency = 0;
    int channels = 0;
    int bytesPerSample = 0;
    double bytesPerSecond() const { return double(frequency) * channels * bytesPerSample; }
};

// One started sound. It goes stale when its channel is given to another sound, after which
// stopping it or asking about it concerns nothing.
struct Voice {
    int channel = -1;
    std::uint64_t serial = 0;
    bool valid() const { return channel >= 0; }
};

struct PlayOptions {
    static constexpr int kAnyFreeChannel = -1;
    int channel = kAnyFreeChannel; // a given channel stops what it was playing
    int loops = 0;                 // extra repeats; -1 repeats until stopped
    float volume = 1.0f;           // 0..1
};

class AudioDevice {
public:
    struct Options {
        int frequency = 44100;
        int channels = 2;
        int chunkSize = 1024;  // sample frames per mix
        int mixChannels = 16;  // grows on demand up to kMaxMixChannels
    };
    static constexpr int kMaxMixChannels = 64;

    // The device, open or not. init() opens it (again after shutdown()); opening twice is harmless.
    static AudioDevice& instance();
    static AudioDevice& init(const Options& options);
    static AudioDevice& init() { return init(Options{}); }
    // Begins opening it on a thread of its own; nothing when it is open or opening already.
    static void initInBackground(const Options& options);
    static void initInBackground() { initInBackground(Options{}); }
    static void shutdown();

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    bool isOpen() const { return settled().open_; }
    bool isSilent() const { return !settled().open_ || silent_; }
    const std::string& driver() const { return settled().driver_; }
    const AudioFormat& format() const { return settled().format_; }
    int channelCount() const { return static_cast<int>(settled().channels_.size()); }
    // Changes on every opening; clips remember the one they were decoded for.
    std::uint64_t session() const { return settled().session_; }

    // An opening begun in the background has not finished yet. Does not wait.
    bool opening() const;
    // The session that opening gives when it succeeds.
    std::uint64_t openingSession() const { return openingSession_; }
    // This opening was made in the background: sounds played before theirs is ready start late
    // rather than hold a frame.
    bool openedInBackground() const { return background_; }
    // Any thread: returns once no opening is under way.
    void waitUntilOpened() const;

    // An invalid Voice when nothing could start (device closed, clip not playable, no free channel).
    Voice play(const AudioClip& clip, const PlayOptions& options = {});
    // Overlays the clip on a free channel; whatever else plays goes on.
    Voice playOneShot(const AudioClip& clip, float volume = 1.0f);

    void stop(Voice voice);
    void stopChannel(int channel);
    void stopAll();
    bool isPlaying(Voice voice) const;
    bool isChannelPlaying(int channel) const;
    void setVolume(Voice voice, float volume);

private:
    // Clips and movie sound decode through the back end.
    friend class AudioClip;
    friend class VideoSound;

    AudioDevice();
    // The device once an opening in the background is done (joins its thread; any thread).
    const AudioDevice& settled() const;
    AudioDevice& settled() { return const_cast<AudioDevice&>(std::as_const(*this).settled()); }
    // The installed default, made on first need; nullptr when none is linked in.
    AudioBackend* backend();
    void open(const Options& options);
    void close();
    Result<> tryOpen(const Options& options, bool silentDriver);
    int freeChannel();
    bool current(Voice voice) const;

    struct Channel {
        std::uint64_t serial = 0;
        std::shared_ptr<const AudioSamples> samples; // kept alive while the mixer may read them
    };

    std::unique_ptr<AudioBackend> backend_;
    bool open_ = false;
    bool silent_ = false;
    std::string driver_;
    AudioFormat format_;
    std::vector<Channel> channels_;
    std::uint64_t session_ = 0;
    std::uint64_t nextSerial_ = 1;
    // Held shared by a clip decoding on a worker, so the device neither closes nor opens again
    // under it.
    std::shared_mutex decodes_;

    // An opening in the background: its thread, and whether it is done (for other threads).
    mutable std::thread opener_;
    mutable std::mutex joining_;  // one thread joins the opener; the others wait on this
    mutable std::mutex openingMutex_;
    mutable std::condition_variable openingDone_;
    bool openingFinished_ = true;
    bool background_ = false;
    std::uint64_t openingSession_ = 0;
};

} // namespace engine
