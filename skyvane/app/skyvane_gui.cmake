# Skyvane's pages and frame, on the templates in resources/skyvane.
set(SKYVANE_UI ${CMAKE_SOURCE_DIR}/resources/skyvane)

# The templates are found through AUTOUIC_SEARCH_PATHS (two targets of one
# folder cannot both list them as sources).

# What every page is built from: the page bases, the device list, the progress
# dialog and the web-page opener.
add_library(skyvane_pages STATIC
  skyvane_page.cpp
  device_list_ctrl.cpp
  device_images.cpp
  device_list_page.cpp
  progress_dialog.cpp
  url_opener.cpp
)
set_target_properties(skyvane_pages PROPERTIES
  AUTOMOC ON AUTOUIC ON AUTOUIC_SEARCH_PATHS ${SKYVANE_UI})
target_link_libraries(skyvane_pages PUBLIC skyvane_app_core skyvane_worker kit_common_ui)

# The frame and the pages of this folder.
add_library(skyvane_gui STATIC
  main_frame.cpp
  about_dialog.cpp
  skyvane_view.cpp
  ipset_view.cpp
  atent_view.cpp
  cnnt_view.cpp
)
set_target_properties(skyvane_gui PROPERTIES
  AUTOMOC ON AUTOUIC ON AUTOUIC_SEARCH_PATHS ${SKYVANE_UI})
target_compile_definitions(skyvane_gui PUBLIC SKYVANE_VERSION="${PROJECT_VERSION}")
target_link_libraries(skyvane_gui PUBLIC skyvane_views skyvane_pages)

add_executable(Skyvane WIN32 main.cpp)
target_link_libraries(Skyvane PRIVATE skyvane_gui)
