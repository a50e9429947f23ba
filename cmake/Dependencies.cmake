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

# The application layer: Qt Widgets for the windows, Qt Multimedia for sound out, Qt SVG for icons,
# QtDBus for the desktop, and QCoro for main-thread coroutines.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Multimedia Svg Concurrent Network DBus)
find_package(QCoro6 REQUIRED COMPONENTS Core Network)
# The window manager's frame round a window, read from the X server Qt draws on.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)

add_library(tarvi_deps_app INTERFACE)
target_link_libraries(tarvi_deps_app INTERFACE
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Multimedia Qt6::Svg Qt6::Concurrent Qt6::Network Qt6::DBus
  QCoro6::Core QCoro6::Network PkgConfig::XCB)
add_library(tarvi::deps_app ALIAS tarvi_deps_app)
