# The Help and About windows, their fixed texts and the artwork of assets/.
# Included from this folder's CMakeLists.txt.
target_sources(huewhirler_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/artwork.cpp
    ${CMAKE_CURRENT_LIST_DIR}/form2.cpp
    ${CMAKE_CURRENT_LIST_DIR}/form3.cpp
    ${CMAKE_CURRENT_LIST_DIR}/infotexts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../../assets/assets.qrc
)
# The project turns on moc and uic only; the pictures need rcc as well.
set_target_properties(huewhirler_ui PROPERTIES AUTORCC ON)
