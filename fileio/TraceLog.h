// An opt-in record of finished commands, for scripts and tests that drive a program from
// outside: when the environment variable the program names holds a file name, every
// Write appends one line to that file at once. A line is its fields joined by tabs; it
// goes out in a single write to a file opened for appending, so lines never mix, even
// with another writer of the same file, and a reader sees each line whole as soon as the
// command is done. With the variable unset or empty nothing is opened, and Write costs a
// look at the environment.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace fileio {

class TraceLog {
public:
    // `program` names the program in the one warning a failing trace file gets.
    TraceLog(std::string variable, std::string program);
    ~TraceLog();
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    // Appends the fields, tab-separated, and a newline. A control character inside a
    // field (a tab or a newline in a file name) becomes "?", so every line keeps its
    // fields. The variable is read on every call: a file named anew is opened then.
    // A file that cannot be opened or written is reported once on stderr and skipped.
    void Write(std::initializer_list<std::string_view> fields);

private:
    void Close();
    void Warn(const std::string& path, int error);

    std::string variable_;
    std::string program_;
    std::string path_; // the file fd_ is open on
    int fd_ = -1;
    bool warned_ = false;
};

} // namespace fileio
