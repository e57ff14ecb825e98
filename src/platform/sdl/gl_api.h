#pragma once
// The GL functions the renderer calls: through libepoxy on the desktop (it loads the driver on first use),
// straight from the browser's WebGL 2, which is OpenGL ES 3.0, in the web build.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
