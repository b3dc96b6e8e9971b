// The message conference report: one 256-byte ConferenceRecord per conference.
#include <array>

#include "reports/report_description.h"
#include "reports/report_view.h"

namespace quillmark {

namespace {

// ConferenceRecord offsets. Bytes 102 to 105 and 108 to 255 are never read.
namespace conference {
// The two-byte fields fill bytes 0 to 19 in this order, while the report lists them in another, so
// a line finds its value by offset and not by its place in the table.
constexpr std::size_t kReadSecurity = 0;
constexpr std::size_t kNetworked = 2;
constexpr std::size_t kUserDeletion = 4;
constexpr std::size_t kPackBackup = 6;
constexpr std::size_t kPurgeAge = 8;
constexpr std::size_t kPrivateConference = 10;
constexpr std::size_t kFidoNetMail = 12;
constexpr std::size_t kAliasConference = 14;
constexpr std::size_t kPostSecurity = 16;
constexpr std::size_t kNoPrivatePosts = 18;
constexpr std::size_t kDescription = 20;
constexpr std::size_t kNetworkName = 61;
constexpr std::size_t kNoPublicPosts = 106;
// Both texts take 41 bytes with their closing NUL, so at most 40 characters: the description
// covers bytes 20 to 60 and the network name bytes 61 to 101. A text that fills all 41 bytes
// without a NUL makes the record damaged.
constexpr std::size_t kTextWidth = 41;
constexpr std::size_t kRecordLength = 256;
}  // namespace conference

// The two "No..." fields hold 1 to forbid; their lines ask the question the other way.
constexpr std::array<CodeWord, 1> kAllowWords = {{{1, "No"}}};
// Shown for every stored value but 1, so 0, 2 and -1 all read as allowed.
constexpr std::string_view kAllowOtherwise = "Yes";
// Here the listed value is the refusal: 0 forbids deletion, and any other number, a negative one
// too, shows as Allowed.
constexpr std::array<CodeWord, 1> kDeletionWords = {{{0, "Not Allowed"}}};
constexpr std::string_view kDeletionOtherwise = "Allowed";

constexpr std::array<LineLayout, 13> kConferenceLines = {{
    {"Description", "Conference Description.. : ",
     field::Text(conference::kDescription, conference::kTextWidth)},
    {"ReadSecurity", "Read Message Security... :", field::Number16(conference::kReadSecurity)},
    {"PostSecurity", "Post Message Security... :", field::Number16(conference::kPostSecurity)},
    {"PrivateConference", "Private Conference...... : ", field::YesIfNonzero(conference::kPrivateConference)},
    {"AliasConference", "Alias Conference........ : ", field::YesIfNonzero(conference::kAliasConference)},
    {"NoPrivatePosts", "Allow Private Posts..... : ",
     field::ListedFlag(conference::kNoPrivatePosts, kAllowWords, kAllowOtherwise)},
    {"NoPublicPosts", "Allow Public Posts...... : ",
     field::ListedFlag(conference::kNoPublicPosts, kAllowWords, kAllowOtherwise)},
    {"Networked", "Networked Conference.... : ", field::YesIfNonzero(conference::kNetworked)},
    {"NetworkName", "Network................. : ", field::Text(conference::kNetworkName, conference::kTextWidth)},
    {"FidoNetMail", "Fido-Style NetMail Conf. : ", field::YesIfNonzero(conference::kFidoNetMail)},
    {"UserDeletion", "User Message Deletion... : ",
     field::UnlistedFlag(conference::kUserDeletion, kDeletionWords, kDeletionOtherwise)},
    {"PurgeAge", "Purge Msgs Older Than... :", field::Number16(conference::kPurgeAge)},
    {"PackBackup", "Msg Pack Backup File.... : ", field::YesIfNonzero(conference::kPackBackup)},
}};

constexpr std::string_view kReportTitle = "Velbox Message Conference Information";

// One screen page and one printed page per conference, under the record heading.
constexpr PrintedLine kConferencePage[] = {
    printed::Banner(),      printed::Empty(),  printed::Text(22, kReportTitle), printed::Empty(),
    printed::Empty(),       printed::Heading(10, 0), printed::Empty(),           printed::Lines(10),
    printed::FormFeed(),
};

constexpr HeadingForm kConferenceHeadings[] = {{.text = "Message Conference Record Number", .numbered = true}};

}  // namespace

extern constexpr ReportDescription kConferenceReport = {
    .output_file_name = "MESSAGE.TXT",
    .report_title = kReportTitle,
    .data = {.shape = DataShape::kRecords,
             .relative_path = "\\MWORK\\MCONF.DAT",
             .record_length = conference::kRecordLength,
             .headings = kConferenceHeadings,
             .fields = kConferenceLines},
    .view = {},
    .printed = {.each_record = kConferencePage},
};

}  // namespace quillmark
