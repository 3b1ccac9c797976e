#pragma once
// PNG files: reading into RGBA bytes and writing RGBA bytes (rows top to bottom, straight alpha).
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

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
