// The microphone and playback through winmm (waveIn and waveOut on the default devices), a system DLL.
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "platform/sound/system_sound_device.h"
#include "platform/sound/threaded_sound_device.h"

namespace tavorin {
namespace {

// Each way the device holds up to eight buffers of 20 ms: the microphone is read as each fills, so the level
// and the silence that ends a recording are seen at once, and a stop cuts into the output quickly.
constexpr std::size_t chunk_samples = samples_in(0.02);
constexpr std::size_t chunk_count = 8;
// A device that hands back nothing for this long has gone away.
constexpr DWORD device_timeout_ms = 1000;

struct Chunk {
    WAVEHDR header{};
    std::array<std::int16_t, chunk_samples> samples{};

    WAVEHDR* reset(std::size_t count) {
        header = {};
        header.lpData = reinterpret_cast<LPSTR>(samples.data());
        header.dwBufferLength = static_cast<DWORD>(count * sizeof(std::int16_t));
        return &header;
    }
    bool done() const { return (header.dwFlags & WHDR_DONE) != 0; }
    bool queued() const { return (header.dwFlags & WHDR_PREPARED) != 0 && !done(); }
};
using Chunks = std::array<Chunk, chunk_count>;

WAVEFORMATEX sound_format() {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = sound_sample_rate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = sizeof(std::int16_t);
    format.nAvgBytesPerSec = sound_sample_rate * sizeof(std::int16_t);
    return format;
}

// Waits for the device to hand a buffer back; false when it has gone quiet.
bool wait_for_device(HANDLE event) {
    return WaitForSingleObject(event, device_timeout_ms) == WAIT_OBJECT_0;
}

void close_event(HANDLE& event) {
    if (event != nullptr) CloseHandle(event);
    event = nullptr;
}

class Winmm final : public SoundBackend {
public:
    ~Winmm() override {
        close_capture();
        close_playback();
    }

    // Without a microphone, or with "Let desktop apps access your microphone" off, waveInOpen fails.
    bool open_capture() override {
        input_event_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        const WAVEFORMATEX format = sound_format();
        if (waveInOpen(&input_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(input_event_), 0,
                       CALLBACK_EVENT) != MMSYSERR_NOERROR) {
            input_ = nullptr;
            close_event(input_event_);
            return false;
        }
        for (Chunk& chunk : input_chunks_) {
            WAVEHDR* header = chunk.reset(chunk_samples);
            waveInPrepareHeader(input_, header, sizeof(WAVEHDR));
            waveInAddBuffer(input_, header, sizeof(WAVEHDR));
        }
        next_input_ = 0;
        if (waveInStart(input_) == MMSYSERR_NOERROR) return true;
        close_capture();
        return false;
    }

    std::optional<Samples> read() override {
        Chunk& chunk = input_chunks_[next_input_];
        while (!chunk.done()) {
            if (!wait_for_device(input_event_)) return std::nullopt;
        }
        const std::size_t count = chunk.header.dwBytesRecorded / sizeof(std::int16_t);
        Samples heard(chunk.samples.begin(), chunk.samples.begin() + static_cast<std::ptrdiff_t>(count));
        chunk.header.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
        chunk.header.dwBytesRecorded = 0;
        if (waveInAddBuffer(input_, &chunk.header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) return std::nullopt;
        next_input_ = (next_input_ + 1) % chunk_count;
        return heard;
    }

    void close_capture() override {
        if (input_ == nullptr) return;
        waveInReset(input_);  // hands every buffer back
        for (Chunk& chunk : input_chunks_) waveInUnprepareHeader(input_, &chunk.header, sizeof(WAVEHDR));
        waveInClose(input_);
        input_ = nullptr;
        close_event(input_event_);
    }

    bool open_playback() override {
        output_event_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        const WAVEFORMATEX format = sound_format();
        for (Chunk& chunk : output_chunks_) chunk.header = {};
        if (waveOutOpen(&output_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(output_event_), 0,
                        CALLBACK_EVENT) == MMSYSERR_NOERROR) {
            return true;
        }
        output_ = nullptr;
        close_event(output_event_);
        return false;
    }

    bool write(std::span<const std::int16_t> samples) override {
        while (!samples.empty()) {
            Chunk* chunk = free_output_chunk();
            if (chunk == nullptr) return false;
            const std::size_t count = std::min(samples.size(), chunk_samples);
            std::copy_n(samples.begin(), count, chunk->samples.begin());
            WAVEHDR* header = chunk->reset(count);
            if (waveOutPrepareHeader(output_, header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR ||
                waveOutWrite(output_, header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
                return false;
            }
            samples = samples.subspan(count);
        }
        return true;
    }

    void drain() override {
        while (std::any_of(output_chunks_.begin(), output_chunks_.end(), [](const Chunk& c) { return c.queued(); })) {
            if (!wait_for_device(output_event_)) return;
        }
    }

    void close_playback() override {
        if (output_ == nullptr) return;
        waveOutReset(output_);  // cuts off what is queued and hands every buffer back
        for (Chunk& chunk : output_chunks_) waveOutUnprepareHeader(output_, &chunk.header, sizeof(WAVEHDR));
        waveOutClose(output_);
        output_ = nullptr;
        close_event(output_event_);
    }

private:
    // A buffer the device is not holding, waiting for one if it holds them all; none when it has gone quiet.
    Chunk* free_output_chunk() {
        while (true) {
            for (Chunk& chunk : output_chunks_) {
                if (chunk.queued()) continue;
                if (chunk.done()) waveOutUnprepareHeader(output_, &chunk.header, sizeof(WAVEHDR));
                return &chunk;
            }
            if (!wait_for_device(output_event_)) return nullptr;
        }
    }

    HWAVEIN input_ = nullptr;
    HANDLE input_event_ = nullptr;
    Chunks input_chunks_;
    std::size_t next_input_ = 0;
    HWAVEOUT output_ = nullptr;
    HANDLE output_event_ = nullptr;
    Chunks output_chunks_;
};

}  // namespace

std::unique_ptr<SoundDevice> make_system_sound_device() {
    return std::make_unique<ThreadedSoundDevice>(std::make_unique<Winmm>(), SoundService::winmm);
}

}  // namespace tavorin
