// Where the font atlas's pixels live once built: a single-channel texture
// of fixed size that new glyphs are written into between frames. The
// window implements it with OpenGL; tests record the uploads in memory.
#pragma once

#include <imgui.h>

namespace kalvo::ui {

class AtlasTexture {
public:
    virtual ~AtlasTexture() = default;
    // Allocates width x height coverage values (contents undefined).
    virtual void create(int width, int height) = 0;
    // Writes a width x height block of coverage values (rows packed tight,
    // top row first) with its top-left corner at (x, y).
    virtual void upload(int x, int y, int width, int height, const unsigned char* pixels) = 0;
    // What ImGui's draw commands name the texture by.
    virtual ImTextureID id() const = 0;
};

}  // namespace kalvo::ui
