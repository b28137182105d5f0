// Writes the Windows program icon at build time: one .ico file holding the
// diamond at each size given, drawn by the code that draws the window icon
// and the Linux desktop icons. Each image is stored as a 32-bit BGRA bitmap
// with its alpha, which every Windows version reads at every size up to
// 256 pixels. Built for the build machine, not for Windows.
// Usage: kalvo-icon-ico OUTPUT.ico SIZE...
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/window_icon.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put32(Bytes& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// One image as an .ico stores it: a BITMAPINFOHEADER of twice the height
// (colour bitmap and the AND mask), the BGRA rows bottom to top, then the
// 1-bit mask, all clear since the alpha channel decides.
Bytes icon_image(int size) {
    const std::vector<std::uint8_t> rgba = kalvo::draw_diamond_icon(size);
    const std::size_t mask_row = ((static_cast<std::size_t>(size) + 31) / 32) * 4;
    Bytes out;
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(size));
    put32(out, static_cast<std::uint32_t>(size) * 2);
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    for (int i = 0; i < 6; ++i) put32(out, 0);  // no compression, sizes and palette unused
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + x) * 4;
            out.insert(out.end(), {rgba[at + 2], rgba[at + 1], rgba[at + 0], rgba[at + 3]});
        }
    }
    out.insert(out.end(), mask_row * static_cast<std::size_t>(size), 0);
    return out;
}

Bytes icon_file(const std::vector<int>& sizes) {
    std::vector<Bytes> images;
    for (int size : sizes) images.push_back(icon_image(size));
    Bytes out;
    put16(out, 0);
    put16(out, 1);  // an icon, not a cursor
    put16(out, static_cast<unsigned>(sizes.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int size = sizes[i];
        out.push_back(static_cast<std::uint8_t>(size >= 256 ? 0 : size));  // 0 means 256
        out.push_back(static_cast<std::uint8_t>(size >= 256 ? 0 : size));
        out.push_back(0);  // no palette
        out.push_back(0);
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<std::uint32_t>(images[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const Bytes& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kalvo-icon-ico OUTPUT.ico SIZE...\n");
        return 2;
    }
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || size > 256) {
            std::fprintf(stderr, "kalvo-icon-ico: %s is not a size from 1 to 256\n", argv[i]);
            return 2;
        }
        sizes.push_back(size);
    }
    const Bytes bytes = icon_file(sizes);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "kalvo-icon-ico: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
