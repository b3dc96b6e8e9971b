// The message conference report: one 256-byte ConferenceRecord per conference.
#include <array>

#include "reports/fields.h"
#include "reports/paged_record_report.h"
#include "reports/reports.h"

namespace quillmark {

namespace {

// ConferenceRecord offsets. Bytes 102 to 105 and 108 to 255 are never read.
namespace conference {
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
constexpr std::size_t kTextWidth = 41;
constexpr std::size_t kRecordLength = 256;
}  // namespace conference

// The two "No..." fields hold 1 to forbid; their lines ask the question the other way.
constexpr std::array<CodeWord, 1> kAllowWords = {{{1, "No"}}};
constexpr std::string_view kAllowOtherwise = "Yes";
constexpr std::array<CodeWord, 1> kDeletionWords = {{{0, "Not Allowed"}}};
constexpr std::string_view kDeletionOtherwise = "Allowed";

constexpr std::array<LineLayout, 13> kConferenceLines = {{
    {"Conference Description.. : ", field::Text(conference::kDescription, conference::kTextWidth)},
    {"Read Message Security... :", field::Number16(conference::kReadSecurity)},
    {"Post Message Security... :", field::Number16(conference::kPostSecurity)},
    {"Private Conference...... : ", field::YesIfNonzero(conference::kPrivateConference)},
    {"Alias Conference........ : ", field::YesIfNonzero(conference::kAliasConference)},
    {"Allow Private Posts..... : ", field::Code16(conference::kNoPrivatePosts, kAllowWords, kAllowOtherwise)},
    {"Allow Public Posts...... : ", field::Code16(conference::kNoPublicPosts, kAllowWords, kAllowOtherwise)},
    {"Networked Conference.... : ", field::YesIfNonzero(conference::kNetworked)},
    {"Network................. : ", field::Text(conference::kNetworkName, conference::kTextWidth)},
    {"Fido-Style NetMail Conf. : ", field::YesIfNonzero(conference::kFidoNetMail)},
    {"User Message Deletion... : ",
     field::Code16(conference::kUserDeletion, kDeletionWords, kDeletionOtherwise)},
    {"Purge Msgs Older Than... :", field::Number16(conference::kPurgeAge)},
    {"Msg Pack Backup File.... : ", field::YesIfNonzero(conference::kPackBackup)},
}};

// One screen page per conference: the record heading, then the 13 lines from row 6.
std::vector<ViewPage> DecodeConference(std::string_view record, std::uint64_t n, std::uint64_t count) {
  std::vector<ViewPage> pages(1);
  pages[0].lines = DecodeLines(kConferenceLines, record);
  pages[0].heading = RecordHeading("Message Conference Record Number", n, count);
  return pages;
}

constexpr PagedRecordLayout kConferenceReport = {
    .relative_path = "\\MWORK\\MCONF.DAT",
    .record_length = conference::kRecordLength,
    .output_file_name = "MESSAGE.TXT",
    .report_title = "Velbox Message Conference Information",
    .title_column = 22,
    .decode = DecodeConference,
};

}  // namespace

void RunConferenceReport(ProgramState& state) { RunRecordReport(state, MakePagedRecordReport(kConferenceReport)); }

}  // namespace quillmark
