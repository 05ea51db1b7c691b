# Build-time settings, grouped by profile, written into one generated header
# (qm/settings.h). Components take these values as constructor defaults; tests pass
# their own.
set(QM_PROFILE "demo" CACHE STRING "Settings profile: demo or production")
set_property(CACHE QM_PROFILE PROPERTY STRINGS demo production)
set(QM_DEMO_PORT "18080" CACHE STRING "Port of the local vendor-service in the demo profile")

if(QM_PROFILE STREQUAL "demo")
  set(_base "http://127.0.0.1:${QM_DEMO_PORT}")
  set(QM_DOWNLOADER_INFO_HOST_DEFAULT "${_base}")
  set(QM_WEBLOG_HOST_DEFAULT "${_base}")
  set(QM_WEBLOG_SERVER_LIST_HOST_DEFAULT "${_base}")
  set(QM_GEOLOCATION_HOST_DEFAULT "${_base}")
  set(QM_ANALYTICS_HOST_DEFAULT "${_base}")
  set(QM_MIRROR_HOST_DEFAULT "${_base}")
  set(QM_DOWNLOAD_HOST_MAIN_DEFAULT "${_base}")
  set(QM_DOWNLOAD_HOST_SECOND_DEFAULT "${_base}")
  set(QM_DOWNLOAD_HOST_OTHER_DEFAULT "${_base}")
  set(QM_ANALYTICS_PROPERTY_DEFAULT "UA-00000000-1")
  # cd3 domains for sites 101 (.com form), 106 (.net form) and 102 (sister product).
  set(QM_CD3_DOMAINS_DEFAULT "quillmarsh.example.com,quillmarsh.example.net,salvendra.example.com")
  set(QM_IS_INNO_SETUP_DEFAULT "1")
elseif(QM_PROFILE STREQUAL "production")
  set(QM_DOWNLOADER_INFO_HOST_DEFAULT "https://www.quillmarsh.com")
  set(QM_WEBLOG_HOST_DEFAULT "https://log.quillmarsh.com")
  set(QM_WEBLOG_SERVER_LIST_HOST_DEFAULT "https://www.quillmarsh.com")
  set(QM_GEOLOCATION_HOST_DEFAULT "https://ip-api.quillmarsh.com")
  set(QM_ANALYTICS_HOST_DEFAULT "https://www.google-analytics.com")
  set(QM_MIRROR_HOST_DEFAULT "http://dl.quillmarsh.com")
  set(QM_DOWNLOAD_HOST_MAIN_DEFAULT "https://download.quillmarsh.com")
  set(QM_DOWNLOAD_HOST_SECOND_DEFAULT "https://download.quillmarsh.net")
  set(QM_DOWNLOAD_HOST_OTHER_DEFAULT "https://download.salvendra.com")
  set(QM_ANALYTICS_PROPERTY_DEFAULT "UA-00000000-2")
  set(QM_CD3_DOMAINS_DEFAULT "quillmarsh.com,quillmarsh.net,salvendra.com")
  set(QM_IS_INNO_SETUP_DEFAULT "1")
else()
  message(FATAL_ERROR "QM_PROFILE must be demo or production, not '${QM_PROFILE}'")
endif()

foreach(_s DOWNLOADER_INFO_HOST WEBLOG_HOST WEBLOG_SERVER_LIST_HOST GEOLOCATION_HOST
           ANALYTICS_HOST MIRROR_HOST DOWNLOAD_HOST_MAIN DOWNLOAD_HOST_SECOND
           DOWNLOAD_HOST_OTHER ANALYTICS_PROPERTY CD3_DOMAINS IS_INNO_SETUP)
  set(QM_${_s} "${QM_${_s}_DEFAULT}" CACHE STRING "Setting ${_s} (profile ${QM_PROFILE})")
endforeach()

# Digest of the product installer named by the built-in configuration. The demo profile
# computes it from the sample installer at build time; the production profile takes it here.
set(QM_INSTALLER_MD5 "" CACHE STRING "MD5 of the product installer (production profile)")
set(QM_CA_FILE "" CACHE STRING "CA bundle for TLS verification; empty uses the system's")

set(QM_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/settings.h.in ${QM_GENERATED_DIR}/qm/settings.h @ONLY)
add_library(qm_settings INTERFACE)
target_include_directories(qm_settings INTERFACE ${QM_GENERATED_DIR})
