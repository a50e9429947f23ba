# The libraries the platform layer stands on. Everything above it reaches them through
# tarvi::deps_platform only.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)

# One query for all of them: each query asks pkg-config fourteen things of its modules together
# besides five of each module, and finds each library file, so that seven queries of the same
# modules took a configure about two seconds more than one (at load 10).
# libpulse is the sound server's own client library (PulseAudio, or PipeWire serving its protocol):
# the sound output keeps one stream for its life, timed by the server's reports.
pkg_check_modules(PLATFORM_LIBRARIES REQUIRED IMPORTED_TARGET
  libavformat libavcodec libavfilter libavutil libswscale libswresample
  cairo pangocairo pango harfbuzz fontconfig
  icu-uc icu-i18n libjpeg libpng libcurl libsecret-1 libpulse)

add_library(tarvi_deps_platform INTERFACE)
target_link_libraries(tarvi_deps_platform INTERFACE
  nlohmann_json::nlohmann_json PkgConfig::PLATFORM_LIBRARIES Threads::Threads)
add_library(tarvi::deps_platform ALIAS tarvi_deps_platform)

# The application layer: Qt Widgets for the windows, Qt SVG for icons, QtDBus for the desktop,
# and QCoro for main-thread coroutines.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Svg Concurrent Network DBus)
find_package(QCoro6 REQUIRED COMPONENTS Core Network)
# The window manager's frame round a window, read from the X server Qt draws on.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)

add_library(tarvi_deps_app INTERFACE)
target_link_libraries(tarvi_deps_app INTERFACE
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Svg Qt6::Concurrent Qt6::Network Qt6::DBus
  QCoro6::Core QCoro6::Network PkgConfig::XCB)
add_library(tarvi::deps_app ALIAS tarvi_deps_app)
