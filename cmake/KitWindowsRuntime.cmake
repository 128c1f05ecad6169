# The Windows build's runtime folders. Every folder of the build that holds
# programs gets, beside them, the Qt and libcurl DLLs they load (and nothing
# else), the Qt plugins they load, a qt.conf that points Qt at that folder and
# Qt's Japanese translations: the layout of the kit on an installer's PC.
# The kit's program directory gets the windows platform plugin and the Windows
# style; the test folders also the offscreen and minimal platforms.

set(KIT_QT_TRANSLATIONS_JA ${QT_HOST_PATH}/share/qt6/translations/qtbase_ja.qm)
if(NOT EXISTS ${KIT_QT_TRANSLATIONS_JA})
  message(FATAL_ERROR "Qt's Japanese translations are missing: ${KIT_QT_TRANSLATIONS_JA} "
                      "(Debian package qt6-translations-l10n)")
endif()

find_program(KIT_MINGW_OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)

# kit_windows_runtime(<folder> PLUGINS <imported plugin target>... AFTER <target>...)
# Deploys the runtime into <folder> once the programs of AFTER are built.
function(kit_windows_runtime folder)
  cmake_parse_arguments(ARG "" "" "PLUGINS;AFTER" ${ARGN})
  # One argument for all plugins: "|" between them (a ";" would split it).
  set(plugins "")
  foreach(plugin IN LISTS ARG_PLUGINS)
    string(APPEND plugins "$<TARGET_FILE:${plugin}>|")
  endforeach()
  cmake_path(GET folder FILENAME name)
  add_custom_target(kit_windows_runtime_${name} ALL
    COMMAND ${CMAKE_COMMAND}
      -D "FOLDER=${folder}"
      -D "PLUGINS=${plugins}"
      -D "DLL_FOLDERS=${KIT_WINDOWS_DEPS_PREFIX}/bin"
      -D "TRANSLATIONS=${KIT_QT_TRANSLATIONS_JA}"
      -D "OBJDUMP=${KIT_MINGW_OBJDUMP}"
      -D "WORK_FOLDER=${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/kit_windows_runtime_${name}"
      -P ${CMAKE_SOURCE_DIR}/cmake/KitDeployWindowsRuntime.cmake
    COMMENT "Qt and libcurl runtime beside the programs in ${folder}"
    VERBATIM)
  if(ARG_AFTER)
    add_dependencies(kit_windows_runtime_${name} ${ARG_AFTER})
  endif()
endfunction()

# kit_executables_in(<variable> <directory>): every executable target defined
# in <directory> and below.
function(kit_executables_in variable directory)
  set(found "")
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(children DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    kit_executables_in(below ${child})
    list(APPEND found ${below})
  endforeach()
  set(${variable} ${found} PARENT_SCOPE)
endfunction()

# kit_deploy_windows_runtimes(): one runtime for each folder that the build's
# executables go to, deployed after all of them are built.
function(kit_deploy_windows_runtimes)
  kit_executables_in(executables ${CMAKE_SOURCE_DIR})
  set(folders "")
  foreach(target IN LISTS executables)
    get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
    list(APPEND folders ${folder})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(folder IN LISTS folders)
    set(plugins Qt6::QWindowsIntegrationPlugin Qt6::QWindowsVistaStylePlugin)
    if(NOT folder STREQUAL KIT_PROGRAM_DIR)
      list(APPEND plugins Qt6::QOffscreenIntegrationPlugin Qt6::QMinimalIntegrationPlugin)
    endif()
    kit_windows_runtime(${folder} PLUGINS ${plugins} AFTER ${executables})
  endforeach()
endfunction()
