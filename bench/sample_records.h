#pragma once
// Generated data-file records of varied content for the report benchmarks, written one at
// a time so a file of any size costs no memory.
#include <filesystem>
#include <string>

namespace quillmark::bench {

// Record n (from 1) of each data file.
std::string SampleUser(long long n);         // MWORK/USERS.DAT, 256 bytes
std::string SampleFileArea(long long n);     // MWORK/FAREA.DAT, 1280 bytes
std::string SampleConference(long long n);   // MWORK/MCONF.DAT, 256 bytes

using RecordMaker = std::string (*)(long long n);

// Writes records 1 to `count` to `path`, one at a time.
void WriteRecords(const std::filesystem::path& path, long long count, RecordMaker make_record);

}  // namespace quillmark::bench
