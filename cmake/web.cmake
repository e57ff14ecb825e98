# The game for a web page (built by ./web with emscripten): the same runtime and game sources, the C
# libraries of tools/web-libs.sh, the browser's services of src/platform/web/, and the assets packed.
# Output: index.html, index.js, index.wasm and index.data in the build folder.
set(CC_WEB_LIBS "" CACHE PATH "The prefix tools/web-libs.sh printed (include/, lib/)")
set(CC_BAKED_ART "" CACHE PATH "The art a native build baked (the folder with fluent.json)")
if(NOT EXISTS "${CC_WEB_LIBS}/.complete")
  message(FATAL_ERROR "CC_WEB_LIBS must name the libraries tools/web-libs.sh built (./web does it)")
endif()
if(NOT EXISTS "${CC_BAKED_ART}/fluent.json")
  message(FATAL_ERROR "CC_BAKED_ART must name a native build's baked art (./web does it)")
endif()

# The JSON library is header-only: its headers alone, not the whole of /usr/include.
find_path(CC_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${CC_JSON_INCLUDE}/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/json)

# The desktop's warnings; then, after them so that they stay off: clang 14 finds the coroutine types in
# std::experimental (compat/coroutine) and says it will stop doing so; EM_ASM's JavaScript names its
# arguments $0, $1; and a class declared as a struct elsewhere matters only to another platform's mangling.
add_library(cc_warnings INTERFACE)
target_compile_options(cc_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers
                       -Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension -Wno-mismatched-tags)
if(CC_WERROR)
  target_compile_options(cc_warnings INTERFACE -Werror)
endif()

# What every piece of the browser build compiles with: exceptions caught as on the desktop (scene files
# and manifests report their faults through them), and the compatibility headers of the older C++ library.
add_library(cc_web INTERFACE)
target_compile_options(cc_web INTERFACE -fexceptions)
target_link_options(cc_web INTERFACE -fexceptions)
target_include_directories(cc_web SYSTEM INTERFACE ${CMAKE_SOURCE_DIR}/src/platform/web/compat
                           ${CC_WEB_LIBS}/include ${CC_WEB_LIBS}/include/SDL2 ${CMAKE_BINARY_DIR}/json)
target_link_libraries(cc_web INTERFACE cc_warnings)
set(CC_WEB_LIBRARIES)
foreach(lib SDL2_ttf SDL2_mixer SDL2_image SDL2 harfbuzz freetype png16 z sqlite3)
  list(APPEND CC_WEB_LIBRARIES ${CC_WEB_LIBS}/lib/lib${lib}.a)
endforeach()

file(GLOB_RECURSE CC_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER CC_PLATFORM_SOURCES EXCLUDE REGEX "/platform/sdl/")
add_library(cc_platform STATIC ${CC_PLATFORM_SOURCES})
target_include_directories(cc_platform PUBLIC src)
target_link_libraries(cc_platform PUBLIC cc_web)
target_compile_definitions(cc_platform PRIVATE CC_STATIC_RUNTIME_LIBRARY)

file(GLOB_RECURSE CC_SDL_SOURCES CONFIGURE_DEPENDS src/platform/sdl/*.cpp)
add_library(cc_sdl STATIC ${CC_SDL_SOURCES})
target_link_libraries(cc_sdl PUBLIC cc_platform)
target_compile_definitions(cc_sdl PRIVATE CC_SOURCE_DIR="/game" CC_BAKED_ART_DIR="/game/art")

file(GLOB_RECURSE CC_GAME_SOURCES CONFIGURE_DEPENDS
  src/core/*.cpp src/kit/*.cpp src/activities/*.cpp src/colouring/*.cpp src/achievements/*.cpp src/ads/*.cpp)
add_library(cc_game OBJECT ${CC_GAME_SOURCES})
target_link_libraries(cc_game PUBLIC cc_platform)

# The desktop's main() is replaced by the page's; the rest of the app is shared.
file(GLOB CC_APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(FILTER CC_APP_SOURCES EXCLUDE REGEX "/app/main\\.cpp$")
add_executable(cradlecare ${CC_APP_SOURCES} src/app/web/main.cpp)
set_target_properties(cradlecare PROPERTIES OUTPUT_NAME index SUFFIX .html)
target_link_libraries(cradlecare PRIVATE cc_game cc_sdl ${CC_WEB_LIBRARIES})

# The fonts the look names that this machine has, at the paths ui.json gives (the colour emoji font
# too: the particle bursts and emoji layers draw with it).
file(READ ${CMAKE_SOURCE_DIR}/assets/ui.json CC_UI_JSON)
set(CC_FONT_FILES)
foreach(kind text emoji)
  string(JSON count LENGTH "${CC_UI_JSON}" fonts ${kind})
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON font GET "${CC_UI_JSON}" fonts ${kind} ${i})
    if(EXISTS ${font})
      list(APPEND CC_FONT_FILES ${font})
      break()
    endif()
  endforeach()
endforeach()

set(web ${CMAKE_SOURCE_DIR}/src/platform/web)
# SHELL: keeps each --preload-file with its path (CMake would merge the repeated flags).
set(CC_PACKED "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/scenes@/game/scenes"
              "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/game/assets"
              "SHELL:--preload-file ${CC_BAKED_ART}@/game/art")
foreach(font IN LISTS CC_FONT_FILES)
  list(APPEND CC_PACKED "SHELL:--preload-file ${font}@${font}")
endforeach()
target_link_options(cradlecare PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sMINIFY_HTML=0
  # SDL's audio needs these JavaScript helpers (a file: a '$' would not survive CMake's and ninja's quoting).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-functions.json
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
  --shell-file ${web}/shell.html --pre-js ${web}/store.js ${CC_PACKED})
set_property(TARGET cradlecare APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${web}/store.js)
