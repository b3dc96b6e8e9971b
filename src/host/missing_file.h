#pragma once
// How the board's data files are opened when one is not there.

namespace quillmark {

// What opening a data file does when the file is not there.
enum class MissingFile {
  kCreateEmpty,  // makes it empty (the full-screen program's record files)
  kReadFault,    // "... could not be read", naming the part of the path that is missing
  // The same fault, for the data files the full-screen program would create: the runs from
  // scripts, which create or change nothing in the board
  kNotThere,
};

}  // namespace quillmark
