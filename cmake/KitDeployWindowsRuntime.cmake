# cmake -D FOLDER=... -D PLUGINS=<plugin>|<plugin>|... -D DLL_FOLDERS=...
#       -D TRANSLATIONS=... -D OBJDUMP=... -D WORK_FOLDER=...
#       -P KitDeployWindowsRuntime.cmake
# Puts beside the programs in FOLDER the DLLs that they and PLUGINS load,
# found in DLL_FOLDERS (the Windows system's own DLLs stay out), the plugins
# in their Qt folders (platforms/, styles/), qt.conf and the Japanese
# translations; DLLs left from an earlier build that nothing loads go.
cmake_minimum_required(VERSION 3.25)

set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${OBJDUMP})

string(REPLACE "|" ";" PLUGINS "${PLUGINS}")
list(REMOVE_ITEM PLUGINS "")
file(GLOB programs ${FOLDER}/*.exe)

# A plugin goes to the folder named after its kind (…/plugins/platforms/x.dll).
set(deployed_plugins "")
foreach(plugin IN LISTS PLUGINS)
  cmake_path(GET plugin PARENT_PATH kind_folder)
  cmake_path(GET kind_folder FILENAME kind)
  file(COPY ${plugin} DESTINATION ${FOLDER}/${kind})
  cmake_path(GET plugin FILENAME plugin_name)
  list(APPEND deployed_plugins ${FOLDER}/${kind}/${plugin_name})
endforeach()

# Windows ignores the case of file names, and file(GET_RUNTIME_DEPENDENCIES)
# looks for a DLL by its name in lower case; this file system does not ignore
# case, so the DLLs of DLL_FOLDERS are looked up through lower-case links to
# them in a folder of WORK_FOLDER (real_<name> is where each one lies).
set(lookup ${WORK_FOLDER}/dll-lookup)
file(REMOVE_RECURSE ${lookup})
file(MAKE_DIRECTORY ${lookup})
foreach(dll_folder IN LISTS DLL_FOLDERS)
  file(GLOB folder_dlls ${dll_folder}/*.dll)
  foreach(dll IN LISTS folder_dlls)
    cmake_path(GET dll FILENAME dll_name)
    string(TOLOWER ${dll_name} lower_name)
    if(NOT DEFINED real_${lower_name})
      file(CREATE_LINK ${dll} ${lookup}/${lower_name} SYMBOLIC)
      set(real_${lower_name} ${dll})
    endif()
  endforeach()
endforeach()

file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES ${programs}
  MODULES ${deployed_plugins}
  DIRECTORIES ${lookup}
  RESOLVED_DEPENDENCIES_VAR dlls
  UNRESOLVED_DEPENDENCIES_VAR system_dlls
  PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-")

# The compiler's runtime is linked into every program and DLL.
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  if(runtime IN_LIST system_dlls)
    message(FATAL_ERROR "A program in ${FOLDER} loads ${runtime}: the mingw runtime must be linked "
                        "in statically")
  endif()
endforeach()

# Every DLL, also one found beside the programs (an earlier deployment), is
# taken afresh from where it was built, under its own name.
set(wanted "")
foreach(dll IN LISTS dlls)
  cmake_path(GET dll FILENAME dll_name)
  string(TOLOWER ${dll_name} lower_name)
  if(DEFINED real_${lower_name})
    set(dll ${real_${lower_name}})
    cmake_path(GET dll FILENAME dll_name)
  endif()
  file(COPY ${dll} DESTINATION ${FOLDER})
  list(APPEND wanted ${dll_name})
endforeach()
file(GLOB present RELATIVE ${FOLDER} ${FOLDER}/*.dll)
foreach(dll_name IN LISTS present)
  if(NOT dll_name IN_LIST wanted)
    file(REMOVE ${FOLDER}/${dll_name})
  endif()
endforeach()

file(WRITE ${FOLDER}/qt.conf "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")
file(COPY ${TRANSLATIONS} DESTINATION ${FOLDER}/translations)
