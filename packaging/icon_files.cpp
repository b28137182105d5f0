// Writes the desktop's icon files at build time, drawn by the code that
// draws the window icon: OUTPUT_DIR/hicolor/NxN/apps/NAME.png for each
// size given, and OUTPUT_DIR/hicolor/scalable/apps/NAME.svg.
// Usage: kalvo-icon-files OUTPUT_DIR NAME SIZE...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "app/window_icon.hpp"

namespace {

namespace fs = std::filesystem;

// Missing parent folders are created and existing ones accepted; a failure there throws, while a
// failed PNG write returns false.
bool write_png(const fs::path& dir, const std::string& name, int size) {
    const fs::path folder = dir / "hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    fs::create_directories(folder);
    const std::vector<std::uint8_t> pixels = kalvo::draw_diamond_icon(size);
    const std::string file = (folder / (name + ".png")).string();
    // Four bytes a pixel with no row padding: at size 48 a row is 192 bytes and the buffer must
    // hold 9,216.
    return stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4) != 0;
}

bool write_svg(const fs::path& dir, const std::string& name) {
    const fs::path folder = dir / "hicolor" / "scalable" / "apps";
    fs::create_directories(folder);
    std::ofstream out(folder / (name + ".svg"), std::ios::binary | std::ios::trunc);
    out << kalvo::diamond_icon_svg();
    // Flushing first brings out errors in buffered writes. A failed open also leaves the stream in
    // a failed state, so this one test covers both.
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    // At least one size is required. Exit status 2 means wrong usage, 1 a file that could not be
    // written.
    if (argc < 4) {
        std::fprintf(stderr, "usage: kalvo-icon-files OUTPUT_DIR NAME SIZE...\n");
        return 2;
    }
    const fs::path dir = argv[1];
    const std::string name = argv[2];
    for (int i = 3; i < argc; ++i) {
        const int size = std::stoi(argv[i]);
        // The size is tested first, so zero or a negative number never reaches the drawing code.
        // The first failure ends the run, leaving icons already written in place.
        if (size <= 0 || !write_png(dir, name, size)) {
            std::fprintf(stderr, "kalvo-icon-files: cannot write the %s-pixel icon\n", argv[i]);
            return 1;
        }
    }
    if (!write_svg(dir, name)) {
        std::fprintf(stderr, "kalvo-icon-files: cannot write the scalable icon\n");
        return 1;
    }
    return 0;
}
