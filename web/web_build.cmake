# The web build (included from src/CMakeLists.txt when the compiler is emscripten): the game as
# game.js + game.wasm, the page around it, the home-screen icons drawn by the game's own icon
# code, and a service worker that keeps every file for offline play. The site is build/web/site/.
set(WEB_SITE ${CMAKE_BINARY_DIR}/site)
set(WEB_PAGE ${PROJECT_SOURCE_DIR}/web)

file(GLOB RENDERER_SOURCES CONFIGURE_DEPENDS engine/renderer/*.cpp)
add_library(bw_renderer STATIC ${RENDERER_SOURCES})
target_link_libraries(bw_renderer PUBLIC bw_engine)

file(GLOB PLATFORM_WEB_SOURCES CONFIGURE_DEPENDS platform/web/*.cpp)
add_library(bw_platform_web STATIC ${PLATFORM_WEB_SOURCES})
target_link_libraries(bw_platform_web PUBLIC bw_engine)

set(WEB_PLATFORM_JS ${CMAKE_CURRENT_SOURCE_DIR}/platform/web)
set(WEB_PRE_JS ${WEB_PLATFORM_JS}/web_module.js ${WEB_PLATFORM_JS}/web_storage.js)
add_executable(game app/web_main.cpp)
target_link_libraries(game PRIVATE bw_app_core bw_renderer bw_platform_web)
target_link_options(game PRIVATE
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB -sEXPORTED_RUNTIME_METHODS=ccall "SHELL:--pre-js ${WEB_PLATFORM_JS}/web_module.js"
    "SHELL:--pre-js ${WEB_PLATFORM_JS}/web_storage.js" --js-library ${WEB_PLATFORM_JS}/web_library.js
    # The three avatar pictures ride inside the module.
    --embed-file ${PROJECT_SOURCE_DIR}/assets@/assets)
set_target_properties(game PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE}
                                      LINK_DEPENDS "${WEB_PRE_JS};${WEB_PLATFORM_JS}/web_library.js")

# The same program as the desktop's, for node: it draws the icons while the page is built.
add_executable(blockworld_tool app/blockworld_main.cpp)
target_link_libraries(blockworld_tool PRIVATE bw_app_core)
target_link_options(blockworld_tool PRIVATE -O1 -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1
                                            -sALLOW_MEMORY_GROWTH=1)
set_target_properties(blockworld_tool PROPERTIES SUFFIX ".js")
set(WEB_ICONS ${WEB_SITE}/icon-192.png ${WEB_SITE}/icon-512.png ${WEB_SITE}/icon-maskable-192.png
              ${WEB_SITE}/icon-maskable-512.png)
add_custom_command(OUTPUT ${WEB_ICONS}
                   COMMAND node $<TARGET_FILE:blockworld_tool> --export-app-icons ${WEB_SITE}
                   DEPENDS blockworld_tool
                   COMMENT "Drawing the home-screen icons")

set(WEB_STATIC page.js play_lock.js manifest.webmanifest)
set(WEB_STATIC_OUT "")
foreach(name ${WEB_STATIC})
    add_custom_command(OUTPUT ${WEB_SITE}/${name}
                       COMMAND ${CMAKE_COMMAND} -E copy ${WEB_PAGE}/${name} ${WEB_SITE}/${name}
                       DEPENDS ${WEB_PAGE}/${name})
    list(APPEND WEB_STATIC_OUT ${WEB_SITE}/${name})
endforeach()

# The build's version is a hash of every file of the site: the service worker keeps each version
# under its own name and the page asks for its files by it, so two builds never mix.
set(WEB_FILES ${WEB_STATIC} game.js game.wasm icon-192.png icon-512.png icon-maskable-192.png
              icon-maskable-512.png)
string(REPLACE ";" "," WEB_FILES "${WEB_FILES}")
add_custom_command(OUTPUT ${WEB_SITE}/sw.js ${WEB_SITE}/index.html
                   COMMAND ${CMAKE_COMMAND} -DSITE=${WEB_SITE} -DFILES=${WEB_FILES}
                           -DSW_TEMPLATE=${WEB_PAGE}/sw.js.in
                           -DPAGE_TEMPLATE=${WEB_PAGE}/index.html.in
                           -P ${WEB_PAGE}/stamp_version.cmake
                   DEPENDS game ${WEB_ICONS} ${WEB_STATIC_OUT} ${WEB_PAGE}/sw.js.in
                           ${WEB_PAGE}/index.html.in ${WEB_PAGE}/stamp_version.cmake
                   COMMENT "Naming the site's version for the service worker and the page"
                   VERBATIM)
add_custom_target(web_site ALL DEPENDS ${WEB_SITE}/sw.js ${WEB_SITE}/index.html)
