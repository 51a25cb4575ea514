# Every dependency comes from Debian packages (scripts/install-deps installs them).

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.1-c++)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
find_package(Boost 1.74 REQUIRED)
# Boost 1.74's hash derives from std::unary_function, which libstdc++ marks deprecated from C++17 on; clang 19
# reports that inside Boost's header in every source hashing with it (gcc keeps quiet in system headers). Told the
# base is gone, Boost declares its two types itself.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_definitions(BOOST_NO_CXX98_FUNCTION_BASE)
endif()
# FreeImage ships no pkg-config file on Debian.
find_library(FREEIMAGE_LIBRARY freeimage REQUIRED)
find_path(FREEIMAGE_INCLUDE_DIR FreeImage.h REQUIRED)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLESV1 REQUIRED IMPORTED_TARGET glesv1_cm)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
# libcurl carries the platform's HTTP transport; zlib inflates compressed response bodies.
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
find_package(ZLIB REQUIRED)
# ICU's collation (the cities database's locale-aware sort) lives in its i18n library.
pkg_check_modules(ICU_I18N REQUIRED IMPORTED_TARGET icu-i18n)
