# The page: harvest-arm.js, .wasm and .data in ${CMAKE_BINARY_DIR}/page with the page's own files
# from web/. The same build runs headless under node: `node harvest-arm.js --autoplay ...` in
# that folder.
set(page_dir "${CMAKE_BINARY_DIR}/page")
set(font_dir "${CMAKE_BINARY_DIR}/fonts")
file(MAKE_DIRECTORY "${page_dir}")

# The fonts cut to the characters the data and the code use, at the paths the code opens.
file(GLOB_RECURSE font_inputs CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/assets/*.json ${PROJECT_SOURCE_DIR}/engine/*.cpp ${PROJECT_SOURCE_DIR}/engine/*.h
     ${PROJECT_SOURCE_DIR}/game/*.cpp ${PROJECT_SOURCE_DIR}/game/*.h
     ${PROJECT_SOURCE_DIR}/app/*.cpp ${PROJECT_SOURCE_DIR}/app/*.h)
add_custom_command(
  OUTPUT ${font_dir}/text.ttf ${font_dir}/icons.ttf
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/scripts/subset-fonts.py ${PROJECT_SOURCE_DIR} ${font_dir}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/subset-fonts.py ${font_inputs}
  COMMENT "Subsetting the fonts to the characters the game uses"
  VERBATIM)
add_custom_target(web_fonts DEPENDS ${font_dir}/text.ttf ${font_dir}/icons.ttf)

file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.json)
add_executable(harvest-arm-web ${PROJECT_SOURCE_DIR}/app/web/WebMain.cpp ${asset_files})
set_source_files_properties(${asset_files} PROPERTIES HEADER_FILE_ONLY ON)
add_dependencies(harvest-arm-web web_fonts)
target_link_libraries(harvest-arm-web PRIVATE harvest_app)
set_target_properties(harvest-arm-web PROPERTIES OUTPUT_NAME harvest-arm SUFFIX ".js"
                                                 RUNTIME_OUTPUT_DIRECTORY "${page_dir}")
set_property(TARGET harvest-arm-web APPEND PROPERTY LINK_DEPENDS ${font_dir}/text.ttf ${font_dir}/icons.ttf)
target_link_options(harvest-arm-web PRIVATE
  -sENVIRONMENT=web,node
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -lopenal -sFETCH=1
  -sALLOW_MEMORY_GROWTH=1
  "SHELL:-s EXPORTED_FUNCTIONS=_main,_malloc,_free"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=UTF8ToString"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file *.md"
  "SHELL:--preload-file ${font_dir}/text.ttf@/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
  "SHELL:--preload-file ${font_dir}/icons.ttf@/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf")

# The JavaScript through the Closure Compiler from web/node_modules (scripts/deps-web.sh installs
# it): 45 KB gzipped becomes 29. em++ links run node tools that need acorn from NODE_PATH.
set(closure "${PROJECT_SOURCE_DIR}/web/node_modules/.bin/google-closure-compiler")
set(link_env NODE_PATH=/usr/share/nodejs)
if(EXISTS "${closure}")
  target_link_options(harvest-arm-web PRIVATE "SHELL:--closure 1")
  list(APPEND link_env EM_CLOSURE_COMPILER=${closure})
else()
  message(WARNING "No Closure Compiler in web/node_modules (run scripts/deps-web.sh): the page's JavaScript is "
                  "16 KB bigger gzipped")
endif()
# One more round of binaryen's size passes until nothing changes (4 KB less).
target_link_options(harvest-arm-web PRIVATE "SHELL:-s BINARYEN_EXTRA_PASSES=--converge")
# The functions in the order of their names, which gzip packs 20 KB smaller than the order the
# link leaves; the names they are sorted by are dropped then.
target_link_options(harvest-arm-web PRIVATE --profiling-funcs)
add_custom_command(TARGET harvest-arm-web POST_BUILD
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/scripts/wasm-order.py ${page_dir}/harvest-arm.wasm
          ${page_dir}/harvest-arm.wasm
  VERBATIM)
list(JOIN link_env " " link_env)
set_property(TARGET harvest-arm-web PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env ${link_env}")

# The page's own files, copied next to the build's.
file(GLOB page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/page/*)
foreach(file IN LISTS page_files)
  get_filename_component(name "${file}" NAME)
  add_custom_command(OUTPUT "${page_dir}/${name}"
                     COMMAND ${CMAKE_COMMAND} -E copy "${file}" "${page_dir}/${name}"
                     DEPENDS "${file}" VERBATIM)
  list(APPEND page_outputs "${page_dir}/${name}")
endforeach()
add_custom_target(web_page ALL DEPENDS ${page_outputs})
