#pragma once
// libjpeg's own error handling ends the process on a damaged file. This
// manager keeps the library's message and jumps back to the decoding or
// encoding routine instead, which then reports a failed load or save.
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace VantorEngine {

struct JpegErrorManager {
    jpeg_error_mgr manager;
    // Set with setjmp by the routine that drives libjpeg; the routine keeps
    // no object with a destructor alive across libjpeg calls.
    std::jmp_buf returnPoint;
    char message[JMSG_LENGTH_MAX];

    // Fills the standard manager, replaces its exit and its output (warnings
    // about damaged data are not printed) and returns it for the codec record.
    jpeg_error_mgr* Install();
};

} // namespace VantorEngine
