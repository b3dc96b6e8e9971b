#include "direct_users.h"

#include <ctime>

namespace direct {

namespace {

// Bytes 0 to 31, then 127 to 255; 32 to 126 are ASCII.
constexpr char32_t kLow[32] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};
constexpr char32_t kHigh[129] = {
    U'\u2302', U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5', U'\u00C9',
    U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9', U'\u00FF', U'\u00D6',
    U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192', U'\u00E1', U'\u00ED', U'\u00F3',
    U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA', U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD',
    U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB', U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524',
    U'\u2561', U'\u2562', U'\u2556', U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C',
    U'\u255B', U'\u2510', U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E',
    U'\u255F', U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B', U'\u256A',
    U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580', U'\u03B1', U'\u00DF',
    U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4', U'\u03A6', U'\u0398', U'\u03A9',
    U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229', U'\u2261', U'\u00B1', U'\u2265', U'\u2264',
    U'\u2320', U'\u2321', U'\u00F7', U'\u2248', U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F',
    U'\u00B2', U'\u25A0', U'\u00A0'};

struct GlyphTable {
  Glyph glyphs[256];
  GlyphTable() {
    for (int byte = 0; byte < 256; ++byte) {
      const char32_t c = byte < 32 ? kLow[byte] : byte < 127 ? static_cast<char32_t>(byte) : kHigh[byte - 127];
      Glyph& g = glyphs[byte];
      if (c < 0x80) {
        g = {{static_cast<char>(c), 0, 0}, 1};
      } else if (c < 0x800) {
        g = {{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0}, 2};
      } else {
        g = {{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))},
             3};
      }
    }
  }
};

const GlyphTable kGlyphs;

int Digits2(std::string_view text, std::size_t at) {
  const char a = text[at], b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

char* Put2(int value, char* at) {
  at[0] = static_cast<char>('0' + value / 10);
  at[1] = static_cast<char>('0' + value % 10);
  return at + 2;
}

}  // namespace

const char* const kUserColumnNames[kUserColumns] = {
    "Record", "UserName", "CityState", "PhoneNumber", "BirthDate", "FirstCallDate", "LastCallTime",
    "LastFileCheckDate", "SecurityLevel", "TotalCalls", "MinutesLeftToday", "ProtocolLetter", "ExpertModeCode",
    "LockedOut", "DeleteOnPack", "CallsToday", "QwkWelcome", "QwkGoodbye", "QwkBulletins", "QwkNewFiles",
    "QwkNewsletter", "QwkNetworkNode", "FilesUploaded", "FilesDownloaded", "KBytesUploaded", "KBytesDownloaded",
    "MessagesPosted", "EditorCode", "ChatUnavailable", "SkipWaitingMsgCheck", "SubscriptionExpires", "Alias",
    "FilesDownloadedOnLastCallDay", "BytesDownloadedOnLastCallDay", "QwkArchiveCode"};

const Glyph& GlyphOf(unsigned char byte) { return kGlyphs.glyphs[byte]; }

char* PutUtf8(std::string_view cp437, char* at) {
  for (const char c : cp437) {
    const Glyph& g = kGlyphs.glyphs[static_cast<unsigned char>(c)];
    std::memcpy(at, g.bytes, 3);
    at += g.length;
  }
  return at;
}

char* PutIsoDate(std::string_view stored, bool with_time, int latest, char* at) {
  if (stored.size() != (with_time ? 14u : 8u) || stored[2] != '-' || stored[5] != '-') return nullptr;
  const int month = Digits2(stored, 0), day = Digits2(stored, 3), yy = Digits2(stored, 6);
  if (month < 1 || month > 12 || day < 1 || yy < 0) return nullptr;
  int hour = 0, minute = 0;
  if (with_time) {
    hour = Digits2(stored, 9);
    minute = Digits2(stored, 12);
    if (stored[8] != ' ' || stored[11] != ':' || hour < 0 || hour > 23 || minute < 0 || minute > 59) return nullptr;
  }
  const int latest_year = latest / 10000;
  int year = latest_year - ((latest_year - yy) % 100 + 100) % 100;
  if (year * 10000 + month * 100 + day > latest) year -= 100;
  if (day > DaysIn(year, month)) return nullptr;
  at = Put2(year / 100, at);
  at = Put2(year % 100, at);
  *at++ = '-';
  at = Put2(month, at);
  *at++ = '-';
  at = Put2(day, at);
  if (!with_time) return at;
  *at++ = 'T';
  at = Put2(hour, at);
  *at++ = ':';
  at = Put2(minute, at);
  std::memcpy(at, ":00", 3);
  return at + 3;
}

Today LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  const int date = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
  return {date, date + 20 * 10000};
}

const char* ExpertWord(int code) {
  switch (code) {
    case 0: return "Novice";
    case 1: return "Expert";
    case 2: return "Super Expert";
  }
  return nullptr;
}

const char* EditorWord(int code) {
  switch (code) {
    case 0: return "None";
    case 1: return "Line Editor";
    case 2: return "Full Screen Editor";
  }
  return nullptr;
}

const char* ArchiveWord(int code) {
  switch (code) {
    case 0: return "ZIP";
    case 1: return "LHA";
    case 2: return "ARJ";
    case 3: return "ARC";
    case 4: return "PAK";
  }
  return nullptr;
}

const char* ProtocolWord(int code) {
  switch (code) {
    case 'Z': return "Zmodem";
    case 'Y': return "Ymodem";
    case 'X': return "Xmodem";
    case 'K': return "Xmodem-1K";
    case 'H': return "HS-Link";
    case 'G': return "Ymodem-G";
    case 'A': return "ASCII";
  }
  return nullptr;
}

char* PutNumber(long long value, char* at) {
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
  if (value < 0) *at++ = '-';
  char digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (count > 0) *at++ = digits[--count];
  return at;
}

}  // namespace direct
