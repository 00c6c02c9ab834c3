# Helpers shared by every folder.

set(QUENVIA_WARNINGS -Wall -Wextra)
set(QUENVIA_PYDICOM_DIR "/usr/lib/python3/dist-packages/pydicom/data/test_files"
    CACHE PATH "Folder of pydicom's real DICOM test files")

# DCMTK's headers live in /usr/include, which every compile reaches, and each of them starts with
# dcmtk/config/osconfig.h. This stand-in for it, first on every include path, lets DCMTK in only where the
# target links it (publicly, or privately for its own sources), so a wrong-way include of DCMTK fails too.
set(QUENVIA_DCMTK_GATE ${CMAKE_BINARY_DIR}/include/dcmtk-gate)
file(CONFIGURE OUTPUT ${QUENVIA_DCMTK_GATE}/dcmtk/config/osconfig.h CONTENT [=[
#ifndef QUENVIA_LINKS_DCMTK
#error "DCMTK is not in this target's link list"
#endif
#include_next <dcmtk/config/osconfig.h>
]=] @ONLY)
set_property(TARGET DCMTK::config APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS QUENVIA_LINKS_DCMTK)
include_directories(BEFORE ${QUENVIA_DCMTK_GATE})

# quenvia_header_root(<name> <folders...> OUT <var>): a folder in the build tree holding links to the
# headers of <folders> under their path from the source root. A target that puts it on its include path
# reaches "image/dicom/DicomImage.h" and nothing else, so an include of a library the target does not
# link fails to compile where it is written.
function(quenvia_header_root name)
  cmake_parse_arguments(ARG "" "OUT" "" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(dir ${ARG_UNPARSED_ARGUMENTS})
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
    foreach(header ${headers})
      get_filename_component(file_name ${header} NAME)
      file(MAKE_DIRECTORY ${root}/${rel})
      file(CREATE_LINK ${header} ${root}/${rel}/${file_name} SYMBOLIC)
    endforeach()
  endforeach()
  set(${ARG_OUT} ${root} PARENT_SCOPE)
endfunction()

# quenvia_library(<name> [PUBLIC <targets...>] [PRIVATE <targets...>] [EXCLUDE <file names>]): a static
# library of every source in the calling folder. PUBLIC names what its headers need, so its users reach it
# too; PRIVATE what only its .cpp files use, which its users link but cannot include. Together they are the
# whole set of libraries the folder may use; the library's own headers are reachable only through it.
function(quenvia_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "/${ex}$")
  endforeach()
  quenvia_header_root(${name} ${CMAKE_CURRENT_SOURCE_DIR} OUT root)
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.(cpp|qrc)$")
  if(compiled)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${root})
    target_compile_options(${name} PRIVATE ${QUENVIA_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  else()
    # A folder with only headers.
    if(ARG_PRIVATE)
      message(FATAL_ERROR "${name} has no sources to use its PRIVATE libraries: ${ARG_PRIVATE}")
    endif()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC})
  endif()
endfunction()

# quenvia_tests(LIBS <targets...> [LABELS <labels>] [WIDGETS]): one GoogleTest program per *_test.cpp
# in the calling folder, so a test that does not build yet never blocks the others. WIDGETS runs the
# tests inside a QApplication, otherwise a QGuiApplication.
function(quenvia_tests)
  cmake_parse_arguments(ARG "WIDGETS" "" "LIBS;LABELS" ${ARGN})
  set(main quenvia_testmain_gui)
  if(ARG_WIDGETS)
    set(main quenvia_testmain_widgets)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  # tests/image/dicom names its programs test_image_dicom_*.
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" folder ${folder})
  foreach(src ${tests})
    get_filename_component(stem ${src} NAME_WE)
    set(target test_${folder}_${stem})
    add_executable(${target} ${src})
    # The code under test keeps the build's optimisation; the test program's own code gains nothing
    # from it and optimising the expanded assertions was most of the suite's build time.
    target_compile_options(${target} PRIVATE ${QUENVIA_WARNINGS} -O0)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} quenvia_testsupport ${main} GTest::gtest GTest::gmock)
    # One ctest entry per program: starting a program per case cost more than most cases.
    add_test(NAME ${target} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      LABELS "${folder};${ARG_LABELS}")
  endforeach()
endfunction()
