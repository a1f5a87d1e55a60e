# The web build (emscripten): the settings every target takes, the header-only
# nlohmann-json, and the tools that run at build time.
#
# fontgen, pocat and wincomp run on the build machine, so they come from a
# native build: the one named by VELT_NATIVE_BUILD, or one made here in native/
# with just those targets.

# The program ends by an exception, and waits by giving the page the thread
# (Asyncify): both need the whole program compiled for them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# All of /usr/include would clash with emscripten's own headers: the
# header-only nlohmann-json gets a directory of its own.
set(VELT_WEB_INCLUDE ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${VELT_WEB_INCLUDE})
if(NOT EXISTS /usr/include/nlohmann)
  message(FATAL_ERROR "/usr/include/nlohmann is missing: install nlohmann-json3-dev")
endif()
file(CREATE_LINK /usr/include/nlohmann ${VELT_WEB_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${VELT_WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

set(VELT_NATIVE_BUILD "" CACHE PATH "A native build tree that has fontgen, pocat and wincomp (empty: build them here)")
set(VELT_NATIVE_TOOLS fontgen pocat wincomp)
if(VELT_NATIVE_BUILD)
  set(native ${VELT_NATIVE_BUILD})
  foreach(tool ${VELT_NATIVE_TOOLS})
    if(NOT EXISTS ${native}/${tool})
      message(FATAL_ERROR "${native}/${tool} is missing: build the native tree first")
    endif()
    string(TOUPPER ${tool} name)
    set(VELT_${name} ${native}/${tool})
    set(VELT_${name}_DEPENDS ${native}/${tool})
  endforeach()
else()
  include(ExternalProject)
  set(native ${CMAKE_BINARY_DIR}/native)
  ExternalProject_Add(native_tools
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${native}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${native} --target ${VELT_NATIVE_TOOLS}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${native}/fontgen ${native}/pocat ${native}/wincomp)
  foreach(tool ${VELT_NATIVE_TOOLS})
    string(TOUPPER ${tool} name)
    set(VELT_${name} ${native}/${tool})
    set(VELT_${name}_DEPENDS native_tools)
  endforeach()
endif()
