#pragma once

#include <string_view>

namespace pagebell::opener {

// The helper's standard output, kept for its report alone (OpenerProtocol.h); the helper's
// standard input and output become /dev/null, so that nothing it starts holds the report open.
// Its standard error stays the program's log, for the helper's own complaints; what it starts
// gets /dev/null there too (the spawn flags), so a browser's messages never reach that log.
class ReportChannel {
public:
    ReportChannel();
    ~ReportChannel();
    ReportChannel(const ReportChannel&) = delete;
    ReportChannel& operator=(const ReportChannel&) = delete;

    // Says that the browser was started, once, before anything else is done.
    void Started();
    void Write(std::string_view text);

private:
    int fd_ = -1;
    bool started_ = false;
};

} // namespace pagebell::opener
