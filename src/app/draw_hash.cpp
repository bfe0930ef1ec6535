/*
 * Reduces ImGui's draw data to one 64-bit number, so that frames can be compared without keeping
 * their buffers. The hasher takes in the display geometry, then each list's vertices, indices and
 * commands, in order.
 */
#include "app/draw_hash.h"

#include <cstring>

namespace tavorin {
namespace {

// Eight bytes at a time: a frame holds tens of thousands of vertices and this runs every frame.
class Hasher {
public:
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (; size >= 8; bytes += 8, size -= 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes, 8);
            mix(word);
        }
        std::uint64_t tail = size;  // the length tells "ab" from "ab\0"
        // On a little-endian machine the copy fills the low bytes, and the length goes into the
        // top byte, which at most seven bytes cannot reach: "ab" gives 0x0200000000006261.
        std::memcpy(&tail, bytes, size);
        mix(tail ^ (std::uint64_t{size} << 56));
    }
    template <typename T>
    void add_value(const T& value) {
        // Raw bytes are hashed, so a type with padding could differ between equal values.
        add(&value, sizeof value);
    }
    std::uint64_t value() const { return state_ ^ (state_ >> 29); }

private:
    void mix(std::uint64_t word) {
        // An odd multiplier loses no information modulo 2^64 but carries changes only upwards; the
        // shift brings them back to the low bits.
        state_ = (state_ ^ word) * 0x9E3779B97F4A7C15ull;
        state_ ^= state_ >> 32;
    }
    std::uint64_t state_ = 0xCBF29CE484222325ull;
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
