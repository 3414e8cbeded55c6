#pragma once
// The engine logger: info and error lines, switched on and off as a whole; errors are always counted.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Error };

class Log {
public:
    static void Info(std::string_view msg);
    // `problem` false for error-level lines that are diagnostics by design (not counted).
    static void Error(std::string_view msg, bool problem = true);
    // When disabled, nothing is written (errors are still counted).
    static void SetEnabled(bool on);
    static bool enabled();
    // Where lines go: standard error by default, plus an optional file.
    // False when the file cannot be opened for appending.
    static bool SetFile(const std::string& path);
    // False once a line could not be written to the file (a full disk): the file is incomplete.
    static bool fileIntact();
    // Extra sink (tests capture lines with it); empty function removes it.
    static void SetSink(std::function<void(LogLevel, std::string_view)> sink);
    static int errorCount();
    // The texts of the counted error lines, the first kKeptLines of them.
    static const std::vector<std::string>& errorLines();
    static constexpr size_t kKeptLines = 100;
    // Clears the count and the kept lines.
    static void ResetCounts();
};

}  // namespace eng
