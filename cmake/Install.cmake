# Installing and desktop integration. `cmake --install build --prefix P` puts
# the programs in P/bin and the resource bundle in P/share/wishreel, where
# Bundle finds it from P/bin, plus the launcher entry, its icons and the
# AppStream metainfo under P/share, and wishreel-cli's manual page in P/share/man/man1.

set(WISHREEL_APP_ID org.wishreel.Wishreel)
set(WISHREEL_ICON_SIZES 48 64 128 256 512)
# The launcher icon is drawn from the bundle's birthday cake sticker.
set(WISHREEL_ICON_ARTWORK ${WISHREEL_RESOURCES_DIR}/Bday1.png)

add_executable(wishreel-icons packaging/IconRenderer.cpp)
target_link_libraries(wishreel-icons PRIVATE Qt6::Gui)
set_target_properties(wishreel-icons PROPERTIES AUTOMOC OFF)

set(WISHREEL_ICONS_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
set(icon_files)
foreach(size IN LISTS WISHREEL_ICON_SIZES)
    list(APPEND icon_files ${WISHREEL_ICONS_DIR}/${size}x${size}/apps/${WISHREEL_APP_ID}.png)
endforeach()
# A generated bundle is made by its own target; a bundle from elsewhere is a plain file here.
set(icon_inputs wishreel-icons)
if(NOT WISHREEL_BUILD_RESOURCES)
    list(APPEND icon_inputs ${WISHREEL_ICON_ARTWORK})
endif()
add_custom_command(OUTPUT ${icon_files}
    COMMAND wishreel-icons ${WISHREEL_ICON_ARTWORK} ${WISHREEL_ICONS_DIR} ${WISHREEL_APP_ID} ${WISHREEL_ICON_SIZES}
    DEPENDS ${icon_inputs}
    COMMENT "Rendering the launcher icons")
add_custom_target(wishreel_icons ALL DEPENDS ${icon_files})
if(WISHREEL_BUILD_RESOURCES)
    add_dependencies(wishreel_icons wishreel_resources)
endif()

set(WISHREEL_METAINFO ${CMAKE_BINARY_DIR}/${WISHREEL_APP_ID}.metainfo.xml)
configure_file(packaging/${WISHREEL_APP_ID}.metainfo.xml.in ${WISHREEL_METAINFO} @ONLY)

install(TARGETS wishreel wishreel-cli RUNTIME DESTINATION bin)
# The generators' stamps (hidden files) stay in the build.
install(DIRECTORY ${WISHREEL_RESOURCES_DIR}/ DESTINATION share/wishreel PATTERN ".*" EXCLUDE)
install(FILES packaging/${WISHREEL_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${WISHREEL_METAINFO} DESTINATION share/metainfo)
install(DIRECTORY ${WISHREEL_ICONS_DIR} DESTINATION share/icons)
install(FILES packaging/wishreel-cli.1 DESTINATION share/man/man1)
