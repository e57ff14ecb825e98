/*
 * Encodes a picture as PNG by hand, leaving only the deflating and the checksums to zlib. Both
 * public writers go through WritePng and differ only in whether the alpha byte is kept. The raw
 * rows and their compressed form share the caller's work buffer, and the file is opened only after
 * compression has succeeded, so a failure before that leaves an existing file as it was.
 */
#include "platform/sdl/png_writer.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace cc::art {
namespace {

// PNG numbers are stored with the highest byte first: 1920 becomes 0, 0, 7, 128.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

/// A chunk: length, type, data, and the CRC of type and data.
void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data, std::size_t n) {
    Put32(out, static_cast<std::uint32_t>(n));
    // The CRC leaves out the length field, so its range starts only after the length has been
    // written.
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (n) out.insert(out.end(), data, data + n);
    Put32(out,
          static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

bool WritePng(const std::string& path, const std::uint8_t* rgba, int width, int height, bool alpha,
              std::vector<std::uint8_t>& work, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "screenshot: nothing to write to " + path;
        return false;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p(path);
    // A bare file name has no parent to make. A folder that already exists does not set ec, so ec
    // alone tells of failure.
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    if (ec) {
        error = "screenshot: cannot make the folder " + p.parent_path().string() + ": " + ec.message();
        return false;
    }
    // Rows of a filter byte (0: none) and RGB or RGBA, deflated in one go.
    const int channels = alpha ? 4 : 3;
    // One extra byte per row holds the filter type: 1920 opaque pixels take 1920 * 3 + 1 = 5761
    // bytes.
    std::size_t row = static_cast<std::size_t>(width) * channels + 1;
    std::size_t rawSize = row * static_cast<std::size_t>(height);
    uLong bound = compressBound(static_cast<uLong>(rawSize));
    // The raw rows come first and the compressed data goes behind them. The bound is zlib's worst
    // case, so compress2 has room enough, and the pointer is taken only after the resize, which
    // may move the buffer.
    work.resize(rawSize + bound);
    std::uint8_t* raw = work.data();
    for (int y = 0; y < height; ++y) {
        std::uint8_t* d = raw + static_cast<std::size_t>(y) * row;
        const std::uint8_t* s = rgba + static_cast<std::size_t>(y) * width * 4;
        *d++ = 0;
        // The source steps four bytes per pixel in both modes; copying only three of them is what
        // drops alpha.
        for (int x = 0; x < width; ++x, s += 4, d += channels)
            std::memcpy(d, s, static_cast<std::size_t>(channels));
    }
    // Holds the room available on the way in and the bytes really used on the way out.
    uLongf packed = bound;
    if (compress2(raw + rawSize, &packed, raw, static_cast<uLong>(rawSize), 2) != Z_OK) {
        error = "screenshot: cannot compress the picture for " + path;
        return false;
    }
    std::vector<std::uint8_t> head;
    static const std::uint8_t kSignature[] = {137, 80, 78, 71, 13, 10, 26, 10};
    head.insert(head.end(), kSignature, kSignature + 8);
    std::uint8_t ihdr[13];
    for (int i = 0; i < 4; ++i) {
        ihdr[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(width) >> (24 - 8 * i));
        ihdr[4 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(height) >> (24 - 8 * i));
    }
    ihdr[8] = 8;              // bits per channel
    ihdr[9] = alpha ? 6 : 2;  // RGBA or RGB
    ihdr[10] = ihdr[11] = ihdr[12] = 0;
    Chunk(head, "IHDR", ihdr, sizeof ihdr);
    std::vector<std::uint8_t> tail;
    Chunk(tail, "IDAT", raw + rawSize, packed);
    Chunk(tail, "IEND", nullptr, 0);

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) {
        error = "screenshot: cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(head.data(), 1, head.size(), f.get()) == head.size() &&
              std::fwrite(tail.data(), 1, tail.size(), f.get()) == tail.size();
    // The flush stands before "ok" so that it runs even after a short write.
    ok = std::fflush(f.get()) == 0 && ok;
    int closeError = 0;
    // release() gives up ownership first; otherwise the deleter would close the file a second
    // time.
    if (std::fclose(f.release()) != 0) closeError = errno, ok = false;
    if (!ok) {
        error = "screenshot: cannot write " + path + ": " + std::strerror(closeError ? closeError : errno);
        std::remove(path.c_str());  // never leave half a picture behind
        return false;
    }
    return true;
}

}  // namespace

bool WriteOpaquePng(const std::string& path, const std::uint8_t* rgba, int width, int height,
                    std::vector<std::uint8_t>& work, std::string& error) {
    return WritePng(path, rgba, width, height, false, work, error);
}

bool WriteRgbaPng(const std::string& path, const std::uint8_t* rgba, int width, int height,
                  std::vector<std::uint8_t>& work, std::string& error) {
    return WritePng(path, rgba, width, height, true, work, error);
}

}  // namespace cc::art
