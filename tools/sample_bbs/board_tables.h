#pragma once
// The fixed content of the sample board: its system and node records, message
// conferences, file areas, events and daily limits, with the places of their fields.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "sample_bbs/record_fields.h"

namespace quillmark::sample {

// Each record's length is its report's (reports/report_list.h).
std::span<const FieldValue> SystemRecordValues();
std::span<const FieldValue> NodeRecordValues();

// The board's sysop, who is also user 1 of the user file.
inline constexpr std::string_view kSysopName = "Gordon Pell";
inline constexpr std::int32_t kSysopSecurityLevel = 100;

struct Conference {
  std::string_view description = {};
  std::string_view network_name = {};
  std::int32_t read_security = 10;
  std::int32_t post_security = 10;
  std::int32_t purge_age = 90;
  std::int32_t networked = 0;
  std::int32_t user_deletion = 0;
  std::int32_t pack_backup = 0;
  std::int32_t private_conference = 0;
  std::int32_t fido_netmail = 0;
  std::int32_t alias_conference = 0;
  std::int32_t no_private_posts = 0;
  std::int32_t no_public_posts = 0;
};
std::span<const Conference> Conferences();
std::span<const Column<Conference>> ConferenceColumns();

struct FileArea {
  std::string_view description = {};
  std::string_view area_path = {};
  std::string_view upload_path = {};
  std::string_view file_list_name = {};
  std::string_view upload_list_name = {};
  std::string_view index_file_name = {};
  std::array<std::string_view, 10> other_paths = {};
  std::int32_t area_security = 10;
  std::int32_t sort_type = 1;
  std::int32_t private_area = 0;
  std::int32_t cd_rom_area = 0;
  std::int32_t alias_area = 0;
};
std::span<const FileArea> FileAreas();
std::span<const Column<FileArea>> FileAreaColumns();
// The ten other paths follow one another from this offset.
inline constexpr std::size_t kOtherPathsOffset = 456;
inline constexpr std::size_t kOtherPathWidth = 81;

struct Event {
  std::int32_t day;  // 0 Sunday .. 6 Saturday, 7 every day
  std::string_view time = {};
  std::string_view file = {};
  std::int32_t executed_today = 0;
  std::int32_t slide = 0;
};
std::span<const Event> Events();
std::span<const Column<Event>> EventColumns();

// One row of the comma-separated daily-limits table; a zero means "no limit".
struct DailyLimit {
  std::int32_t security_level;
  std::int32_t time_per_day;
  std::int32_t calls_per_day;
  std::int32_t time_per_call;
  std::int32_t files_per_day;
  std::int32_t bytes_per_day;
};
std::span<const DailyLimit> DailyLimits();

}  // namespace quillmark::sample
