# Names this build's version: a hash of every file of the site (FILES) and of the page's
# template. Writes SITE/sw.js from SW_TEMPLATE (@WEB_FILES@ the list of files, @WEB_VERSION@ the
# version) and SITE/index.html from PAGE_TEMPLATE (@WEB_VERSION@, and @WASM_BYTES@ the size of
# game.wasm, for the loading bar). Run as:
#   cmake -DSITE=dir -DFILES=a,b -DSW_TEMPLATE=sw.js.in -DPAGE_TEMPLATE=index.html.in -P this file
cmake_policy(VERSION 3.25)
string(REPLACE "," ";" FILES "${FILES}")
file(SHA256 ${PAGE_TEMPLATE} hashes)
set(quoted "")
foreach(name ${FILES})
    file(SHA256 ${SITE}/${name} hash)
    string(APPEND hashes ${hash})
    list(APPEND quoted "'./${name}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 WEB_VERSION)
list(JOIN quoted ", " WEB_FILES)
file(SIZE ${SITE}/game.wasm WASM_BYTES)
configure_file(${SW_TEMPLATE} ${SITE}/sw.js @ONLY)
configure_file(${PAGE_TEMPLATE} ${SITE}/index.html @ONLY)
