#include "sample_records.h"

#include <fstream>
#include <stdexcept>

#include "reports/user_record.h"
#include "support/record_bytes.h"

namespace quillmark::bench {

namespace {

std::string Numbered(std::string_view text, long long n) { return std::string(text) + std::to_string(n); }

void Put(std::string& record, FieldPlace place, std::string_view text) {
  support::PutTextField(record, place.offset, place.width, text);
}
void Put(std::string& record, FieldPlace place, long long value) {
  support::PutInteger(record, place.offset, place.width, value);
}

}  // namespace

// Every code table, unlisted codes, negative numbers and the same-day rule come up.
std::string SampleUser(long long n) {
  namespace uf = user_field;
  std::string r(kUserRecordLength, '\0');
  Put(r, uf::UserName, Numbered("Sample User ", n));
  Put(r, uf::Alias, Numbered("Alias", n % 977));
  Put(r, uf::Password, Numbered("pw", n));
  Put(r, uf::CityState, n % 2 ? "Springfield, IL" : "Dover, DE");
  Put(r, uf::PhoneNumber, Numbered("555-", 1000 + n % 9000));
  Put(r, uf::BirthDate, "04-01-60");
  Put(r, uf::FirstCallDate, "01-15-93");
  Put(r, uf::LastCallTime, "12-" + std::to_string(10 + n % 18) + "-94 10:30");
  Put(r, uf::LastFileCheckDate, "12-01-94");
  Put(r, uf::SecurityLevel, 10 + n % 100);
  Put(r, uf::TotalCalls, n % 30000);
  Put(r, uf::MinutesLeftToday, n % 60 - 5);
  Put(r, uf::ProtocolLetter, "ZYXKHGAz"[n % 8]);
  Put(r, uf::ExpertModeCode, n % 4);
  Put(r, uf::LockedOut, n % 3 == 0);
  Put(r, uf::CallsToday, n % 5);
  Put(r, uf::QwkWelcome, n % 2);
  Put(r, uf::QwkNewFiles, 1);
  Put(r, uf::FilesUploaded, n * 3);
  Put(r, uf::FilesDownloaded, n * 7);
  Put(r, uf::KBytesUploaded, n * 311);
  Put(r, uf::KBytesDownloaded, n * 997);
  Put(r, uf::MessagesPosted, n % 5000);
  Put(r, uf::EditorCode, n % 3);
  Put(r, uf::ChatUnavailable, n % 2);
  if (n % 4) Put(r, uf::SubscriptionExpires, "12-31-95");
  Put(r, uf::FilesDownloadedToday, n % 20);
  Put(r, uf::BytesDownloadedToday, n * 1024);
  Put(r, uf::QwkArchiveCode, n % 6);
  return r;
}

namespace {
// FileAreaRecord: its fields, as the File Areas report reads them.
namespace area {
constexpr std::size_t kRecordLength = 1280;
constexpr std::size_t kPathWidth = 81;
constexpr std::size_t kOtherPaths = 456;
}  // namespace area

// A DOS path of varied length, up to the 80 characters a path field holds.
std::string AreaPath(std::string_view drive_and_root, long long n, long long part) {
  std::string path = Numbered(drive_and_root, n);
  // Adds 0 to 5 levels: for n = 4, part 1 adds five and part 2 none, so the paths of one record
  // differ in length.
  for (long long depth = 0; depth < (n + part) % 6; ++depth) path += Numbered("\\SUBDIR", depth);
  return path.substr(0, area::kPathWidth - 1);
}
}  // namespace

std::string SampleFileArea(long long n) {
  using support::PutInt16;
  using support::PutTextField;
  std::string r(area::kRecordLength, '\0');
  PutInt16(r, 0, 10 + n % 250);  // security
  PutInt16(r, 2, n % 3);         // sort type: 1 by name, else by date
  PutInt16(r, 4, n % 5 == 0);    // private
  PutTextField(r, 6, 41, Numbered(n % 2 ? "Shareware Utilities Area " : "Games ", n));
  PutTextField(r, 47, area::kPathWidth, AreaPath("C:\\VELBOX\\FILES\\AREA", n, 0));
  PutTextField(r, 128, area::kPathWidth, AreaPath("C:\\VELBOX\\UPLOAD\\AREA", n, 1));
  PutTextField(r, 209, area::kPathWidth, Numbered("C:\\VELBOX\\LISTS\\FILES", n % 1000) + ".LST");
  PutTextField(r, 290, area::kPathWidth, Numbered("C:\\VELBOX\\LISTS\\UPLOAD", n % 1000) + ".LST");
  PutInt16(r, 371, n % 7 == 0);   // CD-ROM
  PutInt16(r, 373, n % 11 == 0);  // alias
  PutTextField(r, 375, area::kPathWidth, n % 3 ? Numbered("C:\\VELBOX\\INDEX\\AREA", n) + ".IDX" : "");
  // Some of the ten other paths are empty, as on most boards.
  for (long long i = 0; i < 10; ++i) {
    if ((n + i) % 3 == 0) continue;
    PutTextField(r, area::kOtherPaths + static_cast<std::size_t>(i) * area::kPathWidth, area::kPathWidth,
                 AreaPath(Numbered("D:\\CDROM", i) + "\\DISK", n, i));
  }
  return r;
}

std::string SampleConference(long long n) {
  using support::PutInt16;
  using support::PutTextField;
  std::string r(256, '\0');
  PutInt16(r, 0, 10 + n % 100);    // read security
  PutInt16(r, 2, n % 4 == 0);      // networked
  PutInt16(r, 4, n % 2);           // user deletion
  PutInt16(r, 6, n % 3 == 0);      // pack backup
  PutInt16(r, 8, n % 400 - 20);    // purge age
  PutInt16(r, 10, n % 6 == 0);     // private
  PutInt16(r, 12, n % 9 == 0);     // FidoNet mail
  PutInt16(r, 14, n % 5 == 0);     // alias
  PutInt16(r, 16, 20 + n % 100);   // post security
  PutInt16(r, 18, n % 2);          // no private posts
  PutTextField(r, 20, 41, Numbered(n % 2 ? "General Discussion " : "Programming and Hardware Talk ", n));
  PutTextField(r, 61, 41, n % 4 == 0 ? Numbered("FidoNet Zone ", n % 7) : "");
  PutInt16(r, 106, n % 3 == 0);    // no public posts
  return r;
}

void WriteRecords(const std::filesystem::path& path, long long count, RecordMaker make_record) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  for (long long n = 1; n <= count && file; ++n) file << make_record(n);
  file.close();
  // Tested after close, which flushes the last buffered bytes, so a disk that fills up at the very
  // end is still noticed. A file that did not open also ends here, with no record made.
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace quillmark::bench
