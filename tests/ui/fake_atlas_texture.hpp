// The glyph texture in memory, with a log of every upload, for tests of
// what the font library sends to the GPU.
#pragma once

#include <cstring>
#include <vector>

#include "ui/glyphs/atlas_texture.hpp"

namespace kalvo::test {

class FakeAtlasTexture final : public ui::AtlasTexture {
public:
    struct Upload {
        int x, y, width, height;
    };
    int width = 0, height = 0;
    int creates = 0;
    std::vector<unsigned char> pixels;
    std::vector<Upload> uploads;

    void create(int w, int h) override {
        width = w;
        height = h;
        ++creates;
        pixels.assign(static_cast<std::size_t>(w) * h, 0);
    }
    void upload(int x, int y, int w, int h, const unsigned char* data) override {
        uploads.push_back({x, y, w, h});
        for (int row = 0; row < h; ++row)
            std::memcpy(&pixels[static_cast<std::size_t>(y + row) * width + x], data + static_cast<std::size_t>(row) * w,
                        static_cast<std::size_t>(w));
    }
    ImTextureID id() const override { return reinterpret_cast<ImTextureID>(7); }
    unsigned char at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace kalvo::test
