# The settings of each profile, and what a production build must hold. Script-mode safe
# (no cache, no targets), so the checks can be tried without configuring the project.

# The settings that are service addresses.
set(QM_HOST_SETTINGS DOWNLOADER_INFO_HOST WEBLOG_HOST WEBLOG_SERVER_LIST_HOST GEOLOCATION_HOST
    ANALYTICS_HOST MIRROR_HOST DOWNLOAD_HOST_MAIN DOWNLOAD_HOST_SECOND DOWNLOAD_HOST_OTHER)

# Sets QM_<NAME>_DEFAULT for every setting of the profile in the caller's scope.
function(qm_profile_defaults profile)
  if(profile STREQUAL "demo")
    set(_base "http://127.0.0.1:${QM_DEMO_PORT}")
    set(QM_DOWNLOADER_INFO_HOST_DEFAULT "${_base}" PARENT_SCOPE)
    set(QM_WEBLOG_HOST_DEFAULT "${_base}" PARENT_SCOPE)
    set(QM_WEBLOG_SERVER_LIST_HOST_DEFAULT "${_base}" PARENT_SCOPE)
    set(QM_GEOLOCATION_HOST_DEFAULT "${_base}" PARENT_SCOPE)
    set(QM_ANALYTICS_HOST_DEFAULT "${_base}" PARENT_SCOPE)
    set(QM_MIRROR_HOST_DEFAULT "${_base}" PARENT_SCOPE)
    set(QM_DOWNLOAD_HOST_MAIN_DEFAULT "${_base}" PARENT_SCOPE)
    set(QM_DOWNLOAD_HOST_SECOND_DEFAULT "${_base}" PARENT_SCOPE)
    set(QM_DOWNLOAD_HOST_OTHER_DEFAULT "${_base}" PARENT_SCOPE)
    set(QM_ANALYTICS_PROPERTY_DEFAULT "UA-00000000-1" PARENT_SCOPE)
    # cd3 domains for sites 101 (.com form), 106 (.net form) and 102 (sister product).
    set(QM_CD3_DOMAINS_DEFAULT "quillmarsh.example.com,quillmarsh.example.net,salvendra.example.com" PARENT_SCOPE)
    set(QM_IS_INNO_SETUP_DEFAULT "1" PARENT_SCOPE)
  elseif(profile STREQUAL "production")
    set(QM_DOWNLOADER_INFO_HOST_DEFAULT "https://www.quillmarsh.com" PARENT_SCOPE)
    set(QM_WEBLOG_HOST_DEFAULT "https://log.quillmarsh.com" PARENT_SCOPE)
    set(QM_WEBLOG_SERVER_LIST_HOST_DEFAULT "https://www.quillmarsh.com" PARENT_SCOPE)
    set(QM_GEOLOCATION_HOST_DEFAULT "https://ip-api.quillmarsh.com" PARENT_SCOPE)
    set(QM_ANALYTICS_HOST_DEFAULT "https://www.google-analytics.com" PARENT_SCOPE)
    set(QM_MIRROR_HOST_DEFAULT "https://dl.quillmarsh.com" PARENT_SCOPE)
    set(QM_DOWNLOAD_HOST_MAIN_DEFAULT "https://download.quillmarsh.com" PARENT_SCOPE)
    set(QM_DOWNLOAD_HOST_SECOND_DEFAULT "https://download.quillmarsh.net" PARENT_SCOPE)
    set(QM_DOWNLOAD_HOST_OTHER_DEFAULT "https://download.salvendra.com" PARENT_SCOPE)
    set(QM_ANALYTICS_PROPERTY_DEFAULT "UA-00000000-2" PARENT_SCOPE)
    set(QM_CD3_DOMAINS_DEFAULT "quillmarsh.com,quillmarsh.net,salvendra.com" PARENT_SCOPE)
    set(QM_IS_INNO_SETUP_DEFAULT "1" PARENT_SCOPE)
  else()
    message(FATAL_ERROR "QM_PROFILE must be demo or production, not '${profile}'")
  endif()
endfunction()

# A production Setup talks to the maker's services over TLS only, and never runs an
# installer it cannot check: stop with a clear message when the settings would allow it.
function(qm_check_production_settings)
  foreach(_s ${QM_HOST_SETTINGS})
    if(NOT QM_${_s} MATCHES "^https://[^/]")
      message(FATAL_ERROR "The production profile needs https addresses: QM_${_s} is '${QM_${_s}}'")
    endif()
  endforeach()
  string(LENGTH "${QM_INSTALLER_MD5}" _md5_length)
  if(NOT (_md5_length EQUAL 32 AND QM_INSTALLER_MD5 MATCHES "^[0-9a-fA-F]+$"))
    message(FATAL_ERROR "The production profile needs the MD5 digest of the product installer "
                        "its built-in record names: -DQM_INSTALLER_MD5=<32 hexadecimal digits> "
                        "(now '${QM_INSTALLER_MD5}')")
  endif()
endfunction()
