#include "engine/render/JpegErrorManager.h"

#include <jerror.h>

namespace VantorEngine {

namespace {

void ExitToCaller(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->returnPoint, 1);
}

void IgnoreOutput(j_common_ptr) {}

// A file cut short is damage, not a warning: the decoder would fill the rest
// of the picture with grey and call it whole.
void EmitMessage(j_common_ptr info, int level)
{
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        ExitToCaller(info);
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
    return &manager;
}

} // namespace VantorEngine
