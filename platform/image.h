#pragma once
// PNG files: reading into RGBA bytes and writing RGBA bytes (rows top to bottom, straight alpha).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// Decoded RGBA pixels in the decoder's own buffer (rows top to bottom, straight alpha), for
// readers that work on them in place rather than copy them.
struct ImagePixels {
    struct Free {
        void operator()(std::uint8_t* p) const;
    };
    std::unique_ptr<std::uint8_t[], Free> data;
    int w = 0, h = 0;
    std::size_t bytes() const { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4; }
};
// As image_read, into the decoder's buffer.
bool image_load(const std::string& path, ImagePixels& out, std::string* error = nullptr);

// Reads any image file the decoder knows (PNG first of all) as RGBA; false, with `error` set,
// when the file is missing or cannot be decoded.
bool image_read(const std::string& path, int& w, int& h, std::vector<std::uint8_t>& rgba,
                std::string* error = nullptr);
// The size an image file gives in its header, without decoding its pixels; false, with `error`
// set, when the file is missing or is no image the decoder knows.
bool image_info(const std::string& path, int& w, int& h, std::string* error = nullptr);
// Writes RGBA bytes as a PNG; false when the size does not match or the file cannot be written.
bool image_write_png(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba);

}  // namespace plat
