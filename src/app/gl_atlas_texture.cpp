// OpenGL side of the font atlas: allocation once, then sub-image uploads of
// single glyphs between frames.
#include "app/gl_atlas_texture.hpp"

#include <cstdint>

namespace kalvo {
namespace {

// Keeps the caller's texture binding (ImGui's renderer restores its own
// state, but nothing else should find a binding changed under it).
class BindingGuard {
public:
    BindingGuard() { glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous_); }
    ~BindingGuard() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous_)); }
    BindingGuard(const BindingGuard&) = delete;
    BindingGuard& operator=(const BindingGuard&) = delete;

private:
    GLint previous_ = 0;
};

}  // namespace

GlAtlasTexture::~GlAtlasTexture() {
    if (texture_ != 0) glDeleteTextures(1, &texture_);
}

void GlAtlasTexture::create(int width, int height) {
    BindingGuard guard;
    if (texture_ == 0) glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
}

void GlAtlasTexture::upload(int x, int y, int width, int height, const unsigned char* pixels) {
    if (texture_ == 0 || width <= 0 || height <= 0) return;
    BindingGuard guard;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RED, GL_UNSIGNED_BYTE, pixels);
}

ImTextureID GlAtlasTexture::id() const { return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture_)); }

}  // namespace kalvo
