// Starting helper programs (file choosers, the web browser opener) with an
// argument list, never through a shell.
#pragma once

#include <string>
#include <vector>

namespace zelk {

struct HelperResult {
    enum class Status { Ok, NotInstalled, Failed };
    Status status{Status::Failed};
    int exitCode{-1};    // the program's exit status when it ran to its end
    std::string output;  // everything it wrote to its standard output
};

// Runs program (looked up in PATH unless it holds a "/"; on Windows as the
// system's search finds it, ".exe" added) with args, waits
// for it and captures its standard output; its standard input is empty and
// its standard error is discarded. NotInstalled when no such program exists.
HelperResult RunHelperProgram(const std::string& program, const std::vector<std::string>& args);

// Starts program with args and does not wait for it (it is not left as a
// zombie). False when it could not be started.
bool StartHelperProgram(const std::string& program, const std::vector<std::string>& args);

// Whether program can be found the way RunHelperProgram looks for it.
bool IsHelperProgramInstalled(const std::string& program);

}  // namespace zelk
