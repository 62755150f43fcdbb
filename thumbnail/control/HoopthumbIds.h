/*
 * Holds the compile-time identifiers that the dispatch classes, the class table and the type
 * library text share. Interface classes take their kIid from here and the server registers the
 * same values, so each identity is written once. Changing a GUID or ProgID breaks hosts that
 * already refer to the old one.
 */
#pragma once
// The control library's identity: type library, classes, interfaces, ProgIDs
// and the names it registers under.
#include <cstdint>

#include "Guid.h"

namespace thumbctrl {

inline constexpr com::Guid kLibidThumbnail = com::Guid::FromText("{66ACCB15-7222-4BA6-93E1-068E3A0DB970}");
inline constexpr com::Guid kClsidThumbnail = com::Guid::FromText("{563486AF-680A-41E2-8ED2-28377BE8A6EE}");
// Both IHoopthumb::kIid and the _DHoopthumb entry in the type library text use this value.
inline constexpr com::Guid kIidDHoopthumb = com::Guid::FromText("{68462E51-A704-4CDF-AD40-1CA20FBA246C}");
inline constexpr com::Guid kIidDHoopthumbEvents = com::Guid::FromText("{A4EF318C-E57F-46F7-B7DF-DC84FDB10275}");
inline constexpr com::Guid kClsidPropPage = com::Guid::FromText("{D93B9B9D-9F7F-40F5-A143-D95C8DB8222D}");
inline constexpr com::Guid kIidThumbPicture = com::Guid::FromText("{988DFA64-8A51-490D-8B2C-4BDAEDA74943}");
inline constexpr com::Guid kIidPropPage = com::Guid::FromText("{3DEBBB0B-0DA5-4F5C-8894-1368920B0BD9}");

inline constexpr char kTypeLibraryName[] = "VorlaEmbThumbnailOCXLib";
// Goes into both the registration data and the type library text.
inline constexpr char kTypeLibraryVersion[] = "2.0";
inline constexpr char kTypeLibraryHelp[] = "Vorla Emb Thumbnail";
inline constexpr int32_t kTypeLibraryLocale = 1033;
inline constexpr char kCoclassName[] = "VorlaEmbThumbnail";

// Serves as the class table's name for the control and as CHoopthumbDispatch::kProgId.
inline constexpr char kControlProgId[] = "VorlaThumbnail.2.0";
inline constexpr char kControlTypeName[] = "Vorla Thumbnail Control";
inline constexpr int32_t kControlToolboxBitmap = 1;
// Recompose on resize, can't link inside, inside-out, activate when visible,
// set client site first.
inline constexpr uint32_t kControlMiscStatus = 0x20191;
// The major number sits in the high 16 bits and the minor in the low: 2 * 65536 + 0 = 0x20000.
inline constexpr uint32_t kControlStateVersion = 0x20000;  // version 2.0

inline constexpr char kPropPageProgId[] = "HOOPTHUMB.HoopthumbPropPage.1";
inline constexpr char kPropPageName[] = "Vorla Thumbnail Property Page";

}  // namespace thumbctrl
