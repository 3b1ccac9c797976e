// PNG reading and writing through the stb single-file decoders (compiled here only).
#include "platform/image.h"

#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace plat {

// stb allocated these pixels, so stb has to free them, not delete[].
void ImagePixels::Free::operator()(std::uint8_t* p) const { stbi_image_free(p); }

bool image_load(const std::string& path, ImagePixels& out, std::string* error) {
    int n = 0;
    // The last argument, 4, makes stb deliver four bytes a pixel whatever the file holds, which
    // bytes() relies on: a 10 by 5 picture gives 200 bytes. n only receives the file's own channel
    // count.
    out.data.reset(stbi_load(path.c_str(), &out.w, &out.h, &n, 4));
    if (!out.data) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
        out.w = out.h = 0;
        return false;
    }
    return true;
}

bool image_read(const std::string& path, int& w, int& h, std::vector<std::uint8_t>& rgba,
                std::string* error) {
    ImagePixels px;
    const bool ok = image_load(path, px, error);
    w = px.w;
    h = px.h;
    // Copies out of the decoder's buffer, which px frees on return. After a failure rgba keeps its
    // old contents, while w and h are 0.
    if (ok) rgba.assign(px.data.get(), px.data.get() + px.bytes());
    return ok;
}

bool image_info(const std::string& path, int& w, int& h, std::string* error) {
    int n = 0;
    if (stbi_info(path.c_str(), &w, &h, &n) && w > 0 && h > 0) return true;
    if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
    w = h = 0;
    return false;
}

bool image_write_png(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba) {
    // stb gets only a pointer and reads h rows of w * 4 bytes, so the vector must match exactly: 2
    // by 3 pixels need 24 bytes.
    if (w <= 0 || h <= 0 || rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
        return false;
    return stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

}  // namespace plat
