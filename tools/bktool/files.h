// File access of the toolkit: every input file whole and bounded, every
// output file written beside its place and renamed over it once whole.
//
// A fault in what the toolkit reads or writes is thrown as a Fault whose
// text names the file and the fault; the command line prints it and ends
// with status 1.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "writers/bytes.h"

namespace bktool {

struct Fault : std::runtime_error {
    Fault(const std::string& file, const std::string& fault) : std::runtime_error(file + ": " + fault) {}
};

// No file of an extracted data set needs more: the largest, a music track's
// events or a page file's worth of sound, stays far below it.
constexpr std::size_t kMaxInputBytes = 16u << 20;

// The whole file; only regular files of at most kMaxInputBytes are read.
bk::Bytes ReadInputFile(const std::string& path);
bool InputExists(const std::string& path);  // a regular file is there

// Replaces the file whole (through a temporary beside it).
void WriteOutputFile(const std::string& path, const bk::Bytes& bytes);
void WriteOutputFile(const std::string& path, const std::string& text);

// Creates the directory and its parents; a fault names it.
void MakeDirectory(const std::string& path);

}  // namespace bktool
