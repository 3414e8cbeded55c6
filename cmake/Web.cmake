# The browser build (tools/web/build.sh configures it with Emscripten): tarvo.html, tarvo.js,
# tarvo.wasm and tarvo.data (the packed assets and fonts), plus the page's manifest, icons and
# service worker.
set(TARVO_WEB_DIR ${CMAKE_SOURCE_DIR}/web)
set(TARVO_WEB_FLAGS -fexceptions)
target_compile_options(tarvo_engine PUBLIC ${TARVO_WEB_FLAGS} -Wno-deprecated-experimental-coroutine)
# The C++ library lacks coroutines under their standard names and floating-point to_chars: small
# headers in web/compat add them.
target_include_directories(tarvo_engine SYSTEM PUBLIC ${TARVO_WEB_DIR}/compat)

target_sources(tarvo PRIVATE ${TARVO_WEB_DIR}/PageHooks.cpp)
set_target_properties(tarvo PROPERTIES SUFFIX ".html")
# The fonts go where the engine looks for them. The CJK font is cut down to the characters the game
# can show (17 MB to about 0.4 MB); it is made again on every build and changes only with the texts.
set(TARVO_CJK_FONT /usr/share/fonts/truetype/wqy/wqy-zenhei.ttc)
set(TARVO_CJK_SUBSET ${CMAKE_BINARY_DIR}/fonts/wqy-zenhei.ttc)
add_custom_target(tarvo_web_font ALL
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/web/subset_font.py ${CMAKE_SOURCE_DIR} ${TARVO_CJK_FONT} ${TARVO_CJK_SUBSET}
  BYPRODUCTS ${TARVO_CJK_SUBSET} VERBATIM)
add_dependencies(tarvo tarvo_web_font)
set_property(TARGET tarvo APPEND PROPERTY LINK_DEPENDS ${TARVO_CJK_SUBSET})
# One SHELL: group per option: CMake would merge repeated option words.
set(TARVO_PRELOAD "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets" "SHELL:--exclude-file *.replay"
    "SHELL:--exclude-file *.md")
list(APPEND TARVO_PRELOAD "SHELL:--preload-file ${TARVO_CJK_SUBSET}@${TARVO_CJK_FONT}"
     "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
target_link_options(tarvo PRIVATE ${TARVO_WEB_FLAGS}
  "SHELL:-s USE_SDL=0" "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s INITIAL_MEMORY=64MB"
  "SHELL:-s EXIT_RUNTIME=0" "SHELL:-s MINIFY_HTML=0"
  # Script helpers the SDL library calls from its own script code (a file: their names start with $).
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${TARVO_WEB_DIR}/js-helpers.json" "SHELL:-s FORCE_FILESYSTEM=1"
  "SHELL:-s EXPORTED_FUNCTIONS=_main,_tarvo_report,_tarvo_at"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString"
  -lidbfs.js -lGL
  "SHELL:--pre-js ${TARVO_WEB_DIR}/pre.js" "SHELL:--shell-file ${TARVO_WEB_DIR}/shell.html"
  ${TARVO_PRELOAD})
# The packed assets are made by the link: a changed asset links again.
file(GLOB_RECURSE TARVO_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET tarvo APPEND PROPERTY LINK_DEPENDS ${TARVO_WEB_DIR}/pre.js ${TARVO_WEB_DIR}/shell.html ${TARVO_ASSET_FILES})

# The page's own files, copied beside the program (tools/web/build.sh adds the service worker).
add_custom_command(TARGET tarvo POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${TARVO_WEB_DIR}/manifest.webmanifest $<TARGET_FILE_DIR:tarvo>
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/icons/256/tarvo.png $<TARGET_FILE_DIR:tarvo>/icon-256.png
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/icons/512/tarvo.png $<TARGET_FILE_DIR:tarvo>/icon-512.png
  VERBATIM)
