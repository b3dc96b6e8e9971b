#include "sample_bbs/board_tables.h"

namespace quillmark::sample {

namespace {

// SYSDAT1.DAT, 262 bytes. Flags are 1 for yes, except the three that the BBS stores
// inverted (phone busy during config, one-word names, bulletin menu: 0 for yes).
constexpr FieldValue kSystemValues[] = {
    Text(0, 41, "Harbor Lights BBS"),
    Text(41, 41, kSysopName),
    Text(82, 9, "03-14-91"),  // BBS starting date
    Text(91, 4, "ZIP"),       // default archive extension
    Int16(95, 2),             // total nodes
    Int16(105, 90),           // daily time limit
    Int16(107, 4),            // daily logon limit
    Int16(109, 60),           // max time per logon
    Int16(111, kSysopSecurityLevel),  // min sysop security level
    Int16(113, 10),           // new user security level
    Int16(115, 30),           // new user time limit
    Int16(117, 100),          // upload time compensation
    Int16(119, 5),            // keyboard idle timeout
    Int32(121, 48213),        // total calls
    Int16(125, 1),            // US phone number
    Int16(127, 1),            // test uploads
    Int16(129, 1),            // auto ANSI detection
    Int16(131, 1),            // waiting messages check
    Text(133, 16, "FOGHORN1991"),  // SYSTEM password
    Int16(149, 0),            // file ratio type: security levels
    Int16(151, 0),            // phone busy during config: yes
    Int16(153, 1),            // allow one word names: no
    Int16(155, 0),            // bulletin menu at logon: yes
    Int16(157, 1),            // allow aliases
    Int16(159, 1),            // clear screen before menu
    Int16(161, 0),            // exact match for dupes
    Int16(163, 0),            // disable birthday question
    Int16(165, 0),            // disable detailed log
    Int16(171, 1),            // RIPscrip graphics
    Int16(173, 30),           // attach file security level
    Int16(175, 80),           // @-variable security level
    Int16(177, 90),           // fast logons
    Int16(179, 1),            // names between nodes: real names
    Int16(181, 0),            // clear uploads/downloads
    Int16(183, 1),            // clear private messages
    Int16(185, 1),            // clear private files
};

// NODE.DAT, 256 bytes: node 1 on COM1 with a 28.8k modem locked at 57600 baud.
constexpr FieldValue kNodeValues[] = {
    Text(0, 81, "AT&F1E0V1X4&C1&D2S0=0S95=44M1L1"),  // initialization string
    Text(81, 5, "/ARQ"),      // error correcting message
    Int16(95, 1),             // node number
    Int16(97, 57600),         // initial baud rate, an unsigned word
    Int16(99, 1),             // serial port
    Int16(101, 1),            // allow 300 baud callers: stored inverted, so no
    Int16(103, 0),            // allow 1200 baud callers: yes
    Int16(105, 1),            // RTS/CTS flow control
    Int16(107, 1),            // lock serial port
    Int16(109, 1),            // direct screen writes
    Int16(111, 5),            // 1/10 second delay for ATA
    Int16(113, 1),            // rings before ATA
    Int16(115, 1),            // page bell
    Int16(117, 0),            // use node DISPLAY directory
    Int16(119, 10),           // node security level
    Int16(121, 0),            // allow 2400 baud callers: yes
    Int16(123, 1),            // busy during events
    Int16(125, 0),            // IRQ: standard
    Text(131, 16, "ATZ^M"),   // reset modem string
    Text(147, 16, "ATA^M"),   // answer string
    Text(163, 16, "ATH0^M"),  // phone on hook string
    Text(179, 16, "ATH1M0^M"),  // phone off hook string
};

// MWORK\MCONF.DAT, 256 bytes a conference.
constexpr Column<Conference> kConferenceColumns[] = {
    {0, 2, &Conference::read_security},
    {2, 2, &Conference::networked},
    {4, 2, &Conference::user_deletion},
    {6, 2, &Conference::pack_backup},
    {8, 2, &Conference::purge_age},
    {10, 2, &Conference::private_conference},
    {12, 2, &Conference::fido_netmail},
    {14, 2, &Conference::alias_conference},
    {16, 2, &Conference::post_security},
    {18, 2, &Conference::no_private_posts},
    {20, 41, &Conference::description},
    {61, 41, &Conference::network_name},
    {106, 2, &Conference::no_public_posts},
};

constexpr Conference kConferences[] = {
    {.description = "Main Board - General Chatter", .purge_age = 90, .user_deletion = 1, .pack_backup = 1},
    {.description = "Sysop Feedback & Questions", .purge_age = 180, .private_conference = 1,
     .no_public_posts = 1},
    {.description = "Programmers' Corner", .read_security = 20, .post_security = 20, .purge_age = 120,
     .user_deletion = 1},
    {.description = "Trading Post - Buy, Sell, Swap", .read_security = 20, .post_security = 25,
     .purge_age = 30, .no_private_posts = 1},
    {.description = "HarborNet Ham Radio Echo", .network_name = "HarborNet", .read_security = 20,
     .post_security = 25, .purge_age = 60, .networked = 1, .pack_backup = 1},
    {.description = "HarborNet Netmail", .network_name = "HarborNet", .read_security = 30,
     .post_security = 30, .purge_age = 45, .networked = 1, .private_conference = 1, .fido_netmail = 1,
     .no_public_posts = 1},
    {.description = "Night Owls (Aliases Welcome)", .read_security = 20, .post_security = 20,
     .purge_age = 45, .user_deletion = 1, .alias_conference = 1},
};

// MWORK\FAREA.DAT, 1280 bytes an area; the ten other paths are filled separately.
constexpr Column<FileArea> kFileAreaColumns[] = {
    {0, 2, &FileArea::area_security},
    {2, 2, &FileArea::sort_type},
    {4, 2, &FileArea::private_area},
    {6, 41, &FileArea::description},
    {47, 81, &FileArea::area_path},
    {128, 81, &FileArea::upload_path},
    {209, 81, &FileArea::file_list_name},
    {290, 81, &FileArea::upload_list_name},
    {371, 2, &FileArea::cd_rom_area},
    {373, 2, &FileArea::alias_area},
    {375, 81, &FileArea::index_file_name},
};

constexpr std::string_view kUploads = "C:\\VELBOX\\FILES\\NEWUP";
constexpr std::string_view kUploadList = "C:\\VELBOX\\LISTS\\NEWUP.LST";

constexpr FileArea kFileAreas[] = {
    {.description = "New Uploads (Awaiting Sysop Check)", .area_path = kUploads, .upload_path = kUploads,
     .file_list_name = kUploadList, .upload_list_name = kUploadList,
     .index_file_name = "C:\\VELBOX\\INDEX\\NEWUP.IDX", .area_security = 80, .sort_type = 0,
     .private_area = 1},
    {.description = "DOS Utilities", .area_path = "C:\\VELBOX\\FILES\\UTILS", .upload_path = kUploads,
     .file_list_name = "C:\\VELBOX\\LISTS\\UTILS.LST", .upload_list_name = kUploadList,
     .index_file_name = "C:\\VELBOX\\INDEX\\UTILS.IDX", .other_paths = {"D:\\ARCHIVE\\UTILS"}},
    {.description = "Communications & Terminal Programs", .area_path = "C:\\VELBOX\\FILES\\COMM",
     .upload_path = kUploads, .file_list_name = "C:\\VELBOX\\LISTS\\COMM.LST", .upload_list_name = kUploadList,
     .index_file_name = "C:\\VELBOX\\INDEX\\COMM.IDX"},
    {.description = "BBS Software & Door Games", .area_path = "C:\\VELBOX\\FILES\\BBS", .upload_path = kUploads,
     .file_list_name = "C:\\VELBOX\\LISTS\\BBS.LST", .upload_list_name = kUploadList,
     .index_file_name = "C:\\VELBOX\\INDEX\\BBS.IDX", .area_security = 20},
    {.description = "Games - Arcade & Adventure", .area_path = "C:\\VELBOX\\FILES\\GAMES", .upload_path = kUploads,
     .file_list_name = "C:\\VELBOX\\LISTS\\GAMES.LST", .upload_list_name = kUploadList,
     .index_file_name = "C:\\VELBOX\\INDEX\\GAMES.IDX",
     .other_paths = {"D:\\ARCHIVE\\GAMES", "D:\\ARCHIVE\\GAMES2"}},
    {.description = "Graphics & Image Viewers", .area_path = "C:\\VELBOX\\FILES\\GRAPHICS",
     .upload_path = kUploads, .file_list_name = "C:\\VELBOX\\LISTS\\GRAPHICS.LST",
     .upload_list_name = kUploadList, .index_file_name = "C:\\VELBOX\\INDEX\\GRAPHICS.IDX"},
    {.description = "Programming - C, Pascal, Assembler", .area_path = "C:\\VELBOX\\FILES\\PROGRAM",
     .upload_path = kUploads, .file_list_name = "C:\\VELBOX\\LISTS\\PROGRAM.LST",
     .upload_list_name = kUploadList, .index_file_name = "C:\\VELBOX\\INDEX\\PROGRAM.IDX", .area_security = 20},
    {.description = "Windows 3.1 Programs", .area_path = "C:\\VELBOX\\FILES\\WINDOWS", .upload_path = kUploads,
     .file_list_name = "C:\\VELBOX\\LISTS\\WINDOWS.LST", .upload_list_name = kUploadList,
     .index_file_name = "C:\\VELBOX\\INDEX\\WINDOWS.IDX"},
    {.description = "OS/2 Programs", .area_path = "C:\\VELBOX\\FILES\\OS2", .upload_path = kUploads,
     .file_list_name = "C:\\VELBOX\\LISTS\\OS2.LST", .upload_list_name = kUploadList,
     .index_file_name = "C:\\VELBOX\\INDEX\\OS2.IDX"},
    {.description = "Text Files & Electronic Magazines", .area_path = "C:\\VELBOX\\FILES\\TEXT",
     .upload_path = kUploads, .file_list_name = "C:\\VELBOX\\LISTS\\TEXT.LST", .upload_list_name = kUploadList,
     .index_file_name = "C:\\VELBOX\\INDEX\\TEXT.IDX", .alias_area = 1},
    {.description = "Amateur Radio", .area_path = "C:\\VELBOX\\FILES\\HAMRADIO", .upload_path = kUploads,
     .file_list_name = "C:\\VELBOX\\LISTS\\HAMRADIO.LST", .upload_list_name = kUploadList,
     .index_file_name = "C:\\VELBOX\\INDEX\\HAMRADIO.IDX", .area_security = 25},
    {.description = "Shareware CD-ROM Collection", .area_path = "E:\\SHARE", .upload_path = kUploads,
     .file_list_name = "C:\\VELBOX\\LISTS\\CDROM.LST", .upload_list_name = kUploadList,
     .index_file_name = "C:\\VELBOX\\INDEX\\CDROM.IDX",
     .other_paths = {"E:\\SHARE\\DOS", "E:\\SHARE\\WINDOWS", "E:\\SHARE\\GAMES", "E:\\SHARE\\GRAPHICS",
                     "E:\\SHARE\\COMM", "E:\\SHARE\\PROGRAM"},
     .area_security = 20, .cd_rom_area = 1},
};

// NWORK\EVENTS.DAT, 21 bytes an event.
constexpr Column<Event> kEventColumns[] = {
    {0, 2, &Event::day},
    {2, 2, &Event::executed_today},
    {4, 2, &Event::slide},
    {6, 6, &Event::time},
    {12, 9, &Event::file},
};

constexpr Event kEvents[] = {
    {.day = 0, .time = "04:00", .file = "PACKUSR", .slide = 1},
    {.day = 1, .time = "03:30", .file = "PACKMSG", .executed_today = 1},
    {.day = 2, .time = "03:30", .file = "FILELIST"},
    {.day = 3, .time = "03:45", .file = "NODEDIFF", .slide = 1},
    {.day = 4, .time = "03:30", .file = "PACKMSG"},
    {.day = 5, .time = "02:00", .file = "BACKUP", .slide = 1},
    {.day = 6, .time = "05:00", .file = "FULLBKUP"},
    {.day = 7, .time = "02:15", .file = "MAILSCAN", .executed_today = 1, .slide = 1},
};

// MWORK\DLIMITS.DAT. The sysop's row of zeros reads as no limits at all.
constexpr DailyLimit kDailyLimits[] = {
    {5, 15, 1, 15, 1, 102400},
    {10, 45, 2, 30, 5, 512000},
    {20, 60, 3, 45, 10, 1048576},
    {25, 75, 3, 60, 15, 1572864},
    {30, 90, 4, 60, 20, 2097152},
    {40, 120, 5, 90, 25, 3145728},
    {50, 150, 6, 90, 35, 4194304},
    {60, 180, 8, 120, 50, 6291456},
    {70, 240, 10, 180, 75, 8388608},
    {80, 300, 12, 240, 100, 10485760},
    {90, 360, 20, 300, 200, 20971520},
    {kSysopSecurityLevel, 0, 0, 0, 0, 0},
};

}  // namespace

std::span<const FieldValue> SystemRecordValues() { return kSystemValues; }
std::span<const FieldValue> NodeRecordValues() { return kNodeValues; }
std::span<const Conference> Conferences() { return kConferences; }
std::span<const Column<Conference>> ConferenceColumns() { return kConferenceColumns; }
std::span<const FileArea> FileAreas() { return kFileAreas; }
std::span<const Column<FileArea>> FileAreaColumns() { return kFileAreaColumns; }
std::span<const Event> Events() { return kEvents; }
std::span<const Column<Event>> EventColumns() { return kEventColumns; }
std::span<const DailyLimit> DailyLimits() { return kDailyLimits; }

}  // namespace quillmark::sample
