# Every third-party library comes from Debian's packages (scripts/install-deps).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(GTest REQUIRED)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)
# Text: fonts are chosen through fontconfig, with a configuration shipped in the skin.
pkg_check_modules(PANGOFT2 REQUIRED IMPORTED_TARGET pangoft2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(GDKPIXBUF REQUIRED IMPORTED_TARGET gdk-pixbuf-2.0)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
# The single-instance lookup (platform) speaks Xlib directly.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)

# easylogging++ ships as a header and one source file; it is compiled once, thread-safe.
add_library(easyloggingpp STATIC /usr/include/easylogging++.cc)
target_include_directories(easyloggingpp SYSTEM PUBLIC /usr/include)
target_compile_definitions(easyloggingpp PUBLIC
  ELPP_THREAD_SAFE ELPP_NO_DEFAULT_LOG_FILE ELPP_NO_CHECK_MACROS ELPP_STL_LOGGING)
target_compile_options(easyloggingpp PRIVATE -w)
target_link_libraries(easyloggingpp PUBLIC Threads::Threads)

# cpp-httplib, used by the vendor-service and the test servers. Debian ships it compiled
# (libcpp-httplib.so); its pkg-config flags (TLS, zlib, brotli support) change the class
# layouts, so every user must compile with them.
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(httplib INTERFACE)
target_link_libraries(httplib INTERFACE PkgConfig::CPP_HTTPLIB Threads::Threads)
