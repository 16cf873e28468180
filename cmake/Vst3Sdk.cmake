# The VST 3 SDK subset installed by Debian's juce-modules-source package.
# Its sources are compiled from there; nothing of it is copied into this tree.
set(VST3_SDK_ROOT "/usr/share/juce/modules/juce_audio_processors/format_types/VST3_SDK"
    CACHE PATH "Root of the installed VST 3 SDK subset")
if(NOT EXISTS "${VST3_SDK_ROOT}/pluginterfaces/base/funknown.h")
  message(FATAL_ERROR "VST 3 SDK not found at ${VST3_SDK_ROOT}: run scripts/setup.sh")
endif()

set(_sdk "${VST3_SDK_ROOT}")

# Include directories and definitions every user of the SDK needs.
add_library(vst3sdk_headers INTERFACE)
target_include_directories(vst3sdk_headers SYSTEM INTERFACE "${_sdk}")
target_compile_definitions(vst3sdk_headers INTERFACE RELEASE=1)

# What the plug-in module needs. An OBJECT library, so that no object file
# (interface ids in particular) is dropped by the linker.
add_library(vst3sdk_plugin OBJECT
  ${_sdk}/pluginterfaces/base/coreiids.cpp
  ${_sdk}/pluginterfaces/base/funknown.cpp
  ${_sdk}/pluginterfaces/base/ustring.cpp
  ${_sdk}/base/source/baseiids.cpp
  ${_sdk}/base/source/fobject.cpp
  ${_sdk}/base/source/fstring.cpp
  ${_sdk}/base/source/updatehandler.cpp
  ${_sdk}/base/thread/source/flock.cpp
  ${_sdk}/public.sdk/source/common/pluginview.cpp
  ${_sdk}/public.sdk/source/vst/vstbus.cpp
  ${_sdk}/public.sdk/source/vst/vstcomponent.cpp
  ${_sdk}/public.sdk/source/vst/vstcomponentbase.cpp
  ${_sdk}/public.sdk/source/vst/vsteditcontroller.cpp
  ${_sdk}/public.sdk/source/vst/vstinitiids.cpp
  ${_sdk}/public.sdk/source/vst/vstparameters.cpp
)
target_link_libraries(vst3sdk_plugin PUBLIC vst3sdk_headers)
# The SDK's Linux reference counting adds atomically and then re-reads the
# counter; with <stdatomic.h> the add returns the value it produced.
set_source_files_properties(${_sdk}/pluginterfaces/base/funknown.cpp PROPERTIES
  COMPILE_DEFINITIONS "SMTG_USE_STDATOMIC_H=1"
  INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}/sdk/compat")
target_compile_options(vst3sdk_plugin PRIVATE -w)
target_link_libraries(vst3sdk_plugin PUBLIC Threads::Threads)

# What a host needs on top: host application, messages and attribute lists,
# the memory stream.
add_library(vst3sdk_hosting OBJECT
  ${_sdk}/public.sdk/source/vst/hosting/hostclasses.cpp
  ${_sdk}/public.sdk/source/vst/hosting/pluginterfacesupport.cpp
  ${_sdk}/public.sdk/source/common/memorystream.cpp
)
target_link_libraries(vst3sdk_hosting PUBLIC vst3sdk_headers)
target_compile_options(vst3sdk_hosting PRIVATE -w)
