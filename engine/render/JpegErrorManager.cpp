#include "engine/render/JpegErrorManager.h"

#include <jerror.h>

namespace VantorEngine {

namespace {

// Once the file has ended, whatever goes wrong next comes of the missing
// data: the premature end is the reason given.
void ExitToCaller(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    if (!errors->endReached)
        info->err->format_message(info, errors->message);
    std::longjmp(errors->returnPoint, 1);
}

void IgnoreOutput(j_common_ptr) {}

// The end of the file is no damage by itself: a file may lack only its
// closing marker, and the end-of-image marker the source supplies then
// closes it. It is damage when the decoder needed more after it: any
// warning that follows (data missing from a line, a second read past the
// end) means the decoder would fill the rest of the picture with grey and
// call it whole.
void EmitMessage(j_common_ptr info, int level)
{
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    if (level < 0 && errors->endReached)
        ExitToCaller(info);
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        info->err->format_message(info, errors->message);
        errors->endReached = true;
    }
    errors->standardEmit(info, level);
}

} // namespace

jpeg_error_mgr* JpegErrorManager::Install()
{
    jpeg_std_error(&manager);
    manager.error_exit = ExitToCaller;
    manager.output_message = IgnoreOutput;
    standardEmit = manager.emit_message;
    manager.emit_message = EmitMessage;
    message[0] = '\0';
    endReached = false;
    return &manager;
}

} // namespace VantorEngine
