#include "engine/render/JpegErrorManager.h"

namespace VantorEngine {

namespace {

void ExitToCaller(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->returnPoint, 1);
}

void IgnoreOutput(j_common_ptr) {}

} // namespace

jpeg_error_mgr* JpegErrorManager::Install()
{
    jpeg_std_error(&manager);
    manager.error_exit = ExitToCaller;
    manager.output_message = IgnoreOutput;
    message[0] = '\0';
    return &manager;
}

} // namespace VantorEngine
