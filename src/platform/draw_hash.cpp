/*
 * Folds the parts of a frame's draw data into one 64-bit number. Long buffers are spread over four
 * running states, short values and leftovers go into the first two, and all four are combined at
 * the end. Every step depends on the state before it, so the order in which fields and lists are
 * added is part of the result.
 */
#include "platform/draw_hash.h"

#include <cstring>

namespace tavorin {
namespace {

// Four independent lanes of eight bytes: a frame holds thousands of vertices and this runs every frame, so
// the multiplications must not wait for one another.
class Hasher {
public:
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (; size >= 32; bytes += 32, size -= 32) {
            mix(lanes_[0], word_at(bytes));
            mix(lanes_[1], word_at(bytes + 8));
            mix(lanes_[2], word_at(bytes + 16));
            mix(lanes_[3], word_at(bytes + 24));
        }
        for (; size >= 8; bytes += 8, size -= 8) mix(lanes_[0], word_at(bytes));
        // Fewer than eight bytes remain, so on a little-endian machine the top byte of the tail is
        // free for their count: "ab" becomes 0x0200000000006261. This step runs even when nothing
        // remains.
        std::uint64_t tail = 0;
        std::memcpy(&tail, bytes, size);
        mix(lanes_[1], tail ^ (std::uint64_t{size} << 56));  // the length tells "ab" from "ab\0"
    }
    template <typename T>
    void add_value(const T& value) {
        // Hashes the raw bytes, so T must have no padding, whose contents may differ between equal
        // values; a pointer counts by its address.
        add(&value, sizeof value);
    }
    std::uint64_t value() const {
        std::uint64_t combined = 0;
        for (const std::uint64_t lane : lanes_) mix(combined, lane ^ (lane >> 29));
        return combined;
    }

private:
    static std::uint64_t word_at(const unsigned char* bytes) {
        std::uint64_t word;
        // The buffers need not be aligned for eight-byte reads, which a plain cast would require;
        // memcpy works at any address.
        std::memcpy(&word, bytes, 8);
        return word;
    }
    static void mix(std::uint64_t& state, std::uint64_t word) {
        // The multiplier is odd, so the product can be undone modulo 2^64 and two different words
        // never lead from one state to the same next state. Multiplying carries changes only
        // upwards; the shift below brings them back to the low bits.
        state = (state ^ word) * 0x9E3779B97F4A7C15ull;
        state ^= state >> 32;
    }
    std::uint64_t lanes_[4] = {0xCBF29CE484222325ull, 0x84222325CBF29CE4ull, 0x100000001B3ull, 0x5851F42D4C957F2Dull};
};

}  // namespace

std::uint64_t draw_data_hash(const ImDrawData& data) {
    Hasher hasher;
    hasher.add_value(data.DisplayPos);
    hasher.add_value(data.DisplaySize);
    hasher.add_value(data.FramebufferScale);
    hasher.add_value(data.CmdListsCount);
    for (int list = 0; list < data.CmdListsCount; ++list) {
        const ImDrawList& draw = *data.CmdLists[list];
        hasher.add(draw.VtxBuffer.Data, draw.VtxBuffer.size_in_bytes());
        hasher.add(draw.IdxBuffer.Data, draw.IdxBuffer.size_in_bytes());
        for (const ImDrawCmd& command : draw.CmdBuffer) {
            hasher.add_value(command.ClipRect);
            hasher.add_value(command.TextureId);
            hasher.add_value(command.VtxOffset);
            hasher.add_value(command.IdxOffset);
            hasher.add_value(command.ElemCount);
            hasher.add_value(command.UserCallback != nullptr);
        }
    }
    return hasher.value();
}

}  // namespace tavorin
