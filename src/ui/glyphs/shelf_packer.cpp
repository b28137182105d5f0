// Shelf packing of the glyph texture's free rows.
#include "ui/glyphs/shelf_packer.hpp"

namespace kalvo::ui {

std::optional<PackedRect> ShelfPacker::place(int width, int height, int padding) {
    const int w = width + padding;
    const int h = height + padding;
    if (w > width_) return std::nullopt;
    // A shelf up to a third taller than the glyph takes it; glyphs of one
    // font and size differ by a few pixels, so shelves stay nearly full.
    for (Shelf& shelf : shelves_) {
        if (h > shelf.height || h * 4 < shelf.height * 3 || shelf.x + w > width_) continue;
        PackedRect at{shelf.x, shelf.y};
        shelf.x += w;
        return at;
    }
    if (bottom_ + h > height_) return std::nullopt;
    shelves_.push_back({bottom_, h, w});
    PackedRect at{0, bottom_};
    bottom_ += h;
    return at;
}

}  // namespace kalvo::ui
