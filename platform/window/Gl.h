#pragma once
// OpenGL 3.3 core entry points (Debian's libGL exports them all) and the few helpers the
// renderers share. Included only by this folder's sources.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

namespace platform::window::gl {

// A linked program, or 0 with error set to the compiler's or linker's log.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

// A 2-D RGBA8 texture of these pixels (rows bottom to top, as GL counts them). With
// mipmaps it stays smooth drawn smaller than it is (icons on a small screen, far ground).
GLuint CreateTexture(int width, int height, const void* rgba, bool smooth, bool mipmaps = false);

// Grows buffer to hold bytes (with room to spare) and writes data at its start.
void Upload(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes);

}  // namespace platform::window::gl
