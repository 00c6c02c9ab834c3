# Helpers shared by every folder.

set(QUENVIA_WARNINGS -Wall -Wextra)
set(QUENVIA_PYDICOM_DIR "/usr/lib/python3/dist-packages/pydicom/data/test_files"
    CACHE PATH "Folder of pydicom's real DICOM test files")

# quenvia_library(<name> DEPS <targets...> [EXCLUDE <file names>]): a static library of every source in
# the calling folder. The DEPS list is the whole set of libraries the folder may use.
function(quenvia_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "/${ex}$")
  endforeach()
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.(cpp|qrc)$")
  if(compiled)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${QUENVIA_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    # A folder with only headers so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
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
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(src ${tests})
    get_filename_component(stem ${src} NAME_WE)
    set(target test_${folder}_${stem})
    add_executable(${target} ${src})
    target_compile_options(${target} PRIVATE ${QUENVIA_WARNINGS})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} quenvia_testsupport ${main} GTest::gtest GTest::gmock)
    gtest_discover_tests(${target}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${folder};${ARG_LABELS}"
      DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()
