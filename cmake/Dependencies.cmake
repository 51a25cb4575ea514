# Every dependency comes from Debian packages (scripts/install-deps installs them).

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.1-c++)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc)
find_package(Boost 1.74 REQUIRED)
