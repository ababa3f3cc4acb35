// JPEG through libjpeg. libjpeg reports fatal errors through error_exit,
// which must not return: ours jumps back to the decoder with setjmp/longjmp,
// so the library's frames in between are plain C and nothing with a
// destructor is skipped.
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t first
#include <new>

#include <jpeglib.h>
#include <jerror.h>

#include "picture/decode.h"

namespace bemo {
namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnFatal(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    longjmp(err->jump, 1);
}

// Warnings are ignored, except that the data ended early: libjpeg would fill
// the rest of the picture with grey and call it a success.
void OnMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) {
        auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
        (*cinfo->err->format_message)(cinfo, err->message);
        longjmp(err->jump, 2);
    }
}

// Adobe writes CMYK inverted (0 = full ink); every CMYK JPEG in practice is.
uint32_t CmykPixel(const JSAMPLE* p) {
    const unsigned k = p[3];
    auto ch = [k](unsigned c) { return static_cast<uint32_t>((c * k + 127) / 255); };
    return 0xFF000000u | (ch(p[0]) << 16) | (ch(p[1]) << 8) | ch(p[2]);
}

enum class Step { Ok, Failed, TooLarge, NoMemory };

// Only plain data lives in this frame, as longjmp may return into it.
Step Decode(jpeg_decompress_struct* cinfo, ErrorManager* err, const uint8_t* data, size_t size,
            Raster* out, std::vector<JSAMPLE>* row) {
    if (setjmp(err->jump)) return Step::Failed;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(cinfo, TRUE);
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_calc_output_dimensions(cinfo);
    const int64_t pixels = int64_t{cinfo->output_width} * cinfo->output_height;
    if (pixels <= 0 || pixels > kMaxPicturePixels) return Step::TooLarge;
    try {
        out->pixels.resize(static_cast<size_t>(pixels));
        if (cmyk) row->resize(size_t{cinfo->output_width} * 4);
    } catch (const std::bad_alloc&) {
        return Step::NoMemory;
    }
    out->width = static_cast<int>(cinfo->output_width);
    out->height = static_cast<int>(cinfo->output_height);
    jpeg_start_decompress(cinfo);
    while (cinfo->output_scanline < cinfo->output_height) {
        uint32_t* dst = &out->pixels[size_t{cinfo->output_scanline} * cinfo->output_width];
        JSAMPROW line = cmyk ? row->data() : reinterpret_cast<JSAMPROW>(dst);
        if (jpeg_read_scanlines(cinfo, &line, 1) != 1) break;
        if (cmyk)
            for (JDIMENSION x = 0; x < cinfo->output_width; ++x) dst[x] = CmykPixel(&line[x * 4]);
    }
    jpeg_finish_decompress(cinfo);
    return Step::Ok;
}

} // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, Raster& out, std::string& error) {
    out = Raster{};
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnFatal;
    err.pub.emit_message = OnMessage;
    std::vector<JSAMPLE> row;
    const Step step = size ? Decode(&cinfo, &err, data, size, &out, &row) : Step::Failed;
    jpeg_destroy_decompress(&cinfo);
    if (step == Step::Ok) {
        out.opaque = true;
        return true;
    }
    out = Raster{};
    switch (step) {
    case Step::TooLarge: error = "JPEG 图片太大, 无法显示"; break;
    case Step::NoMemory: error = "内存不足, 无法显示 JPEG 图片"; break;
    default:
        error = "JPEG 图片已损坏, 无法读取";
        if (err.message[0]) error += std::string(" (") + err.message + ")";
        else if (!size) error += " (文件为空)";
        break;
    }
    return false;
}

} // namespace bemo
