// Free space of the glyph texture, handed out in shelves: rows of glyphs of
// about the same height, opened one below the other. Glyphs are never freed
// (the program only ever adds characters), so nothing more elaborate pays.
#pragma once

#include <optional>
#include <vector>

namespace kalvo::ui {

struct PackedRect {
    int x = 0, y = 0;
};

class ShelfPacker {
public:
    ShelfPacker() = default;
    // The free area is the rows [top, height) of a `width`-wide texture.
    ShelfPacker(int width, int top, int height) : width_(width), bottom_(top), height_(height) {}

    // A place for a width x height block with `padding` empty pixels kept to
    // its right and below it, or none when the texture is full.
    std::optional<PackedRect> place(int width, int height, int padding);
    int used_bottom() const { return bottom_; }  // first row no shelf reaches

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    int width_ = 0, bottom_ = 0, height_ = 0;
    std::vector<Shelf> shelves_;
};

}  // namespace kalvo::ui
