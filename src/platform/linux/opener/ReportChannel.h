#pragma once

#include <string_view>

namespace pagebell::opener {

// The helper's standard output, kept for its report alone. Whatever the helper starts gets
// /dev/null as its standard input, output and error instead: a browser's messages never reach
// the program's log, and a browser that lives on never holds the report open.
class ReportChannel {
public:
    ReportChannel();
    ~ReportChannel();
    ReportChannel(const ReportChannel&) = delete;
    ReportChannel& operator=(const ReportChannel&) = delete;

    void Write(std::string_view text);

private:
    int fd_ = -1;
};

} // namespace pagebell::opener
