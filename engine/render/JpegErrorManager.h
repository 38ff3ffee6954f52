#pragma once
// libjpeg's own error handling ends the process on a damaged file. This
// manager keeps the library's message and jumps back to the decoding or
// encoding routine instead, which then reports a failed load or save. The
// premature end of a file, only a warning to the library, is handled the
// same way as soon as the decoder needs data past it.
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
    // The library's own handling of messages, which counts the warnings.
    void (*standardEmit)(j_common_ptr info, int level) = nullptr;
    // The source has read past the end of the file; message holds the
    // premature end, the reason given should decoding fail from here on.
    bool endReached = false;

    // Fills the standard manager, replaces its exit and its output (other
    // warnings about damaged data are not printed) and returns it for the
    // codec record.
    jpeg_error_mgr* Install();
};

} // namespace VantorEngine
