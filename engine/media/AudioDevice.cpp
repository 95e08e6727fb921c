/*
 * Keeps the single process-wide sound output: it opens a driver through the back end, falls back
 * to the silent one, and hands out mixer channels. Playback calls pass through settled(), which
 * joins a background opener before members are read. A successful tryOpen() raises session_, and
 * play() refuses clips stamped with another session. Each started sound gets a fresh serial in its
 * channel's slot, so an old Voice stops matching once the channel is reused. Decoding workers hold
 * decodes_ shared, while tryOpen() and close() take it exclusively to change open_.
 */
#include "engine/media/AudioDevice.h"

#include "engine/core/Log.h"
#include "engine/media/AudioBackend.h"
#include "engine/media/AudioClip.h"
#include "engine/platform/ThreadName.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace engine {
namespace {

bool envIs(const char* name, std::string_view value) {
    const char* v = std::getenv(name);
    return v && value == v;
}

} // namespace

namespace {
// True just on the opener's own thread. Without it, a settled() call made from that thread would
// wait for the thread itself to end.
thread_local bool onOpeningThread = false;
} // namespace

AudioDevice& AudioDevice::instance() {
    static AudioDevice device;
    return device;
}

// Joins any background opening first, so a device that it opened is kept and these options are
// ignored. If that opening failed, another one is made here, on the calling thread.
AudioDevice& AudioDevice::init(const Options& options) {
    AudioDevice& device = instance().settled();
    if (!device.open_) device.open(options);
    return device;
}

void AudioDevice::initInBackground(const Options& options) {
    AudioDevice& device = instance();
    // opening() is asked first because settled() would block on a running opener. Once the opener
    // has finished, settled() joins it, which the assignment to opener_ below needs: assigning
    // over a joinable std::thread terminates the program.
    if (device.opening() || device.settled().open_) return;
    AudioBackend* sound = device.backend();
    if (!sound) {
        device.open(options);  // says there is nothing to open
        return;
    }
    sound->prepareToOpenElsewhere();
    device.background_ = true;
    // Foretells the number that tryOpen() will reach with its single increment: with session_ at
    // 2, clips read meanwhile are stamped 3 and match once the device is open.
    device.openingSession_ = device.session_ + 1;
    {
        // Cleared before the thread starts. Done afterwards, it could overwrite the thread's own
        // true and leave waitUntilOpened() waiting forever.
        std::lock_guard lock(device.openingMutex_);
        device.openingFinished_ = false;
    }
    device.opener_ = std::thread([&device, sound, options] {
        onOpeningThread = true;
        nameThisThread("audio-open");
        device.open(options);
        sound->openingThreadEnds();
        {
            // Set whether or not a driver opened, so waiters wake after a failure too and must
            // look at open_ themselves.
            std::lock_guard lock(device.openingMutex_);
            device.openingFinished_ = true;
        }
        device.openingDone_.notify_all();
    });
}

bool AudioDevice::opening() const {
    std::lock_guard lock(openingMutex_);
    return !openingFinished_;
}

// Waits on the flag and does not join, so decoding workers can use it without touching opener_.
void AudioDevice::waitUntilOpened() const {
    std::unique_lock lock(openingMutex_);
    openingDone_.wait(lock, [&] { return openingFinished_; });
}

const AudioDevice& AudioDevice::settled() const {
    // The opening thread itself reads the members as they are.
    if (onOpeningThread) return *this;
    // A worker (a scene built in the background) may ask while the main thread does: one joins.
    std::lock_guard lock(joining_);
    // After the first join the thread is no longer joinable, so later calls just take the lock and
    // return.
    if (opener_.joinable()) opener_.join();
    return *this;
}

void AudioDevice::shutdown() { instance().close(); }

AudioDevice::AudioDevice() = default;

AudioDevice::~AudioDevice() { close(); }

AudioBackend* AudioDevice::backend() {
    if (!backend_) backend_ = AudioBackend::makeDefault();
    return backend_.get();
}

// Tries the real driver, then the dummy one. The decoders start before either attempt and keep
// running until close(), or stop here when both fail.
void AudioDevice::open(const Options& options) {
    AudioBackend* sound = backend();
    if (!sound) {
        Log::error("audio: no audio back end is linked in; nothing will sound and OGG clips report no length");
        return;
    }
    const std::string requested = sound->requestedDriver();
    const bool hasRequest = !requested.empty();
    // A requested driver outranks the headless setting: with both given, the requested one is
    // still tried first.
    const bool tryReal = hasRequest || !envIs("MEADOW_HEADLESS", "1");
    sound->startDecoders();
    std::string why = "headless run";
    if (tryReal) {
        const Result<> real = tryOpen(options, false);
        if (real) {
            Log::info(concat("audio: ", silent_ ? "mixing silently on the dummy driver" : "playing on driver " + driver_,
                             " (", format_.frequency, " Hz, ", format_.channels, " channels)"));
            return;
        }
        why = hasRequest ? concat("audio driver '", requested, "' failed (", real.error(), ")")
                         : concat("no audio device (", real.error(), ")");
    }

    const Result<> dummy = tryOpen(options, true);
    if (dummy) {
        // Expected in a headless run; worth a warning when a real device was wanted.
        Log::write(tryReal ? LogLevel::Warning : LogLevel::Info,
                   concat("audio: ", why, "; mixing silently on the dummy driver (", format_.frequency, " Hz, ",
                          format_.channels, " channels)"));
        return;
    }
    sound->stopDecoders();
    Log::error(concat("audio: ", why, ", and the dummy driver failed too (", dummy.error(),
                      "); nothing will sound and OGG clips report no length"));
}

Result<> AudioDevice::tryOpen(const Options& options, bool silentDriver) {
    Result<AudioOutput> output = backend_->open(options, silentDriver);
    if (!output) return output.failure();
    // The output may have settled on another rate or channel count; lengths use what it chose.
    format_ = output->format;
    driver_ = output->driver;
    silent_ = output->silent;

    // Keeps the count within the table's limits: 0 becomes 1 and 100 becomes 64.
    const int mixChannels = std::clamp(options.mixChannels, 1, kMaxMixChannels);
    backend_->setChannelCount(mixChannels);
    // Fresh slots have serial 0, while nextSerial_ starts at 1 and is not reset, so a Voice from
    // an earlier opening matches none of them.
    channels_.assign(static_cast<std::size_t>(mixChannels), Channel{});
    // Waits for running decodes to let go, so a worker sees open_ and session_ change together.
    std::unique_lock noDecoding(decodes_);
    open_ = true;
    ++session_;
    return {};
}

// Finishes handed-out decodings while open_ is still true, since decode() needs an open device of
// the same session. That must also come before the exclusive lock: decode() may run on this thread
// and takes the same mutex shared, which would deadlock. Channels are halted before their samples
// are released, because the mixer may still be reading them. session_ is kept, so the next opening
// gets a new number.
void AudioDevice::close() {
    settled();
    background_ = false;
    if (!open_) return;
    AudioClip::finishDecodings();
    std::unique_lock noDecoding(decodes_);
    backend_->haltAll();
    channels_.clear();
    backend_->close();
    backend_->stopDecoders();
    open_ = false;
    silent_ = false;
    driver_.clear();
    format_ = {};
}

// Takes the lowest idle channel, or else doubles the table and returns the first new index: with
// 16 busy it grows to 32 and returns 16. Growth is capped at 64, and with all of those busy the
// result is -1.
int AudioDevice::freeChannel() {
    settled();
    const int count = channelCount();
    for (int i = 0; i < count; ++i) {
        if (!backend_->isPlaying(i)) return i;
    }
    if (count >= kMaxMixChannels) return -1;
    const int grown = std::min(count * 2, kMaxMixChannels);
    backend_->setChannelCount(grown);
    channels_.resize(static_cast<std::size_t>(grown));
    return count;
}

Voice AudioDevice::play(const AudioClip& clip, const PlayOptions& options) {
    // May block: it waits for the worker's decoding, or decodes right here if no worker has begun.
    clip.settle();
    settled();
    if (!open_) return {};
    if (!clip.samples_ || clip.deviceSession_ != session_) {
        Log::warning(concat("audio: clip '", clip.name(), "' was not loaded for the open device; not played"));
        return {};
    }
    int channel = options.channel;
    if (channel == PlayOptions::kAnyFreeChannel) {
        channel = freeChannel();
        if (channel < 0) {
            Log::warning(concat("audio: all ", channelCount(), " channels are busy; clip '", clip.name(), "' not played"));
            return {};
        }
    } else if (channel < 0 || channel >= kMaxMixChannels) {
        Log::warning(concat("audio: no channel ", channel, " (0..", kMaxMixChannels - 1, "); clip '", clip.name(),
                            "' not played"));
        return {};
    } else if (channel >= channelCount()) {
        // Grows just far enough for the index asked for: channel 20 in a table of 16 makes it 21.
        backend_->setChannelCount(channel + 1);
        channels_.resize(static_cast<std::size_t>(channel) + 1);
    }

    // Halting comes before the slot's samples are replaced below, as the mixer may be reading the
    // old ones until then.
    backend_->halt(channel);
    backend_->setVolume(channel, options.volume);
    Channel& slot = channels_[static_cast<std::size_t>(channel)];
    // Loop counts below -1 are raised to -1, which repeats until stopped.
    if (Result<> played = backend_->play(channel, *clip.samples_, std::max(options.loops, -1)); !played) {
        Log::warning(concat("audio: cannot play clip '", clip.name(), "': ", played.error()));
        slot.samples.reset();
        return {};
    }
    slot.samples = clip.samples_;
    slot.serial = nextSerial_++;
    return {channel, slot.serial};
}

Voice AudioDevice::playOneShot(const AudioClip& clip, float volume) {
    PlayOptions options;
    options.volume = volume;
    return play(clip, options);
}

// A voice is current while its slot still holds its serial: channel 3 with serial 7 goes stale
// once another sound starts there with serial 9. The bound is checked first because the table may
// have been emptied or rebuilt smaller since.
bool AudioDevice::current(Voice voice) const {
    if (!voice.valid()) return false;
    return settled().open_ && voice.channel < channelCount() &&
           channels_[static_cast<std::size_t>(voice.channel)].serial == voice.serial;
}

void AudioDevice::stop(Voice voice) {
    if (current(voice)) stopChannel(voice.channel);
}

void AudioDevice::stopChannel(int channel) {
    if (!settled().open_ || channel < 0 || channel >= channelCount()) return;
    backend_->halt(channel);
    // The serial stays, so the voice remains current after a stop; whether it sounds is the back
    // end's answer in isPlaying().
    channels_[static_cast<std::size_t>(channel)].samples.reset();
}

void AudioDevice::stopAll() {
    if (!settled().open_) return;
    backend_->haltAll();
    for (Channel& slot : channels_) slot.samples.reset();
}

bool AudioDevice::isPlaying(Voice voice) const { return current(voice) && backend_->isPlaying(voice.channel); }

bool AudioDevice::isChannelPlaying(int channel) const {
    return settled().open_ && channel >= 0 && channel < channelCount() && backend_->isPlaying(channel);
}

void AudioDevice::setVolume(Voice voice, float volume) {
    if (current(voice)) backend_->setVolume(voice.channel, volume);
}

} // namespace engine
