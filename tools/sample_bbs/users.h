#pragma once
// The sample board's callers: user 1 is the sysop, every other user is made up from name,
// city and word tables by a generator seeded with the user's number, so user n is the
// same whatever the number of users asked for, and no user list is ever held in memory.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "sample_bbs/record_fields.h"

namespace quillmark::sample {

inline constexpr std::uint64_t kDefaultSeed = 1994;
inline constexpr std::uint64_t kDefaultUserCount = 25;

struct User {
  std::string name;
  std::string password;
  std::string city_state;
  std::string phone_number;
  std::string birth_date;
  std::string first_call_date;
  std::string last_call_time;
  std::string last_file_check_date;
  std::string subscription_expires;
  std::string alias;
  std::int32_t security_level = 0;
  std::int32_t total_calls = 0;
  std::int32_t minutes_left_today = 0;
  std::int32_t protocol_letter = 0;
  std::int32_t expert_mode = 0;
  std::int32_t locked_out = 0;
  std::int32_t delete_on_pack = 0;
  std::int32_t calls_today = 0;
  std::int32_t qwk_welcome = 0;
  std::int32_t qwk_goodbye = 0;
  std::int32_t qwk_bulletins = 0;
  std::int32_t qwk_new_files = 0;
  std::int32_t qwk_newsletter = 0;
  std::int32_t qwk_network_node = 0;
  std::int32_t files_uploaded = 0;
  std::int32_t files_downloaded = 0;
  std::int32_t kbytes_uploaded = 0;
  std::int32_t kbytes_downloaded = 0;
  std::int32_t messages_posted = 0;
  std::int32_t editor = 0;
  std::int32_t chat_unavailable = 0;
  std::int32_t skip_waiting_message_check = 0;
  std::int32_t files_downloaded_today = 0;
  std::int32_t bytes_downloaded_today = 0;
  std::int32_t qwk_archive = 0;
};

std::span<const Column<User>> UserColumns();

// User `number` (counted from 1) of the board made with `seed`.
User MakeUser(std::uint64_t number, std::uint64_t seed);

}  // namespace quillmark::sample
