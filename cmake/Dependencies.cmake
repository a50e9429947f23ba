# The libraries the platform layer stands on. Everything above it reaches them through
# tarvi::deps_platform only.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)

pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET
  libavformat libavcodec libavutil libswscale libswresample)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo pangocairo pango harfbuzz fontconfig)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(SECRET REQUIRED IMPORTED_TARGET libsecret-1)

add_library(tarvi_deps_platform INTERFACE)
target_link_libraries(tarvi_deps_platform INTERFACE
  nlohmann_json::nlohmann_json
  PkgConfig::FFMPEG PkgConfig::CAIRO PkgConfig::ICU PkgConfig::JPEG PkgConfig::PNG
  PkgConfig::CURL PkgConfig::SECRET Threads::Threads)
add_library(tarvi::deps_platform ALIAS tarvi_deps_platform)
