// The two class identifiers and the class records' fixed texts.
#pragma once

#include "pluginterfaces/base/funknown.h"

namespace zelk {

// Built from four words with the SDK's four-word constructor; the byte order
// the SDK lays them out in depends on the platform.
inline const Steinberg::FUID ProcessorClassId(0x9DB38220, 0xFAADC05B, 0xB7D1EDD6, 0xAB580D8A);
inline const Steinberg::FUID ControllerClassId(0xD1E643DA, 0x3EC5999A, 0x201BBA48, 0xF08B6940);

inline constexpr const char* kVendor = "Zelk";
inline constexpr const char* kVendorUrl = ZELK_VENDOR_URL;
inline constexpr const char* kVendorEmail = ZELK_VENDOR_EMAIL;
inline constexpr const char* kPluginVersion = "2.0.0";
inline constexpr const char* kSdkVersionText = "VST 3.7.12";
inline constexpr const char* kProcessorName = "Zelk Sample";
inline constexpr const char* kControllerName = "Zelk SampleController";
inline constexpr const char* kProcessorSubCategories = "Instrument|Sampler";

}  // namespace zelk
