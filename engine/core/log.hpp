#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// Process-wide log. Lines go to every sink: the console (on by default), an optional
// log file, and any number of capture sinks that tests read.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static void SetConsoleEnabled(bool enabled);
    // The console shows only lines at `minimum` or above; file and sinks still get every line.
    static void SetConsoleLevel(LogLevel minimum);
    // Appends every later line to `path`; an empty path closes the file.
    static void SetLogFile(const std::string& path);

    using Sink = std::function<void(const LogLine&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects the lines logged while it lives. Tests read `lines` or ask `Contains`.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return _lines; }
    std::vector<std::string> texts() const;
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear() { _lines.clear(); }

private:
    int _id;
    std::vector<LogLine> _lines;
};

}  // namespace engine
