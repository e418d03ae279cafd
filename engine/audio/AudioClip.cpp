// Clip loading: WAV through SDL, Ogg Vorbis through libvorbisfile, else the sound recipe; all cached.
#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <unordered_map>

#include "engine/audio/SoundRecipe.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

/// Keeps the first two channels of interleaved data (the mixer plays mono and stereo).
std::vector<float> ToAtMostStereo(std::vector<float> data, int& channels) {
    // Mono and stereo pass through untouched. So does a count of 0, which would otherwise divide
    // by zero on the next line; Create turns it down later.
    if (channels <= 2) return data;
    // The division drops an incomplete last frame: 10 floats in 4 channels give 2 frames, and the
    // output takes the values at 0, 1, 4 and 5.
    size_t frames = data.size() / size_t(channels);
    std::vector<float> out(frames * 2);
    for (size_t f = 0; f < frames; ++f) {
        out[2 * f] = data[f * size_t(channels)];
        out[2 * f + 1] = data[f * size_t(channels) + 1];
    }
    // `channels` is a reference, so the caller passes Create the count that matches the new
    // layout.
    channels = 2;
    return out;
}

// Converts only the sample format, to native float. Channel count and rate are the same on both
// sides of the conversion, because the mixer resamples to the output rate itself.
std::shared_ptr<const AudioClip> DecodeWav(const std::string& path, const std::string& file) {
    SDL_AudioSpec wavFormat;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.c_str(), &wavFormat, &buffer, &bytes)) {
        Resources::ReportBadAsset(path + ".wav", SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS, wavFormat.channels,
                          wavFormat.freq) < 0) {
        Resources::ReportBadAsset(path + ".wav", SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest stage, which `len_mult`
    // gives: 1000 bytes of 16-bit samples grow to 2000 bytes of float.
    std::vector<Uint8> work(size_t(bytes) * size_t(cvt.len_mult));
    if (bytes > 0) std::memcpy(work.data(), buffer, bytes);
    // `work` now has its own copy, so the returns below have nothing of SDL's left to free.
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = int(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Resources::ReportBadAsset(path + ".wav", SDL_GetError());
        return nullptr;
    }
    // `len_cvt` is filled in by SDL_ConvertAudio, so when no conversion ran the size is the loaded
    // one.
    size_t outBytes = cvt.needed ? size_t(cvt.len_cvt) : size_t(bytes);
    std::vector<float> pcm(outBytes / sizeof(float));
    std::memcpy(pcm.data(), work.data(), pcm.size() * sizeof(float));
    int channels = wavFormat.channels;
    pcm = ToAtMostStereo(std::move(pcm), channels);
    auto clip = AudioClip::Create(path, wavFormat.freq, channels, std::move(pcm));
    if (!clip) Resources::ReportBadAsset(path + ".wav", "no samples");
    return clip;
}

std::shared_ptr<const AudioClip> DecodeOgg(const std::string& path, const std::string& file) {
    OggVorbis_File vf;
    // When opening fails, libvorbisfile has closed the file already, so this return needs no
    // ov_clear.
    if (ov_fopen(file.c_str(), &vf) != 0) {
        Resources::ReportBadAsset(path + ".ogg", "not an Ogg Vorbis file");
        return nullptr;
    }
    vorbis_info* info = ov_info(&vf, -1);
    // Without stream info both values stay 0: the decode loop is skipped and Create refuses the
    // clip.
    int channels = info ? info->channels : 0;
    int rate = info ? int(info->rate) : 0;
    std::vector<float> pcm;
    if (channels > 0) {
        // The total counts frames per channel, hence the multiplication. It is negative when
        // unknown, and serves only to reserve memory; the loop below decides the real length.
        ogg_int64_t total = ov_pcm_total(&vf, -1);
        if (total > 0) pcm.reserve(size_t(total) * size_t(channels));
        int section = 0;
        for (;;) {
            float** planes = nullptr;
            long got = ov_read_float(&vf, &planes, 4096, &section);
            // A hole is a gap in the data, not the end: decoding goes on behind it. Zero (the end)
            // or another error stops the loop, and what was decoded so far is kept.
            if (got == OV_HOLE) continue;
            if (got <= 0) break;
            // The planes, one array per channel, belong to the decoder and last only until its
            // next read, so they are interleaved into `pcm` at once.
            for (long f = 0; f < got; ++f)
                for (int c = 0; c < channels; ++c) pcm.push_back(planes[c][f]);
        }
    }
    // Closes the file as well. `info` points into this state, which is why the channel count and
    // rate were copied out first.
    ov_clear(&vf);
    pcm = ToAtMostStereo(std::move(pcm), channels);
    auto clip = AudioClip::Create(path, rate, channels, std::move(pcm));
    if (!clip) Resources::ReportBadAsset(path + ".ogg", "no samples");
    return clip;
}

/// Clips made from sound recipes, kept for the whole process: a recipe is read and its clip made (and, once
/// something reads it, synthesised) once, whichever World asks again. Keyed by the recipe file's full path;
/// the bytes it had are kept too, so that a changed file is read again.
struct RecipeClip {
    std::string text;
    std::shared_ptr<const AudioClip> clip;
};
// Guards the map below. It is held for the lookup and the store but not while a recipe is
// rendered, so two threads may render the same one, and the later store wins.
std::mutex gRecipeMutex;
std::unordered_map<std::string, RecipeClip>& RecipeClips() {
    static std::unordered_map<std::string, RecipeClip> clips;
    return clips;
}

/// The file's bytes; false when it cannot be read (the checked load then says why).
bool ReadText(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file counts as read and gives an empty text; only a stream error gives false.
    return !in.bad();
}

std::shared_ptr<const AudioClip> RecipeClipOf(const std::string& path, const std::string& recipe) {
    const std::string file = Resources::PathOf(recipe, ".json");
    std::string text;
    bool readable = ReadText(file, text);
    if (readable) {
        std::lock_guard lock(gRecipeMutex);
        auto it = RecipeClips().find(file);
        // A changed text falls through to a new render, which replaces the entry; holders of the
        // old clip keep it alive through their own pointers.
        if (it != RecipeClips().end() && it->second.text == text) return it->second.clip;
    }
    auto json = Resources::LoadJson(recipe);
    auto clip = json ? SoundRecipe::Render(path, *json) : nullptr;
    // A clip is stored only with the bytes it can be compared by; failed renders are not stored,
    // so the next call tries again.
    if (clip && readable) {
        std::lock_guard lock(gRecipeMutex);
        RecipeClips()[file] = {std::move(text), clip};
    }
    return clip;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, int frequency, int channels, std::vector<float> data) {
    // The channel range is checked before it divides. Stereo needs an even number of values: 7 are
    // refused, 8 make 4 frames.
    if (frequency <= 0 || channels < 1 || channels > 2 || data.size() < size_t(channels) || data.size() % size_t(channels) != 0)
        return nullptr;
    // The constructor is private, so std::make_shared could not reach it. `prepared_` starts out
    // true, which suits a clip whose data is given here.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->frequency_ = frequency;
    clip->channels_ = channels;
    clip->samples_ = int(data.size() / size_t(channels));
    clip->data_ = std::move(data);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::CreateDeferred(std::string name, int frequency, int channels, int samples,
                                                           std::function<std::vector<float>()> render) {
    if (frequency <= 0 || channels < 1 || channels > 2 || samples < 1 || !render) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->frequency_ = frequency;
    clip->channels_ = channels;
    clip->samples_ = samples;
    clip->render_ = std::move(render);
    // Must be cleared before Prepare or any reader sees the clip, otherwise Data() would return an
    // empty vector as if it were finished.
    clip->prepared_ = false;
    if (renderAtLoad_) clip->Prepare();
    return clip;
}

void AudioClip::Prepare() const {
    // The acquire pairs with the release store below: a thread that reads true here also sees the
    // complete `data_`, without touching the once flag.
    if (prepared_.load(std::memory_order_acquire)) return;
    // Threads arriving together wait here for the one that renders. If `render_` throws, the flag
    // stays unset and the next call tries again.
    std::call_once(once_, [this] {
        data_ = render_();
        // Readers index by samples_ * channels_, so the size has to match: for 100 stereo frames,
        // 150 values are padded to 200 and 230 are cut to 200.
        data_.resize(size_t(samples_) * size_t(channels_), 0.f);
        prepared_.store(true, std::memory_order_release);
    });
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path) {
    return Resources::Cached<const AudioClip>(path, [&]() -> std::shared_ptr<const AudioClip> {
        if (Resources::Exists(path, ".wav")) return DecodeWav(path, Resources::PathOf(path, ".wav"));
        if (Resources::Exists(path, ".ogg")) return DecodeOgg(path, Resources::PathOf(path, ".ogg"));
        const std::string recipe = "sounds/" + path;
        if (!Resources::Exists(recipe, ".json")) {
            Log::WarnOnce("missing:sound:" + path, "missing sound \"" + path + "\": no " + path + ".wav, " + path + ".ogg or " +
                                                       recipe + ".json under " + Resources::Root());
            return nullptr;
        }
        return RecipeClipOf(path, recipe);
    });
}

}  // namespace engine
