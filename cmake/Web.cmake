# The browser build's platform: what the desktop finds with find_package, made here for
# Emscripten. Header-only libraries come from Debian's headers through a folder of links (never
# -I/usr/include, whose C library headers are the host's); Bullet, Recast and Detour from the wasm
# builds that scripts/web-libs.sh makes under HARVEST_WEB_LIBS; Dear ImGui from its Debian source.
set(HARVEST_WEB_LIBS "${CMAKE_BINARY_DIR}/libs" CACHE PATH "Output folder of scripts/web-libs.sh")
if(NOT EXISTS "${HARVEST_WEB_LIBS}/install/.done")
  message(FATAL_ERROR "No wasm libraries in ${HARVEST_WEB_LIBS}: run scripts/web-libs.sh ${HARVEST_WEB_LIBS}")
endif()

# The coroutine header of libc++ 13 is the experimental one.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# WebAssembly features every browser with WebGL 2 has: float-to-int conversions without range
# checks and sign extension make the code smaller. Never -mtail-call: with it clang 14
# miscompiles the routines' awaiters at -Oz (engine/routines/Routine.h resumes them itself).
add_compile_options(-mnontrapping-fptoint -msign-ext)
add_link_options(-mnontrapping-fptoint -msign-ext -sMALLOC=emmalloc)

set(web_headers "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(dir nlohmann glm stb fmt)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/deps.sh")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${web_headers}/${dir}" SYMBOLIC)
endforeach()

add_library(web_headers INTERFACE)
target_include_directories(web_headers SYSTEM INTERFACE "${web_headers}")
add_library(nlohmann_json::nlohmann_json ALIAS web_headers)
add_library(glm::glm ALIAS web_headers)
add_library(web_fmt INTERFACE)
target_link_libraries(web_fmt INTERFACE web_headers)
# No std::locale behind fmt: the browser runs in the "C" locale, and its tables cost 50 KB of wasm.
target_compile_definitions(web_fmt INTERFACE FMT_HEADER_ONLY FMT_STATIC_THOUSANDS_SEPARATOR=',')
add_library(fmt::fmt ALIAS web_fmt)

set(BULLET_INCLUDE_DIRS /usr/include/bullet)
set(BULLET_LIBRARIES "${HARVEST_WEB_LIBS}/install/lib/libBulletDynamics.a"
                     "${HARVEST_WEB_LIBS}/install/lib/libBulletCollision.a"
                     "${HARVEST_WEB_LIBS}/install/lib/libLinearMath.a")
set(RECAST_INCLUDE_DIR /usr/include/recastnavigation)
set(RECAST_LIBRARY "${HARVEST_WEB_LIBS}/install/lib/libRecast.a")
set(DETOUR_LIBRARY "${HARVEST_WEB_LIBS}/install/lib/libDetour.a")

set(imgui_src "${HARVEST_WEB_LIBS}/src/imgui")
add_library(web_imgui STATIC ${imgui_src}/imgui.cpp ${imgui_src}/imgui_draw.cpp
                             ${imgui_src}/imgui_tables.cpp ${imgui_src}/imgui_widgets.cpp)
target_include_directories(web_imgui SYSTEM PUBLIC ${imgui_src})
target_compile_options(web_imgui PRIVATE -w)

# Small code: the whole download (wasm, js and data) stays under 600 KB gzipped. Link-time
# optimisation takes 3 % off the gzipped wasm.
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -DNDEBUG -flto")
set(CMAKE_EXE_LINKER_FLAGS_MINSIZEREL "-Oz -flto")
