/*
 * Makes one function in tavorin::assets for each embedded file, returning the file's bytes as a
 * string_view without copying them.
 */
#pragma once
// Files embedded in the program image at build time.
#include <string_view>

// The length is the distance between the two symbols, so zero bytes inside a PNG or font do not
// cut the view short. extern "C" keeps the symbol names unmangled. Use it at global scope, since
// it opens a namespace.
#define TAVORIN_DECLARE_ASSET(symbol)                                               \
    extern "C" const char tavorin_asset_##symbol##_begin[];                         \
    extern "C" const char tavorin_asset_##symbol##_end[];                           \
    namespace tavorin::assets {                                                     \
    inline std::string_view symbol() {                                              \
        return {tavorin_asset_##symbol##_begin,                                     \
                static_cast<std::size_t>(tavorin_asset_##symbol##_end - tavorin_asset_##symbol##_begin)}; \
    }                                                                               \
    }

// A name needs its _begin and _end symbols at link time.
TAVORIN_DECLARE_ASSET(expressions_json)
TAVORIN_DECLARE_ASSET(recall_hints_json)
TAVORIN_DECLARE_ASSET(icon_png)
TAVORIN_DECLARE_ASSET(icon_112_png)
TAVORIN_DECLARE_ASSET(logo_128_png)
TAVORIN_DECLARE_ASSET(arrow_left_36_png)
TAVORIN_DECLARE_ASSET(arrow_right_36_png)
TAVORIN_DECLARE_ASSET(shuffle_36_png)
TAVORIN_DECLARE_ASSET(speaker_36_png)
TAVORIN_DECLARE_ASSET(microphone_36_png)
TAVORIN_DECLARE_ASSET(replay_36_png)
TAVORIN_DECLARE_ASSET(font_regular)
TAVORIN_DECLARE_ASSET(font_italic)
TAVORIN_DECLARE_ASSET(font_symbols)

#undef TAVORIN_DECLARE_ASSET
