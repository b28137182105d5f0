// The font atlas as one OpenGL texture of single-channel coverage (GL_R8),
// swizzled so the shader reads white with the coverage as alpha, as it
// expects of ImGui's usual RGBA atlas at a quarter of the memory.
#pragma once

#include <SDL_opengl.h>

#include "ui/glyphs/atlas_texture.hpp"

namespace kalvo {

class GlAtlasTexture final : public ui::AtlasTexture {
public:
    GlAtlasTexture() = default;
    ~GlAtlasTexture() override;  // needs the GL context still current
    GlAtlasTexture(const GlAtlasTexture&) = delete;
    GlAtlasTexture& operator=(const GlAtlasTexture&) = delete;

    void create(int width, int height) override;
    void upload(int x, int y, int width, int height, const unsigned char* pixels) override;
    ImTextureID id() const override;

private:
    GLuint texture_ = 0;
};

}  // namespace kalvo
