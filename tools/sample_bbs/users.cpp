/*
 * Makes the sample board's users, each from nothing but its number and a seed, so they can be made
 * in any order. User 1 is a fixed sysop; the others draw their fields in sequence from a generator
 * of their own, and some take on a special case by their place in a cycle of 25. Later fields
 * build on earlier ones, such as downloads on calls and the last call on the first. Since a user's
 * draws share one sequence, adding, removing or moving one changes the fields drawn after it.
 */
#include "sample_bbs/users.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>
#include <string_view>

#include "sample_bbs/board_tables.h"
#include "sample_bbs/sample_dates.h"
#include "sample_bbs/sample_random.h"

namespace quillmark::sample {

namespace {

// MWORK\USERS.DAT, 256 bytes a user. Bytes 139-142 and 239-255 stay zero.
constexpr Column<User> kUserColumns[] = {
    {0, 31, &User::name},
    {31, 16, &User::password},
    {47, 31, &User::city_state},
    {78, 13, &User::phone_number},
    {91, 9, &User::birth_date},
    {100, 9, &User::first_call_date},
    {109, 15, &User::last_call_time},
    {124, 9, &User::last_file_check_date},
    {133, 2, &User::security_level},
    {135, 2, &User::total_calls},
    {137, 2, &User::minutes_left_today},
    {143, 2, &User::protocol_letter},
    {145, 2, &User::expert_mode},
    {147, 2, &User::locked_out},
    {149, 2, &User::delete_on_pack},
    {151, 2, &User::calls_today},
    {153, 2, &User::qwk_welcome},
    {155, 2, &User::qwk_goodbye},
    {157, 2, &User::qwk_bulletins},
    {159, 2, &User::qwk_new_files},
    {161, 2, &User::qwk_newsletter},
    {163, 2, &User::qwk_network_node},
    {165, 4, &User::files_uploaded},
    {169, 4, &User::files_downloaded},
    {173, 4, &User::kbytes_uploaded},
    {177, 4, &User::kbytes_downloaded},
    {181, 4, &User::messages_posted},
    {185, 2, &User::editor},
    {187, 2, &User::chat_unavailable},
    {189, 2, &User::skip_waiting_message_check},
    {191, 9, &User::subscription_expires},
    {200, 31, &User::alias},
    {231, 2, &User::files_downloaded_today},
    {233, 4, &User::bytes_downloaded_today},
    {237, 2, &User::qwk_archive},
};

// Resizing either name table renames users. The sizes must also stay prime to the strides 17 and
// 29 in UserName, which the assertion below does not check.
constexpr std::string_view kFirstNames[] = {
    "James", "Mary", "Robert", "Linda", "Michael", "Susan", "William", "Karen", "David", "Nancy", "Richard",
    "Betty", "Thomas", "Donna", "Charles", "Carol", "Daniel", "Sharon", "Mark", "Deborah", "Steven",
    "Cynthia", "Kevin", "Brenda", "Gary", "Pamela", "Brian", "Teresa", "Jeffrey", "Denise", "Scott",
    "Tammy", "Eric", "Wendy", "Randy", "Lori", "Keith", "Dawn", "Craig", "Heidi", "Todd",
};
constexpr std::string_view kLastNames[] = {
    "Anderson", "Baker", "Carlson", "Dawson", "Ellis", "Fischer", "Garrett", "Hayes", "Ingram",
    "Jensen", "Kowalski", "Lambert", "Morrison", "Nguyen", "O'Brien", "Petersen", "Quinn", "Reyes",
    "Schmidt", "Thornton", "Underwood", "Vasquez", "Walsh", "Yates", "Zimmerman", "Brennan", "Castillo",
    "Duncan", "Fleming", "Gallagher", "Hoffman", "Jacobs", "Keller", "Lindqvist", "McAllister", "Novak",
    "Olsen", "Pruitt", "Ramsey", "Sorensen", "Tucker", "Whitfield", "Albright",
};
// Coprime table sizes walk every (first, last) pair before one repeats.
static_assert(std::gcd(std::size(kFirstNames), std::size(kLastNames)) == 1);

// A weight counts against the table's total, which is 104 and not 100. Area code 207 holds 78 of
// that, so about three callers in four are local.
struct City {
  std::string_view name;
  std::string_view area_code;
  int weight;  // most callers are local
};
constexpr City kCities[] = {
    {"Portland, ME", "207", 30}, {"South Portland, ME", "207", 12}, {"Westbrook, ME", "207", 8},
    {"Falmouth, ME", "207", 6},  {"Brunswick, ME", "207", 6},       {"Biddeford, ME", "207", 5},
    {"Lewiston, ME", "207", 5},  {"Augusta, ME", "207", 3},         {"Bangor, ME", "207", 3},
    {"Portsmouth, NH", "603", 3}, {"Manchester, NH", "603", 2},     {"Burlington, VT", "802", 1},
    {"Boston, MA", "617", 3},    {"Worcester, MA", "508", 1},       {"Providence, RI", "401", 1},
    {"Hartford, CT", "203", 1},  {"Albany, NY", "518", 1},          {"Erie, PA", "814", 1},
    {"Baltimore, MD", "410", 1}, {"Raleigh, NC", "919", 1},         {"Tampa, FL", "813", 1},
    {"Columbus, OH", "614", 1},  {"Madison, WI", "608", 1},         {"Duluth, MN", "218", 1},
    {"Omaha, NE", "402", 1},     {"Tulsa, OK", "918", 1},           {"Boise, ID", "208", 1},
    {"Spokane, WA", "509", 1},   {"Tucson, AZ", "602", 1},          {"Halifax, NS", "902", 1},
};

// The longest word has nine letters, so with its two digits a password takes at most 11 of the 15
// characters its column can hold.
constexpr std::string_view kPasswordWords[] = {
    "ANCHOR", "BEACON", "CAPSTAN", "DORY", "FATHOM", "GALLEY", "HALYARD", "KEEL", "LANTERN", "MOORING",
    "OARLOCK", "PIER", "QUAY", "RUDDER", "SEXTANT", "TIDE", "WHARF", "BUOY", "CLEAT", "SPINDRIFT",
};

// Aliases are drawn without regard to other users, so two users can have the same one.
constexpr std::string_view kAliases[] = {
    "Night Owl",    "Byte Bandit", "Data Wrangler", "Sea Dog",      "Captain Modem", "The Wanderer",
    "Pixel Pusher", "Zed",         "Lobsterman",    "Baud Boy",     "Code Monkey",   "Silicon Sam",
    "Dark Star",    "Ghost Writer", "Fog Bank",     "Tugboat Annie", "Bit Flipper",  "Harbor Rat",
    "Line Noise",   "Moonraker",   "The Navigator", "Deckhand",     "Salty",         "Static",
};

struct Weighted {
  std::int32_t value;
  int weight;
};
// These weights add up to 100 and so read as percentages, before the special cases in MakeUser
// replace some of the levels.
constexpr Weighted kSecurityLevels[] = {
    {10, 15}, {20, 35}, {25, 15}, {30, 15}, {40, 10}, {50, 6}, {60, 3}, {80, 1},
};
// Protocols by their letters' character codes: Zmodem, Ymodem, Xmodem, Xmodem-1K,
// HS-Link, Ymodem-G, ASCII.
constexpr std::int32_t kProtocolLetters[] = {'Z', 'Y', 'X', 'K', 'H', 'G', 'A'};
// These weights add up to 96, so the 50 for Zmodem is a little more than half.
constexpr Weighted kProtocolChoice[] = {
    {'Z', 50}, {'Y', 8}, {'X', 6}, {'K', 8}, {'H', 12}, {'G', 10}, {'A', 2},
};
constexpr Weighted kQwkArchives[] = {{0, 70}, {1, 10}, {2, 12}, {3, 5}, {4, 3}};

// Which of every 25 users carry the board's special cases, so the default board has one of each.
constexpr std::uint64_t kCycle = 25;
// A slot is the remainder of the user number by kCycle, so slot 4 means users 4, 29, 54 and so on.
// Slots must stay below 25 and differ from one another, since MakeUser applies only the first that
// matches. Slot 1 would first show at user 26, because user 1 is the sysop.
constexpr std::uint64_t kSubscriberSlot = 4;
constexpr std::uint64_t kLockedOutSlot = 7;
constexpr std::uint64_t kDeleteOnPackSlot = 12;
constexpr std::uint64_t kNetworkNodeSlot = 19;

// The board's history runs from its first day to the day the sample was taken.
const int kBoardOpened = DayNumber(1991, 3, 14);
// Day 9675, which is 1933 days after the opening. Both days are computed at run time, as DayNumber
// is not constexpr, so MakeUser must not be called from the static initialiser of another source
// file.
const int kSampleDay = DayNumber(1996, 6, 28);

// Rolls from 1 to the sum of the weights and walks the table, taking each weight off the roll
// until the rest fits in an entry. With kSecurityLevels a roll of 52 leaves 37 after level 10 and
// 2 after level 20, so it picks 25. The weights must add up to at least 1, or Between would divide
// by zero.
template <std::size_t N>
std::int32_t PickWeighted(Random& random, const Weighted (&table)[N]) {
  int total = 0;
  for (const Weighted& entry : table) total += entry.weight;
  int roll = static_cast<int>(random.Between(1, total));
  for (const Weighted& entry : table) {
    if (roll <= entry.weight) return entry.value;
    roll -= entry.weight;
  }
  // The roll never exceeds the total, so the loop has returned by now; this only gives every path
  // a value.
  return table[N - 1].value;
}

const City& PickCity(Random& random) {
  int total = 0;
  for (const City& city : kCities) total += city.weight;
  int roll = static_cast<int>(random.Between(1, total));
  for (const City& city : kCities) {
    if (roll <= city.weight) return city;
    roll -= city.weight;
  }
  return kCities[0];
}

std::string PhoneNumber(std::string_view area_code, Random& random) {
  // The 555-01xx numbers are set aside for fiction, so no real line is named.
  char digits[8];
  // The zero padding keeps the number at 12 characters, which with the NUL fills its 13-byte
  // column exactly: 7 becomes 207-555-0107. A longer area code would make PutText throw.
  std::snprintf(digits, sizeof digits, "%02d", static_cast<int>(random.Between(0, 99)));
  return std::string(area_code) + "-555-01" + digits;
}

std::string UserName(std::uint64_t number, std::uint64_t seed) {
  const std::size_t first_count = std::size(kFirstNames);
  const std::size_t last_count = std::size(kLastNames);
  // Strides prime to the table sizes scatter neighbours over the tables, and any run of
  // first_count * last_count numbers still meets every pair once.
  const std::uint64_t index = number + seed;
  // With seed 0, user 2 gets first name 34 and last name 15, and user 3 gets 10 and 1, counting
  // from zero.
  std::string name(kFirstNames[index % first_count * 17 % first_count]);
  // There are 41 * 43 = 1763 pairs, so from user 1763 on a middle initial tells repeated pairs
  // apart, starting with A. It comes from the number and not from the index, so a new initial
  // starts after each full run of pairs whatever the seed. After Z it wraps to A, and names can
  // repeat from user 47601.
  const std::uint64_t round = number / (first_count * last_count);
  if (round > 0) {
    name += ' ';
    name += static_cast<char>('A' + (round - 1) % 26);
    name += '.';
  }
  name += ' ';
  name += kLastNames[index % last_count * 29 % last_count];
  return name;
}

// Draws nothing at random, so the sysop is the same for every seed.
User Sysop() {
  User sysop;
  sysop.name = std::string(kSysopName);
  sysop.password = "SEXTANT1991";
  sysop.city_state = "Portland, ME";
  sysop.phone_number = "207-555-0100";
  sysop.birth_date = "09-02-58";
  sysop.first_call_date = DateText(kBoardOpened);
  sysop.last_call_time = DateText(kSampleDay) + " 07:42";
  sysop.last_file_check_date = DateText(kSampleDay);
  sysop.alias = "Lightkeeper";
  sysop.security_level = kSysopSecurityLevel;
  sysop.total_calls = 6125;
  sysop.minutes_left_today = 999;
  sysop.protocol_letter = 'Z';
  sysop.expert_mode = 2;
  sysop.calls_today = 3;
  sysop.qwk_welcome = 1;
  sysop.qwk_bulletins = 1;
  sysop.qwk_new_files = 1;
  sysop.files_uploaded = 1480;
  sysop.files_downloaded = 212;
  sysop.kbytes_uploaded = 301422;
  sysop.kbytes_downloaded = 18844;
  sysop.messages_posted = 2290;
  sysop.editor = 2;
  sysop.files_downloaded_today = 1;
  sysop.bytes_downloaded_today = 143360;
  return sysop;
}

}  // namespace

std::span<const Column<User>> UserColumns() { return kUserColumns; }

User MakeUser(std::uint64_t number, std::uint64_t seed) {
  if (number == 1) return Sysop();
  Random random(seed * 0x9E3779B97F4A7C15ULL + number);
  const std::uint64_t slot = number % kCycle;
  User user;
  user.name = UserName(number, seed);

  user.password = std::string(kPasswordWords[random.Below(std::size(kPasswordWords))]);
  user.password += std::to_string(random.Between(10, 99));

  const City& city = PickCity(random);
  user.city_state = std::string(city.name);
  user.phone_number = PhoneNumber(city.area_code, random);
  // The range ends on 22 December 1979, so the two-digit year always stands for one in the 1900s.
  user.birth_date = DateText(DayNumber(1940, 1, 1) + static_cast<int>(random.Between(0, 40 * 365)));

  // The first call falls at least 30 days before the sample day. The last call is then drawn from
  // the days between the two, so the dates stay in order and none lies in the future.
  const int first_call = kBoardOpened + static_cast<int>(random.Between(0, kSampleDay - kBoardOpened - 30));
  const int last_call = first_call + static_cast<int>(random.Between(0, kSampleDay - first_call));
  // Counts both end days, so it is at least 1, and a user who called on a single day still gets 1
  // to 3 calls.
  const int member_days = last_call - first_call + 1;
  char time_of_day[8];
  std::snprintf(time_of_day, sizeof time_of_day, " %02d:%02d", static_cast<int>(random.Between(0, 23)),
                static_cast<int>(random.Between(0, 59)));
  user.first_call_date = DateText(first_call);
  user.last_call_time = DateText(last_call) + time_of_day;
  // The last file check is up to two days before the last call, but the max keeps it from falling
  // before the first call.
  user.last_file_check_date = DateText(std::max(first_call, last_call - static_cast<int>(random.Between(0, 2))));

  user.security_level = PickWeighted(random, kSecurityLevels);
  user.total_calls = static_cast<std::int32_t>(random.Between(1, member_days / 3 + 3));
  user.minutes_left_today = static_cast<std::int32_t>(random.Between(0, 90));
  user.calls_today = static_cast<std::int32_t>(random.Between(0, 3));
  // The first users after the sysop show every protocol once.
  user.protocol_letter = number - 2 < std::size(kProtocolLetters) ? kProtocolLetters[number - 2]
                                                                   : PickWeighted(random, kProtocolChoice);
  user.expert_mode = static_cast<std::int32_t>(random.Between(0, 2));
  user.editor = static_cast<std::int32_t>(random.Between(0, 2));
  user.chat_unavailable = random.Chance(20) ? 1 : 0;
  user.skip_waiting_message_check = random.Chance(15) ? 1 : 0;

  const bool reads_offline = random.Chance(40);
  // For a user who does not read offline, the short circuit skips these draws as well as returning
  // 0, so the fields below start from an earlier point in the sequence.
  user.qwk_welcome = reads_offline && random.Chance(50) ? 1 : 0;
  user.qwk_goodbye = reads_offline && random.Chance(30) ? 1 : 0;
  user.qwk_bulletins = reads_offline && random.Chance(70) ? 1 : 0;
  user.qwk_new_files = reads_offline && random.Chance(80) ? 1 : 0;
  user.qwk_newsletter = reads_offline && random.Chance(40) ? 1 : 0;
  user.qwk_archive = reads_offline ? PickWeighted(random, kQwkArchives) : 0;

  // The factor is in hundredths, from no files to three a call: 200 calls and a draw of 150 give
  // 300 downloads. Between returns 64 bits, so the products are formed in 64 bits. With at most
  // 647 calls there are at most 1941 downloads and 1164600 kilobytes, well within 32 bits.
  user.files_downloaded = static_cast<std::int32_t>(user.total_calls * random.Between(0, 300) / 100);
  user.kbytes_downloaded = static_cast<std::int32_t>(user.files_downloaded * random.Between(40, 600));
  // The division rounds down, so a user with fewer than four downloads has no uploads, and hence
  // no uploaded kilobytes.
  user.files_uploaded = static_cast<std::int32_t>(user.files_downloaded / random.Between(4, 25));
  user.kbytes_uploaded = static_cast<std::int32_t>(user.files_uploaded * random.Between(40, 900));
  user.messages_posted = static_cast<std::int32_t>(user.total_calls * random.Between(0, 80) / 100);
  user.files_downloaded_today = static_cast<std::int32_t>(random.Between(0, 6));
  user.bytes_downloaded_today =
      static_cast<std::int32_t>(user.files_downloaded_today * random.Between(20000, 900000));

  if (random.Chance(60)) user.alias = std::string(kAliases[random.Below(std::size(kAliases))]);

  // The special cases come after all the draws because they overwrite drawn values such as the
  // security level; placed earlier, they would be overwritten themselves. They draw nothing, so
  // the rest of the user stays as drawn.
  if (slot == kSubscriberSlot) {
    user.security_level = 50;
    // This is 30 December 1996, so the subscription is still running on the sample day.
    user.subscription_expires = DateText(kSampleDay + 185);
  } else if (slot == kLockedOutSlot) {
    user.security_level = 5;
    user.locked_out = 1;
    user.minutes_left_today = 0;
    user.calls_today = 0;
  } else if (slot == kDeleteOnPackSlot) {
    user.delete_on_pack = 1;
  } else if (slot == kNetworkNodeSlot) {
    user.security_level = 60;
    user.qwk_network_node = 1;
    user.qwk_archive = 0;
  }
  return user;
}

}  // namespace quillmark::sample
