#pragma once
// The Velbox user file: where it lies, the 256-byte user record, and the display texts
// that one record becomes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "reports/fields.h"

namespace quillmark {

inline constexpr std::size_t kUserRecordLength = 256;
// Joined to the home path as it stands.
inline constexpr std::string_view kUserFilePath = "\\MWORK\\USERS.DAT";

// Where a field lies in the record: byte offset and width.
struct FieldPlace {
  std::size_t offset;
  std::size_t width;
};

// Every field the Users report reads. Bytes 139-142 and 239-255 are never read.
namespace user_field {
inline constexpr FieldPlace UserName{0, 31};              // text
inline constexpr FieldPlace Password{31, 16};             // text, never shown
inline constexpr FieldPlace CityState{47, 31};            // text
inline constexpr FieldPlace PhoneNumber{78, 13};          // text
inline constexpr FieldPlace BirthDate{91, 9};             // text
inline constexpr FieldPlace FirstCallDate{100, 9};        // raw text
inline constexpr FieldPlace LastCallTime{109, 15};        // raw text, MM-DD-YY first
inline constexpr FieldPlace LastFileCheckDate{124, 9};    // raw text
inline constexpr FieldPlace SecurityLevel{133, 2};        // int16
inline constexpr FieldPlace TotalCalls{135, 2};           // int16
inline constexpr FieldPlace MinutesLeftToday{137, 2};     // int16
inline constexpr FieldPlace ProtocolLetter{143, 2};       // int16, a letter's code
inline constexpr FieldPlace ExpertModeCode{145, 2};       // int16, 0 to 2
inline constexpr FieldPlace LockedOut{147, 2};            // flag, 1 is yes
inline constexpr FieldPlace DeleteOnPack{149, 2};         // flag, 1 is yes
inline constexpr FieldPlace CallsToday{151, 2};           // int16
inline constexpr FieldPlace QwkWelcome{153, 2};           // flag, 1 is yes
inline constexpr FieldPlace QwkGoodbye{155, 2};           // flag, 1 is yes
inline constexpr FieldPlace QwkBulletins{157, 2};         // flag, 1 is yes
inline constexpr FieldPlace QwkNewFiles{159, 2};          // flag, 1 is yes
inline constexpr FieldPlace QwkNewsletter{161, 2};        // flag, 1 is yes
inline constexpr FieldPlace QwkNetworkNode{163, 2};       // flag, 1 is yes
inline constexpr FieldPlace FilesUploaded{165, 4};        // int32
inline constexpr FieldPlace FilesDownloaded{169, 4};      // int32
inline constexpr FieldPlace KBytesUploaded{173, 4};       // int32
inline constexpr FieldPlace KBytesDownloaded{177, 4};     // int32
inline constexpr FieldPlace MessagesPosted{181, 4};       // int32
inline constexpr FieldPlace EditorCode{185, 2};           // int16, 0 to 2
inline constexpr FieldPlace ChatUnavailable{187, 2};      // flag, 0 is available
inline constexpr FieldPlace SkipWaitingMsgCheck{189, 2};  // flag, 0 means check
inline constexpr FieldPlace SubscriptionExpires{191, 9};  // text, empty when none
inline constexpr FieldPlace Alias{200, 31};               // text
inline constexpr FieldPlace FilesDownloadedToday{231, 2};  // int16, of the last call's day
inline constexpr FieldPlace BytesDownloadedToday{233, 4};  // int32, of the last call's day
inline constexpr FieldPlace QwkArchiveCode{237, 2};       // int16, 0 to 4
}  // namespace user_field

inline constexpr std::size_t kUserLineCount = 35;

// The record layout of the lines, in their order: field names, labels and field rules.
extern const std::array<LineLayout, kUserLineCount> kUserFieldLayouts;

}  // namespace quillmark
