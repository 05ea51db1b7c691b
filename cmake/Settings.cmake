# Build-time settings, grouped by profile, written into one generated header
# (qm/settings.h). Components take these values as constructor defaults; tests pass
# their own.
set(QM_PROFILE "demo" CACHE STRING "Settings profile: demo or production")
set_property(CACHE QM_PROFILE PROPERTY STRINGS demo production)
set(QM_DEMO_PORT "18080" CACHE STRING "Port of the local vendor-service in the demo profile")

include(Profiles)
qm_profile_defaults("${QM_PROFILE}")

foreach(_s ${QM_HOST_SETTINGS} ANALYTICS_PROPERTY CD3_DOMAINS IS_INNO_SETUP)
  set(QM_${_s} "${QM_${_s}_DEFAULT}" CACHE STRING "Setting ${_s} (profile ${QM_PROFILE})")
endforeach()

# Digest of the product installer named by the built-in configuration. The demo profile
# computes it from the sample installer at build time; the production profile takes it here.
set(QM_INSTALLER_MD5 "" CACHE STRING "MD5 of the product installer (production profile)")
set(QM_CA_FILE "" CACHE STRING "CA bundle for TLS verification; empty uses the system's")

if(QM_PROFILE STREQUAL "production")
  qm_check_production_settings()
endif()

set(QM_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/settings.h.in ${QM_GENERATED_DIR}/qm/settings.h @ONLY)
add_library(qm_settings INTERFACE)
target_include_directories(qm_settings INTERFACE ${QM_GENERATED_DIR})
