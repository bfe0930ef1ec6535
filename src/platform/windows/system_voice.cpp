// The voice through SAPI 5: a voice whose language is Spanish, from SAPI's own voices and those Windows keeps
// for its newer speech (Speech_OneCore), which SAPI can use as they are.
#include <windows.h>
#include <sapi.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/voice_choice.h"
#include "platform/speech/system_voice.h"
#include "platform/speech/threaded_voice.h"

namespace tavorin {
namespace {

// The order matters: add_voices appends, so the voices of the first category take the lower
// indexes in the lists that choose_spanish_voice is asked about.
constexpr const wchar_t* voice_categories[] = {
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices",
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech_OneCore\\Voices",
};
// SAPI's rate runs from -10 to 10, each step about 12 % faster; -3 is about 70 % of the normal speed.
constexpr long slow_rate = -3;

// Releases a COM interface when it goes.
template <typename T>
class ComPtr {
public:
    // Declaring the moves rules out copies, so each reference has one owner and is released once.
    ComPtr() = default;
    ComPtr(ComPtr&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    ComPtr& operator=(ComPtr&& other) noexcept {
        // The old pointer is not released here but goes to the other object; with a temporary on
        // the right, as in close(), it is released as the statement ends.
        std::swap(p_, other.p_);
        return *this;
    }
    ~ComPtr() {
        if (p_ != nullptr) p_->Release();
    }
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    // For calls that hand back an interface. It overwrites without releasing, so the pointer must
    // be null beforehand or its reference leaks.
    T** out() { return &p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

std::string narrow_ascii(const wchar_t* text) {
    std::string out;
    for (; *text != L'\0'; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

std::wstring wide(const std::string& utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), length);
    return out;
}

// The language a voice token declares; 0 when it declares none.
std::uint16_t token_language(ISpObjectToken* token) {
    ComPtr<ISpDataKey> attributes;
    if (FAILED(token->OpenKey(L"Attributes", attributes.out()))) return 0;
    wchar_t* value = nullptr;
    if (FAILED(attributes->GetStringValue(L"Language", &value)) || value == nullptr) return 0;
    const std::string text = narrow_ascii(value);
    // SAPI allocated the string and the caller must free it; the text has been copied by now.
    CoTaskMemFree(value);
    return sapi_voice_language(text).value_or(0);
}

// Both lists grow together, so one index means the same voice in each; open() relies on that. A
// category that cannot be opened adds nothing, and the other still counts.
void add_voices(const wchar_t* category_id, std::vector<ComPtr<ISpObjectToken>>& tokens,
                std::vector<std::uint16_t>& languages) {
    ComPtr<ISpObjectTokenCategory> category;
    if (FAILED(CoCreateInstance(CLSID_SpObjectTokenCategory, nullptr, CLSCTX_ALL, IID_ISpObjectTokenCategory,
                                reinterpret_cast<void**>(category.out()))) ||
        FAILED(category->SetId(category_id, FALSE))) {
        return;
    }
    ComPtr<IEnumSpObjectTokens> found;
    if (FAILED(category->EnumTokens(nullptr, nullptr, found.out()))) return;
    ComPtr<ISpObjectToken> token;
    while (found->Next(1, token.out(), nullptr) == S_OK) {
        languages.push_back(token_language(token.get()));
        // The move leaves token null, ready for the next call to fill.
        tokens.push_back(std::move(token));
    }
}

// COM is initialised per thread, so open() and close() must run on the same one. say(), cancel()
// and sounding() use voice_ unchecked and need an open() that returned true.
class Sapi final : public SpeechBackend {
public:
    ~Sapi() override { close(); }

    bool open() override {
        // S_FALSE, for a thread already initialised, is a success too and needs its own
        // CoUninitialize; a failure must have none.
        com_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        std::vector<ComPtr<ISpObjectToken>> tokens;
        std::vector<std::uint16_t> languages;
        for (const wchar_t* category : voice_categories) add_voices(category, tokens, languages);
        const std::optional<std::size_t> chosen = choose_spanish_voice(languages);
        if (!chosen || FAILED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                               reinterpret_cast<void**>(voice_.out()))) ||
            FAILED(voice_->SetVoice(tokens[*chosen].get()))) {
            close();
            return false;
        }
        return true;
    }

    bool say(const std::string& text, SpeechRate rate) override {
        voice_->SetRate(rate == SpeechRate::slow ? slow_rate : 0);
        const std::wstring words = wide(text);
        // The call returns at once and drops what was still being spoken. Without SPF_IS_NOT_XML,
        // a text starting with "<" could be parsed as markup.
        return SUCCEEDED(voice_->Speak(words.c_str(), SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML, nullptr));
    }

    void cancel() override { voice_->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr); }

    std::optional<bool> sounding() override {
        SPVOICESTATUS status{};
        if (FAILED(voice_->GetStatus(&status, nullptr))) return std::nullopt;
        // A sentence still waiting to start is not SPRS_DONE, so it counts as sounding.
        return status.dwRunningState != SPRS_DONE;
    }

    void close() override {
        // The voice must go before COM does. Clearing com_ lets the destructor call this again
        // after a failed open() without a second CoUninitialize.
        voice_ = ComPtr<ISpVoice>();
        if (com_) CoUninitialize();
        com_ = false;
    }

private:
    ComPtr<ISpVoice> voice_;
    bool com_ = false;
};

}  // namespace

std::unique_ptr<Voice> make_system_voice() {
    return std::make_unique<ThreadedVoice>(std::make_unique<Sapi>(), SpeechService::sapi);
}

}  // namespace tavorin
