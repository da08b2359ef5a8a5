// A minimal PNG writer for the grid tests' screenshots: 8-bit RGB, stored (uncompressed) deflate
// blocks, so it needs no compression library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size);
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size);

// `rgb` holds width x height pixels, three bytes each, top row first. The whole file's bytes.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb);
// False when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);
